// Loads a large binary and a large ASCII STL file with our reader, with assimp's
// importer and with a plain read of the whole file (the floor), and prints the
// times, the peak memory and their ratios.
#include "PeakMemory.h"

#include "platform/scene/FreeForm.h"
#include "viewer/core/StlReader.h"

#include <benchmark/benchmark.h>

#ifdef TM_HAVE_ASSIMP
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#endif

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kBinaryFacets = 2'000'000;
constexpr std::size_t kAsciiFacets = 500'000;
// 3 corners * 2 arrays * 3 floats * 4 bytes = 72 bytes a facet, so the binary file's 2,000,000
// facets need 144 MB and the ASCII file's 500,000 need 36 MB.
constexpr std::size_t kMeshBytesPerFacet = 3 * 2 * 3 * sizeof(float); // vertices + normals

// Twelve floats without padding, normal first: the 48 bytes that open a binary STL facet record.
// writeBinary dumps the struct raw, so the order and size of the fields must stay.
struct Facet {
    float n[3], v[3][3];
};

// A closed-looking triangle soup on a sphere of 100 mm, deterministic.
Facet facetAt(std::size_t i) {
    // The first angle grows without end, while the second restarts every 977 facets and peaks at
    // 976 * 0.0032 = 3.1232, just under pi, so the facets sweep the sphere from pole to pole.
    const double a = static_cast<double>(i) * 0.001, b = static_cast<double>(i % 977) * 0.0032;
    Facet f{};
    for (int k = 0; k < 3; ++k) {
        // Only the third corner moves in s. With all three at the same s they would lie on one
        // circle of latitude, almost in a line.
        const double t = a + k * 0.0007, s = b + (k == 2 ? 0.0009 : 0.0);
        f.v[k][0] = static_cast<float>(100 * std::cos(t) * std::sin(s));
        f.v[k][1] = static_cast<float>(100 * std::sin(t) * std::sin(s));
        f.v[k][2] = static_cast<float>(100 * std::cos(s));
    }
    // The first corner divided by the radius is a unit vector pointing outwards, which stands in
    // for the facet's normal without a cross product.
    f.n[0] = f.v[0][0] / 100, f.n[1] = f.v[0][1] / 100, f.n[2] = f.v[0][2] / 100;
    return f;
}

void writeBinary(const std::string& path, std::size_t facets) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    // The initialiser zero-fills the rest of the 80 bytes. The text doesn't begin with "solid",
    // the word that opens an ASCII file.
    char header[80] = "binary bench part";
    std::fwrite(header, 1, 80, out);
    const auto n = static_cast<std::uint32_t>(facets);
    std::fwrite(&n, 4, 1, out);
    for (std::size_t i = 0; i < facets; ++i) {
        const Facet f = facetAt(i);
        std::fwrite(&f, 48, 1, out);
        // The two-byte attribute field brings each record to 50 bytes, so 2,000,000 facets make a
        // file of 84 + 100,000,000 bytes.
        std::fwrite("\0\0", 1, 2, out);
    }
    std::fclose(out);
}

void writeAscii(const std::string& path, std::size_t facets) {
    std::FILE* out = std::fopen(path.c_str(), "w");
    std::fprintf(out, "solid bench\n");
    for (std::size_t i = 0; i < facets; ++i) {
        const Facet f = facetAt(i);
        std::fprintf(out, "  facet normal %e %e %e\n    outer loop\n", f.n[0], f.n[1], f.n[2]);
        for (const auto& v : f.v)
            std::fprintf(out, "      vertex %e %e %e\n", v[0], v[1], v[2]);
        std::fprintf(out, "    endloop\n  endfacet\n");
    }
    std::fprintf(out, "endsolid bench\n");
    std::fclose(out);
}

// The mesh is freed on return, so the measured time covers releasing it as well as loading.
std::size_t loadOurs(const std::string& path) {
    scene::FreeForm ff;
    ff.loadFromFile(path);
    return ff.triangleCount();
}

std::size_t plainRead(const std::string& path) {
    // Opened at the end so that tellg gives the size, and the buffer can be allocated once before
    // seeking back.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<char> bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    benchmark::DoNotOptimize(bytes.data());
    return bytes.size();
}

#ifdef TM_HAVE_ASSIMP
std::size_t loadAssimp(const std::string& path) {
    Assimp::Importer importer;
    // Flags of 0 ask for no post-processing. A failed import returns null, which skips the loop
    // and gives 0 faces, so addCase reports a wrong count.
    const aiScene* s = importer.ReadFile(path, 0);
    std::size_t faces = 0;
    for (unsigned m = 0; s && m < s->mNumMeshes; ++m)
        faces += s->mMeshes[m]->mNumFaces;
    return faces;
}
#endif

using Loader = std::size_t (*)(const std::string&);

struct Result {
    double ms = 0;
    std::uint64_t peakBytes = 0;
};
// Keyed by case name, such as "binary/ours". addCase fills in the peak memory at registration and
// RecordingReporter the time after the run, so an entry is complete only once the benchmarks have
// finished.
std::map<std::string, Result> g_results;

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            g_results[r.run_name.function_name].ms = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

void addCase(const std::string& name, Loader loader, const std::string& path, std::size_t facets) {
    // One extra load, made while registering and so outside the timed iterations.
    g_results[name].peakBytes = peakMemoryGrowth([&] { loader(path); });
    // The lambda runs long after addCase has returned, so it captures name, path and the rest by
    // value.
    benchmark::RegisterBenchmark(name.c_str(),
                                 [=](benchmark::State& state) {
                                     for (auto _ : state) {
                                         const std::size_t n = loader(path);
                                         // plainRead returns bytes, not facets, so it is exempt
                                         // from the count check.
                                         if (loader != plainRead && n != facets)
                                             state.SkipWithError("wrong facet count");
                                     }
                                     state.counters["peak_MB"] =
                                         static_cast<double>(g_results[name].peakBytes) / 1e6;
                                     state.counters["mesh_MB"] =
                                         static_cast<double>(facets * kMeshBytesPerFacet) / 1e6;
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
}

void printRatios(const char* form, std::size_t facets) {
    const std::string p = std::string(form) + "/";
    // References into a std::map stay valid when later lookups insert entries, so ours survives
    // the next line.
    const Result& ours = g_results[p + "ours"];
    const Result& plain = g_results[p + "plain_read"];
    const double mesh = static_cast<double>(facets * kMeshBytesPerFacet);
    std::printf("%s, %zu facets: ours %.1f ms, plain read %.1f ms -> ours / plain read = %.2f\n",
                form, facets, ours.ms, plain.ms, ours.ms / plain.ms);
    std::printf("%s: peak memory growth %.1f MB for %.1f MB of mesh arrays -> %.2fx\n", form,
                static_cast<double>(ours.peakBytes) / 1e6, mesh / 1e6,
                static_cast<double>(ours.peakBytes) / mesh);
    // Asks with count because operator[] would insert an empty entry and print zeros in a build
    // that has no assimp case.
    if (g_results.count(p + "assimp")) {
        const Result& as = g_results[p + "assimp"];
        std::printf("%s: assimp %.1f ms, peak %.1f MB -> assimp / ours = %.2fx\n", form, as.ms,
                    static_cast<double>(as.peakBytes) / 1e6, as.ms / ours.ms);
    }
}

} // namespace

int main(int argc, char** argv) {
    viewer::registerStlFormat();
    // The process id keeps the files of runs going on at the same time apart.
    const auto dir =
        std::filesystem::temp_directory_path() / ("stl-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string binary = (dir / "big-binary.stl").string();
    const std::string ascii = (dir / "big-ascii.stl").string();
    // Both files must exist before the cases are added, because addCase already loads them once.
    writeBinary(binary, kBinaryFacets);
    writeAscii(ascii, kAsciiFacets);

    for (const auto& [form, path, facets] :
         {std::tuple{"binary", binary, kBinaryFacets}, std::tuple{"ascii", ascii, kAsciiFacets}}) {
        const std::string p = std::string(form) + "/";
        addCase(p + "plain_read", plainRead, path, facets);
        addCase(p + "ours", loadOurs, path, facets);
#ifdef TM_HAVE_ASSIMP
        addCase(p + "assimp", loadAssimp, path, facets);
#endif
    }

    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    // Passing the reporter is what fills in the times that printRatios divides below.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n");
    printRatios("binary", kBinaryFacets);
    printRatios("ascii", kAsciiFacets);
    std::filesystem::remove_all(dir);
    return 0;
}
