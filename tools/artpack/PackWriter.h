#pragma once
// Writes the files a manifest describes into a pack folder: sprite sheets
// (plist + PNG), loose images (PNG or JPEG by extension), bitmap fonts
// (.fnt + page PNG), particle plists (+ a dot texture) and armature files.

#include "ArtManifest.h"

#include <string>

namespace artpack {

class PackWriter {
public:
    PackWriter(const ArtManifest& manifest, std::string outDir);

    // Writes everything; false with a message on the first failure.
    bool writeAll(std::string* error);

    bool writeSheet(const SheetSpec& sheet, std::string* error);
    bool writeImage(const ImageSpec& image, std::string* error);
    bool writeFont(const FontSpec& font, std::string* error);
    bool writeParticle(const ParticleSpec& particle, std::string* error);
    bool writeArmatureFile(const ArmatureFileSpec& file, std::string* error);
    bool writeSound(const SoundSpec& sound, std::string* error);

    // The size of a font's glyph advance (pixels) for a code point.
    static int glyphAdvance(const FontSpec& font, uint32_t codePoint);

private:
    std::string pathOf(const std::string& relative, std::string* error) const;

    const ArtManifest& m_manifest;
    std::string m_outDir;
};

}  // namespace artpack
