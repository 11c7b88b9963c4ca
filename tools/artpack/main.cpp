// artpack <manifest.json> <output folder>: writes the sample art pack.

#include "ArtManifest.h"
#include "PackWriter.h"

#include <cstdio>

// Returns 2 for a wrong argument count and 1 when the manifest cannot be loaded or the pack cannot
// be written, with the reason on stderr; the summary is printed on success alone.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: artpack <manifest.json> <output folder>\n");
        return 2;
    }
    artpack::ArtManifest manifest;
    std::string error;
    if (!manifest.load(argv[1], &error)) {
        std::fprintf(stderr, "artpack: %s\n", error.c_str());
        return 1;
    }
    // The writer keeps a reference to the manifest, so the manifest must outlive it.
    artpack::PackWriter writer(manifest, argv[2]);
    if (!writer.writeAll(&error)) {
        std::fprintf(stderr, "artpack: %s\n", error.c_str());
        return 1;
    }
    std::printf("artpack: %zu sheets, %zu images, %zu fonts, %zu particles, %zu armature files, %zu sounds\n",
                manifest.sheets().size(), manifest.images().size(), manifest.fonts().size(),
                manifest.particles().size(), manifest.armatureFiles().size(), manifest.sounds().size());
    return 0;
}
