/*
 * Resolves a name through FileUtils, then checks that the result exists, so callers need test only
 * for an empty string.
 */
#include "render/ResourceFile.h"

#include "platform/FileUtils.h"

namespace eng {

std::string ResourceFile::existingPath(const std::string& file) {
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(file);
    if (full.empty() || !files->isFileExist(full)) return std::string();
    return full;
}

}  // namespace eng
