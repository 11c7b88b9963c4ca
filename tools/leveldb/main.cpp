// leveldb --kind <map|dream> <levels text> <database>: checks the level text and writes
// the level database "map.db" or "map_dream.db" from it.

#include "LevelDbWriter.h"
#include "LevelRules.h"
#include "LevelTextParser.h"

#include <cstdio>
#include <cstring>

// Runs parse, rule check and write in that order, each stage starting only if the one before it
// succeeded. The exit code is 2 for bad arguments, 1 for a failed stage and 0 on success.
int main(int argc, char** argv) {
    // The count test comes first so that argv[1] to argv[4] exist before they are read.
    if (argc != 5 || std::strcmp(argv[1], "--kind") != 0 ||
        (std::strcmp(argv[2], "map") != 0 && std::strcmp(argv[2], "dream") != 0)) {
        std::fprintf(stderr, "usage: leveldb --kind <map|dream> <levels text> <database>\n");
        return 2;
    }
    // Only "map" or "dream" gets this far, so anything but "map" means Dream.
    const leveldb::LevelRules::Kind kind =
        std::strcmp(argv[2], "map") == 0 ? leveldb::LevelRules::Kind::Map : leveldb::LevelRules::Kind::Dream;
    leveldb::LevelTextParser parser;
    size_t faults = 0;
    if (!parser.parseFile(argv[3])) {
        for (const std::string& message : parser.errors()) {
            std::fprintf(stderr, "leveldb: %s\n", message.c_str());
        }
        return 1;
    }
    for (const leveldb::LevelRecord& level : parser.levels()) {
        for (const std::string& message : leveldb::LevelRules::check(level, kind)) {
            std::fprintf(stderr, "leveldb: %s:%d: %s\n", argv[3], level.line, message.c_str());
            ++faults;
        }
    }
    // Stopping after the loop lets one run report the faults of every level, and nothing is
    // written.
    if (faults > 0) {
        return 1;
    }
    std::string error;
    if (!leveldb::LevelDbWriter::write(parser.levels(), argv[4], &error)) {
        std::fprintf(stderr, "leveldb: %s\n", error.c_str());
        return 1;
    }
    std::printf("leveldb: %zu levels written to %s\n", parser.levels().size(), argv[4]);
    return 0;
}
