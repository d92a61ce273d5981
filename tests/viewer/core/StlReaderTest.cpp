/*
 * Feeds the STL reader binary and text files built in memory or on disk and compares the resulting
 * mesh facet by facet. The helpers turn Facet values into file bytes, read() runs the reader on
 * them, and expectFacets() checks vertices, normals and their order. Much rests on the winding
 * rule: a facet whose vertex order disagrees with its stored normal is kept with its vertices
 * reversed, so expected values often pass through reversed(). The last tests go through
 * FreeForm::loadFromFile, which needs the format registered, and check the choice by extension and
 * the error messages.
 */
#include "viewer/core/StlReader.h"

#include "platform/scene/ByteStream.h"
#include "platform/scene/FreeForm.h"
#include "platform/scene/SceneError.h"
#include "tests/support/AddressSpace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using glm::vec3;
using scene::FreeForm;
using scene::MemoryStream;

namespace {

// The members stand in the order of a binary STL record: the normal, then the three vertices.
struct Facet {
    vec3 n, v1, v2, v3;
};

// Counter-clockwise seen from +Z, so the normal (0,0,1) agrees with its order.
const Facet kUp{{0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
// The vertices run counter-clockwise seen from +Z while the normal points to -Z, so the reader has
// to reverse them. Z = 5 keeps them distinct from those of kUp.
const Facet kFlipped{{0, 0, -1}, {0, 0, 5}, {1, 0, 5}, {0, 1, 5}};

// The declared count is written as given, whatever the number of facets, so a test can make the
// two disagree.
std::string binaryStl(const std::vector<Facet>& facets, std::int32_t declared,
                      const std::string& header = std::string(80, '\0')) {
    std::string out = header;
    // Cuts or pads any header to 80 bytes; the count must start at byte 80 and the facets at 84.
    out.resize(80, '\0');
    out.append(reinterpret_cast<const char*>(&declared), 4);
    for (const Facet& f : facets) {
        for (const vec3* v : {&f.n, &f.v1, &f.v2, &f.v3})
            out.append(reinterpret_cast<const char*>(v), 12);
        // The attribute bytes: 4 * 12 + 2 makes the record 50 bytes long.
        out.append(2, '\0');
    }
    return out;
}
std::string binaryStl(const std::vector<Facet>& facets) {
    return binaryStl(facets, static_cast<std::int32_t>(facets.size()));
}

// std::to_string writes six decimals, so 1 becomes 1.000000. The text replaced in
// MalformedAsciiDiscardsTheMesh depends on that form.
std::string facetText(const Facet& f, const char* eol = "\n") {
    auto v = [](const vec3& p) {
        return std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z);
    };
    return std::string("  facet normal ") + v(f.n) + eol + "    outer loop" + eol +
           "      vertex " + v(f.v1) + eol + "      vertex " + v(f.v2) + eol + "      vertex " +
           v(f.v3) + eol + "    endloop" + eol + "  endfacet" + eol;
}

std::string asciiStl(const std::vector<Facet>& facets, const char* eol = "\n") {
    std::string out = std::string("solid part") + eol;
    for (const Facet& f : facets)
        out += facetText(f, eol);
    return out + "endsolid part" + eol;
}

// No file name is involved here, so the reader has to tell text from binary by the bytes alone.
FreeForm read(const std::string& bytes) {
    FreeForm ff;
    MemoryStream stream(std::as_bytes(std::span(bytes.data(), bytes.size())));
    viewer::readStl(ff, stream);
    return ff;
}

// -1: no mesh object at all; otherwise the vertex count of the only mesh object.
long vertexCount(const FreeForm& ff) {
    if (ff.meshObjects().empty())
        return -1;
    // EXPECT and not ASSERT, which can only be used in a function returning void.
    EXPECT_EQ(ff.meshObjects().size(), 1u);
    return static_cast<long>(ff.meshObjects()[0]->vertices.size());
}

// The mesh is a flat list of three vertices per facet, with the facet's normal repeated for each
// of them. The count is asserted first, so the indices below stay in range.
void expectFacets(const FreeForm& ff, const std::vector<Facet>& expected) {
    ASSERT_EQ(vertexCount(ff), static_cast<long>(expected.size() * 3));
    const auto& m = *ff.meshObjects()[0];
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(m.vertices[3 * i], expected[i].v1) << i;
        EXPECT_EQ(m.vertices[3 * i + 1], expected[i].v2) << i;
        EXPECT_EQ(m.vertices[3 * i + 2], expected[i].v3) << i;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(m.normals[3 * i + k], expected[i].n) << i;
    }
}

// Swapping the outer two vertices turns the winding round; the middle vertex and the normal stay.
Facet reversed(const Facet& f) {
    return {f.n, f.v3, f.v2, f.v1};
}

} // namespace

TEST(StlReader, WindingFollowsTheStoredNormalInBothForms) {
    const Facet zeroNormal{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const Facet zeroArea{{0, 0, 1}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    // The order is kept only when the cross product of the edges has a positive dot product with
    // the normal. kUp gives (0,0,1) * (0,0,1) = 1 and stays; kFlipped gives -1. A zero normal or a
    // zero area gives 0, which counts as disagreement, so both are reversed.
    const std::vector<Facet> input{kUp, kFlipped, zeroNormal, zeroArea};
    const std::vector<Facet> stored{kUp, reversed(kFlipped), reversed(zeroNormal),
                                    reversed(zeroArea)};
    expectFacets(read(binaryStl(input)), stored);
    expectFacets(read(asciiStl(input)), stored);
    expectFacets(read(asciiStl(input, "\r\n")), stored);
    expectFacets(read(asciiStl(input, "\r")), stored);
}

TEST(StlReader, FormTest) {
    struct Case {
        const char* what;
        std::string bytes;
        long vertices; // -1: no mesh object
    };
    // A single tab among the 80 header bytes is enough to make the file count as text. Its first
    // line does not begin with solid, so the mesh object stays empty.
    std::string tabHeader(80, 'x');
    tabHeader[40] = '\t';
    std::string solidHeader = "solid but binary";
    const Case cases[] = {
        {"zero header", binaryStl({kUp}), 3},
        {"header starting with solid, no control bytes", binaryStl({kUp}, 1, solidHeader), 3},
        {"tab in header: text not starting with solid", binaryStl({kUp}, 1, tabHeader), 0},
        {"empty file", "", 0},
        {"shorter than 84 bytes, even text", "solid x\nendsolid x\n", 0},
        {"text without line breaks is binary", std::string(84, 'a'), 0},
        {"count 0", binaryStl({}, 0), 0},
        {"negative count", binaryStl({kUp}, -5), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vertexCount(read(c.bytes)), c.vertices) << c.what;
}

TEST(StlReader, ShortBinaryKeepsCompleteFacetsAndReservesOnlyWhatTheFileHolds) {
    // 200 bytes claiming 2^31-1 facets: two whole records and a partial one.
    std::string bytes = binaryStl({kUp, kUp, kUp}, INT32_MAX);
    // 84 + 2 * 50 = 184, so 16 bytes of the third record are left over.
    bytes.resize(200);
    const FreeForm ff = read(bytes);
    expectFacets(ff, {kUp, kUp});
    // Two facets of three vertices: the reservation must follow the file's size, since the
    // declared count would ask for some 6 thousand million vertices.
    EXPECT_LE(ff.meshObjects()[0]->vertices.capacity(), 6u);
}

TEST(StlReader, AsciiIgnoresKeywordCaseAndTrailingText) {
    std::string lower = asciiStl({kUp, kFlipped});
    std::string upper = lower;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    expectFacets(read(lower), {kUp, reversed(kFlipped)});
    expectFacets(read(upper), {kUp, reversed(kFlipped)});
    // Reading ends at endsolid, so what follows cannot spoil the facets already read.
    expectFacets(read(asciiStl({kUp}) + "garbage after the end\n"), {kUp});
}

TEST(StlReader, AsciiNumberTokens) {
    // Puts the line under test in the place of the first vertex of an otherwise valid facet.
    auto withVertex = [](const std::string& vertexLine) {
        return "solid\nfacet normal 0 0 1\nouter loop\n" + vertexLine +
               "\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\nendsolid\n";
    };
    struct Case {
        std::string line;
        long vertices;
        vec3 first;
    };
    // In the first case the quotes hold 1,5 together as one token, whose comma then reads as a
    // decimal point; abc is no number and reads as 0. A wrong token count or keyword discards the
    // mesh instead.
    const Case cases[] = {
        {"vertex \"1,5\" 1.5E2 abc", 3, {1.5f, 150.0f, 0.0f}},
        {"VERTEX -1 +2 3e0", 3, {-1, 2, 3}},
        {"vertex 1,5 0 0", -1, {}},         // the comma splits: five tokens
        {"vertex 1 2", -1, {}},             // too few tokens
        {"vortex 1 2 3", -1, {}},           // wrong keyword
        {"\"vertex\" 1 2 3", 3, {1, 2, 3}}, // quotes only group
    };
    for (const Case& c : cases) {
        const FreeForm ff = read(withVertex(c.line));
        ASSERT_EQ(vertexCount(ff), c.vertices) << c.line;
        // In the first case the edges from (1.5,150,0) to the other two vertices have a cross
        // product with Z = -150.5 against a normal of +1. The facet is stored reversed, and the
        // vertex is found at index 2.
        if (c.vertices > 0) {
            const auto& m = *ff.meshObjects()[0];
            // Either order may be stored; the first vertex read is v1 or v3.
            EXPECT_TRUE(m.vertices[0] == c.first || m.vertices[2] == c.first) << c.line;
        }
    }
}

TEST(StlReader, MalformedAsciiDiscardsTheMesh) {
    const std::string good = asciiStl({kUp, kUp});
    // Changes the first occurrence only, so the second facet stays well formed and must be
    // discarded along with the damaged one. The text must occur in the file: otherwise replace()
    // throws.
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        const char* what;
        std::string text;
        long vertices;
    };
    // Damage after a valid solid line leaves no mesh object (-1), while a text that never starts
    // with solid leaves an empty one (0). The lone solid line also gives 0, but because its 14
    // bytes are too short for text and are taken as binary. The NUL case passes its length, 13,
    // since a plain C string would end at the first NUL.
    const Case cases[] = {
        {"well formed", good, 6},
        {"normal with four tokens", replace("normal 0.000000 0.000000 1.000000", "normal 0 1"), -1},
        {"missing endloop", replace("    endloop\n", "    end\n"), -1},
        {"missing endfacet", replace("  endfacet\n", "  end facet\n"), -1},
        {"no endsolid", good.substr(0, good.find("endsolid")), -1},
        {"blank line between facets", replace("endfacet\n", "endfacet\n\n"), -1},
        {"cut in the middle of a facet", good.substr(0, good.find("endloop")), -1},
        {"first line not solid", "facet normal 0 0 1\n" + good, 0},
        {"only the solid line", "solid nothing\n", 0},
        {"NUL bytes trimmed at the line ends",
         replace("outer loop\n", std::string("outer loop\0\0\n", 13)), 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vertexCount(read(c.text)), c.vertices) << c.what;
}

TEST(StlReader, FacetWithoutOuterLoopKeepsThePreviousVertices) {
    const std::string text = "solid\n" + facetText(kUp) +
                             "facet normal 0 0 -1\nno loop here\nendloop\nendfacet\n"
                             "facet normal 0 0 1\nx\nendloop\nendfacet\nendsolid\n";
    // The second facet has no vertices of its own and takes those of kUp, which disagree with its
    // normal and are stored reversed. The third comes out in kUp's order again: what is carried
    // over is the order read, not the order stored.
    const Facet again{{0, 0, -1}, kUp.v1, kUp.v2, kUp.v3};
    const Facet zeroFirst{{0, 0, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    expectFacets(read(text), {kUp, reversed(again), kUp});
    // Before any facet the kept vertices are all zero. (The padding keeps the
    // text longer than a binary header, which it would otherwise count as.)
    expectFacets(
        read("solid\nfacet normal 0 0 1\nx\nendloop\nendfacet\nendsolid\n" + std::string(80, ' ')),
        {reversed(zeroFirst)});
}

// Both fixtures hold a quad of two facets between two facets that each have
// one vertex coordinate that is not finite (binary: +inf and NaN; ASCII: numbers
// beyond single precision).
TEST(StlReader, FacetsWithNonFiniteVerticesAreDroppedAndTheRestKept) {
    struct Case {
        const char* file;
        float x0, y0, x1, y1;
    };
    // The corners of the quad: x0, y0 is the lower left, x1, y1 the upper right.
    const Case cases[] = {{"quad-nonfinite-binary.stl", -100, 40, 300, 200},
                          {"quad-nonfinite-ascii.stl", -300, 40, -20, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ifstream in(std::string(TM_TEST_DATA_DIR) + "/" + c.file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        // A fixture that could not be opened would read as an empty string.
        ASSERT_FALSE(bytes.empty());
        const vec3 n{0, 0, 1};
        // The quad is split along the diagonal from (x0,y0) to (x1,y1). Both halves run
        // counter-clockwise, in agreement with the normal, so neither is reversed.
        expectFacets(read(bytes), {{n, {c.x0, c.y0, 0}, {c.x1, c.y0, 0}, {c.x1, c.y1, 0}},
                                   {n, {c.x0, c.y0, 0}, {c.x1, c.y1, 0}, {c.x0, c.y1, 0}}});
    }
}

TEST(StlReader, OnlyVerticesThatAreNotFiniteDropAFacet) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Binary: each facet has one odd value in the given place.
    struct Case {
        const char* what;
        Facet facet;
        bool kept;
    };
    const Case cases[] = {
        {"+inf x", {{0, 0, 1}, {inf, 0, 0}, {1, 0, 0}, {0, 1, 0}}, false},
        {"-inf y", {{0, 0, 1}, {0, 0, 0}, {1, -inf, 0}, {0, 1, 0}}, false},
        {"NaN z", {{0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, nan}}, false},
        {"largest float", {{0, 0, 1}, {0, 0, 0}, {3.4e38f, 0, 0}, {0, 1, 0}}, true},
        {"smallest subnormal", {{0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 1e-45f}}, true},
        // The stored normal is kept as it is; only its winding test fails.
        {"NaN normal", {{nan, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The odd facet stands between two good ones, so the first and last vertices show that
        // dropping it left its neighbours in place.
        const FreeForm ff = read(binaryStl({kUp, c.facet, kFlipped}));
        ASSERT_EQ(vertexCount(ff), c.kept ? 9 : 6);
        const auto& m = *ff.meshObjects()[0];
        EXPECT_EQ(m.vertices[0], kUp.v1);
        EXPECT_EQ(m.vertices.back(), kFlipped.v1); // stored reversed
    }
    // Text: a number too large for a double does not fit the syntax rules and
    // reads as 0; one too large only for a float is infinite.
    auto text = [](const std::string& x) {
        return "solid\n" + facetText(kUp) + "facet normal 0 0 1\nouter loop\nvertex " + x +
               " 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n" +
               // Without an outer loop a facet repeats the vertices before it.
               "facet normal 0 0 1\nno loop\nendloop\nendfacet\n" + facetText(kUp) + "endsolid\n";
    };
    EXPECT_EQ(vertexCount(read(text("1e999"))), 12);
    EXPECT_EQ(vertexCount(read(text("abc"))), 12);
    EXPECT_EQ(vertexCount(read(text("3.4e39"))), 6);
    EXPECT_EQ(vertexCount(read(text("-1e39"))), 6);
}

TEST(StlReader, LinesLongerThanTheReadBlock) {
    // 3 MiB in a single line. The first line break then lies far beyond the 80 header bytes, so
    // the tab after solid is what marks this file as text.
    const std::string longName(3 << 20, 'n');
    const std::string text = "solid\t" + longName + "\n" + facetText(kUp) + "endsolid\n";
    expectFacets(read(text), {kUp});
    // The overlong line is the facet's normal line, padded with blanks; the rest of the facet is
    // taken from facetText starting at its outer loop.
    const std::string longLine = "solid\nfacet normal 0 0 1" + std::string(3 << 20, ' ') + "\n" +
                                 facetText(kUp).substr(facetText(kUp).find("    outer"));
    expectFacets(read(longLine + "endsolid\n"), {kUp});
}

// Gives each test a folder named by the process and registers the STL format, without which
// loadFromFile would refuse the files.
class StlFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        viewer::registerStlFormat();
        m_dir = std::filesystem::temp_directory_path() / ("stl-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string write(const std::string& name, const std::string& bytes) {
        const auto path = m_dir / name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    std::filesystem::path m_dir;
};

TEST_F(StlFileTest, ChoosesTheReaderByExtensionWithoutRegardToCase) {
    for (const char* name : {"Korpus.STL", "Moskorpreduk.stl", "Mixed.Stl"}) {
        FreeForm ff;
        ff.loadFromFile(write(name, binaryStl({kUp, kFlipped})));
        expectFacets(ff, {kUp, reversed(kFlipped)});
    }
    FreeForm ff;
    // The content is valid STL; the extension alone makes the load fail.
    EXPECT_THROW(ff.loadFromFile(write("part.obj", binaryStl({kUp}))), scene::SceneError);
}

TEST_F(StlFileTest, LoadingReplacesTheMeshOfTheLastFile) {
    FreeForm ff;
    ff.loadFromFile(write("a.stl", binaryStl({kUp, kUp})));
    ff.loadFromFile(write("b.stl", binaryStl({kFlipped})));
    expectFacets(ff, {reversed(kFlipped)});
    // A text facet that breaks off discards its mesh, and the mesh of b.stl must not survive it.
    // The blanks bring the file past the 84 bytes below which it would be taken as binary.
    ff.loadFromFile(write("c.stl", "solid\nfacet normal 0 0 1\n" + std::string(80, ' ')));
    EXPECT_TRUE(ff.meshObjects().empty());
}

// Run in a child process, whose address space leaves room for a fraction of
// the file's facets: 0 when the error names the file and says memory ran out.
int readPastTheMemory(const std::string& path) {
    // The limit holds for the rest of the process, which is why this may not run in the test
    // program itself. Exit code 2 means that it could not be set, 3 that the failed load left a
    // mesh behind, 4 that no error came.
    if (!limitAddressSpaceGrowth(std::size_t(512) << 20))
        return 2;
    FreeForm ff;
    try {
        ff.loadFromFile(path);
    } catch (const scene::SceneError& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return ff.meshObjects().empty() ? 0 : 3;
    }
    return 4;
}

TEST_F(StlFileTest, AFileTheMemoryCannotHoldNamesTheFileAndSaysMemoryRanOut) {
    // In this style the child starts the program afresh and runs this test again up to
    // EXPECT_EXIT. It has a process number, and so a folder, of its own, which the expected
    // message therefore leaves open.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 40 million facets need 2.9 GB of vertices and normals; the file is sparse.
    constexpr std::int32_t kFacets = 40'000'000;
    const std::string path = write("Huge.STL", binaryStl({}, kFacets));
    // The size matches the declared count, 84 + 40,000,000 * 50 = 2,000,000,084 bytes, so the
    // reader cannot cut the count down to what the file holds. The added part reads as zeros.
    std::filesystem::resize_file(path, 84 + std::uintmax_t(kFacets) * 50);
    AllocationsMayFail sanitizerToo;
    const auto run = [&path] {
        const int code = readPastTheMemory(path);
        std::fflush(nullptr);
        // Leaves without running destructors or exit handlers, so the output is flushed first.
        std::_Exit(code);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0),
                "error: Cannot read file \"[^\"]*/Huge\\.STL\"\\. Out of memory");
}

TEST_F(StlFileTest, UnopenableFileNamesThePathAndTheReasonAtOnce) {
    // Nobody writes to this pipe, so a reader that simply opened it would hang the test instead of
    // failing it.
    const std::filesystem::path fifo = m_dir / "Fifo.STL";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::filesystem::path socketPath = m_dir / "Socket.stl";
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    // Binding is what creates the socket's entry in the folder.
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    std::filesystem::create_directories(m_dir / "Folder.stl");
    std::filesystem::create_symlink(fifo, m_dir / "LinkToFifo.stl");

    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {(m_dir / "ModeliAnimation" / "Korpus.STL").string(), "No such file or directory"},
        {(m_dir / "Folder.stl").string(), "Is a directory"},
        {m_dir.string() + "/dir.stl/", "No such file or directory"},
        // Opening these would wait for a writer or act on a device.
        {fifo.string(), "Is a named pipe (FIFO), not a regular file"},
        {(m_dir / "LinkToFifo.stl").string(), "Is a named pipe (FIFO), not a regular file"},
        {"/dev/null", "Is a device, not a regular file"},
        {socketPath.string(), "Is a socket, not a regular file"},
    };
    for (const Case& c : cases) {
        FreeForm ff;
        try {
            ff.loadFromFile(c.path);
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const scene::SceneError& e) {
            // The message must carry the path as the caller gave it: for the link, its own name
            // with the kind of file it leads to.
            EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + c.path + "\". " + c.reason);
        }
        EXPECT_TRUE(ff.meshObjects().empty());
    }
    ::close(sock);
}
