#pragma once
// A decoded picture (RGBA), from PNG or JPEG bytes recognised by content.

#include "object/Ref.h"
#include "render/ImageCodec.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Image : public Ref {
public:
    // A new image with count 1 (not autoreleased, as the decoders' callers
    // release it themselves).
    Image() = default;

    // False + one log line for empty, unknown or damaged data.
    bool initWithImageData(const uint8_t* data, size_t size);
    // Reads the file through the search paths.
    bool initWithImageFile(const std::string& path);
    // Takes RGBA pixels as they are (captures, tests).
    bool initWithRawData(const uint8_t* rgba, size_t size, int width, int height);

    int getWidth() const { return m_image.width; }
    int getHeight() const { return m_image.height; }
    ImageFormat getFileType() const { return m_image.format; }
    const std::vector<uint8_t>& getData() const { return m_image.rgba; }
    const std::string& getFilePath() const { return m_filePath; }

    // Writes PNG (the only output format); written to a temporary file and
    // renamed, so a reader never sees half a file.
    bool saveToFile(const std::string& path) const;

private:
    DecodedImage m_image;
    std::string m_filePath;
};

}  // namespace eng
