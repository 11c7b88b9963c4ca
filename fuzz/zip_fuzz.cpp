// Zip unpacking over arbitrary bytes into a folder that already holds
// files: an archive that fails leaves the folder exactly as it was, and no
// staging folder is left beside it either way.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "net/ZipUnpacker.h"

using fuzz::check;

namespace {

// Every entry of the folder, with the bytes of each file.
std::string treeOf(const std::string& folder) {
    std::string tree;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
        tree += item.path().string() + (item.is_directory() ? "/\n" : "=" + fuzz::readFile(item.path()) + "\n");
    }
    return tree;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = fuzz::scratchFolder();
    const std::string zip = folder + "package.zip";
    const std::string store = folder + "store";
    std::filesystem::remove_all(store);
    std::filesystem::create_directories(store + "/levels");
    fuzz::writeFile(store + "/game.cfg", "old cfg", 7);
    fuzz::writeFile(store + "/levels/map.db", "old map", 7);
    fuzz::writeFile(zip, reinterpret_cast<const char*>(data), size);
    const std::string before = treeOf(store);

    eng::ZipUnpacker::Limits limits;
    limits.maxEntries = 64;
    limits.maxTotalBytes = 1 << 20;
    std::string error;
    const bool unpacked = eng::ZipUnpacker::unpack(zip, store, limits, &error);
    if (!unpacked) {
        check(!error.empty(), "a refused archive says why");
        check(treeOf(store) == before, "a refused archive leaves the folder as it was");
    }
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        check(item.path().filename().string().rfind("store.unpack-", 0) != 0, "no staging folder is left");
    }
    return 0;
}
