/*
 * Holds decoded RGBA pixels that come from encoded bytes, a file or a raw buffer, and can write
 * them out again as PNG. The encoded sources go through ImageCodec, which reports the reason for a
 * failure. Failures are returned as false, and apart from rejected raw data they are logged too.
 */
#include "render/Image.h"

#include "base/Log.h"
#include "platform/AtomicFile.h"
#include "platform/FileUtils.h"
#include "render/ResourceFile.h"

namespace eng {

bool Image::initWithImageData(const uint8_t* data, size_t size) {
    std::string error;
    if (!ImageCodec::decode(data, size, &m_image, &error)) {
        ENG_LOG_ERROR("Image: cannot decode (%s)", error.c_str());
        return false;
    }
    return true;
}

bool Image::initWithImageFile(const std::string& path) {
    FileUtils* fu = FileUtils::getInstance();
    const std::string full = ResourceFile::existingPath(path);
    if (full.empty()) {
        ENG_LOG_ERROR("Image: file not found [%s]", path.c_str());
        return false;
    }
    const std::vector<uint8_t> bytes = fu->getDataFromFile(full);
    std::string error;
    if (!ImageCodec::decode(bytes.data(), bytes.size(), &m_image, &error)) {
        ENG_LOG_ERROR("Image: cannot decode [%s] (%s)", path.c_str(), error.c_str());
        return false;
    }
    // Set after a successful decode, and to the full path found, not the one given.
    m_filePath = full;
    return true;
}

bool Image::initWithRawData(const uint8_t* rgba, size_t size, int width, int height) {
    // Four bytes per pixel, with no padding between rows: 2 x 3 needs exactly 24. The casts come
    // before the multiplication so that it is not done in int.
    if (!rgba || width <= 0 || height <= 0 || size != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    m_image.width = width;
    m_image.height = height;
    m_image.format = ImageFormat::UNKNOWN;
    m_image.rgba.assign(rgba, rgba + size);
    return true;
}

bool Image::saveToFile(const std::string& path) const {
    // Encoded in memory first, so a failed encoding leaves the target file untouched. The result
    // is PNG whatever the path's extension.
    std::vector<uint8_t> png;
    if (!ImageCodec::encodePng(m_image.width, m_image.height, m_image.rgba, &png)) {
        ENG_LOG_ERROR("Image: nothing to save [%s]", path.c_str());
        return false;
    }
    if (!AtomicFile::write(path, png.data(), png.size())) {
        ENG_LOG_ERROR("Image: cannot write [%s]", path.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
