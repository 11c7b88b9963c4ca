/*
 * Judges a relative name by its text alone, without looking at the disk.
 */
#include "platform/PathCheck.h"

namespace eng {

bool PathCheck::isSafeRelativePath(const std::string& name) {
    if ((!name.empty() && name[0] == '/') || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos) {
        return false;
    }
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) {
            end = name.size();
        }
        // Only a whole segment of two dots counts: "a/../b" is refused, "a..b" and "..." pass.
        if (end - start == 2 && name.compare(start, 2, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace eng
