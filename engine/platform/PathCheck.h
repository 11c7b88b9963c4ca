#pragma once
// The check every relative name from outside the game passes before it is
// joined to a folder (picture-cache names, archive entries): the joined path
// must stay inside that folder.

#include <string>

namespace eng {

class PathCheck {
public:
    PathCheck() = delete;

    // True when `name` cannot leave the folder it is put under: it does not
    // start with "/" and holds no ".." segment, no backslash and no NUL.
    // The empty name (the folder itself) passes.
    static bool isSafeRelativePath(const std::string& name);
};

}  // namespace eng
