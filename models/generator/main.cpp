// model_generator <outdir>: writes every bundled part into <outdir>/ModeliAnimation/.

#include "models/generator/Generator.h"

#include <cstdio>
#include <exception>

// Exit status is 2 for a wrong argument count, 1 when a std::exception stops generation and 0 once
// the table is printed; usage and errors go to stderr.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <outdir>\n", argv[0]);
        return 2;
    }
    try {
        for (const auto& r : models::writeAllModels(argv[1]))
            std::printf("%-18s %8zu triangles\n", r.className.c_str(), r.triangles);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "model_generator: %s\n", e.what());
        return 1;
    }
    return 0;
}
