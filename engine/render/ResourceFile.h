#pragma once
// Where a resource the loaders read lives. FileUtils hands absolute names
// back unchecked; a loader must know whether the file is there so that it
// can say "not found" (and only that) about a missing one.

#include <string>

namespace eng {

class ResourceFile {
public:
    // The full path of an existing regular file, found through the search
    // paths; "" when there is none.
    static std::string existingPath(const std::string& file);
};

}  // namespace eng
