#pragma once
// The sample art pack's manifest: one JSON file that names every generated
// sheet, image, font, particle file and armature file. Entries may be
// templates: "each": [from, to] (or a list of texts) repeats an entry, and
// "{i}" / "{i:02}" in its texts stands for the current value ("{j}" inside
// movement templates; "{base}" in frame names is the sheet's base name).
// load() expands everything into flat lists.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace artpack {

struct Rgba {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

// How a name family is drawn: fill colour, outline shape and an optional mark.
struct FamilyStyle {
    Rgba color;
    std::string shape = "square";  // square, circle, roundrect, pill, diamond, star, cross, frame, gradient
    std::string mark;              // "", hstripe, vstripe, ring, dot, x
};

struct FrameSpec {
    std::string name;
    int width = 0;
    int height = 0;
    std::string family;
};

struct SheetSpec {
    std::string plist;    // relative to the pack root, e.g. "lng.bundle/lng_en_or_img.plist"
    std::string texture;  // relative to the pack root
    std::vector<FrameSpec> frames;
};

struct ImageSpec {
    std::string file;  // .png or .jpg
    int width = 0;
    int height = 0;
    std::string family;
};

struct FontSpec {
    std::string file;  // the .fnt
    std::string page;  // its page PNG, beside it
    int size = 0;
    int lineHeight = 0;
    std::vector<uint32_t> chars;  // code points
    Rgba color;
};

struct ParticleSpec {
    std::string file;
    std::string texture;     // file name written beside the plist
    double duration = -1.0;  // -1 = endless
    double life = 1.0;
    double lifeVariance = 0.0;
    int maxParticles = 30;
    double angle = 90.0;
    double angleVariance = 360.0;
    double speed = 100.0;
    double startSize = 16.0;
    double finishSize = 4.0;
    Rgba startColor;
    Rgba finishColor;
};

// A silent PCM WAV (16-bit mono) for the audio engine to find.
struct SoundSpec {
    std::string file;
    double seconds = 0.1;
};

struct BoneKey {
    int frame = 0;
    double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct BoneSpec {
    std::string name;
    std::string parent;
    double x = 0, y = 0;
    std::vector<std::string> displays;
};

struct MovementBoneSpec {
    std::string bone;
    std::vector<BoneKey> keys;
};

struct MovementSpec {
    std::string name;
    int frames = 1;
    double fps = 24;
    bool loop = false;
    int durationTo = 0;
    std::vector<MovementBoneSpec> bones;
};

struct FrameEventSpec {
    std::string movement;
    int frame = 0;
    std::string bone;
    std::string name;
};

struct ArmatureSpec {
    std::string name;
    double width = 0, height = 0;
    double anchorX = 0.5, anchorY = 0.5;
    std::vector<BoneSpec> bones;
    std::vector<MovementSpec> movements;
    std::vector<FrameEventSpec> events;
};

struct ArmatureFileSpec {
    std::string file;  // the .ExportJson
    std::vector<ArmatureSpec> armatures;
};

class ArtManifest {
public:
    // Reads and expands a manifest; false with a message on a malformed one.
    bool load(const std::string& path, std::string* error);
    bool loadFromText(const std::string& text, std::string* error);

    const std::map<std::string, FamilyStyle>& families() const { return m_families; }
    const std::vector<SheetSpec>& sheets() const { return m_sheets; }
    const std::vector<ImageSpec>& images() const { return m_images; }
    const std::vector<FontSpec>& fonts() const { return m_fonts; }
    const std::vector<ParticleSpec>& particles() const { return m_particles; }
    const std::vector<ArmatureFileSpec>& armatureFiles() const { return m_armatureFiles; }
    const std::vector<SoundSpec>& sounds() const { return m_sounds; }

    // The style of a family; unknown families get a grey square.
    FamilyStyle styleOf(const std::string& family) const;

    // Replaces "{key}" and "{key:0N}" by the variables' values.
    static std::string expand(const std::string& text, const std::map<std::string, std::string>& vars);

private:
    std::map<std::string, FamilyStyle> m_families;
    std::vector<SheetSpec> m_sheets;
    std::vector<ImageSpec> m_images;
    std::vector<FontSpec> m_fonts;
    std::vector<ParticleSpec> m_particles;
    std::vector<ArmatureFileSpec> m_armatureFiles;
    std::vector<SoundSpec> m_sounds;
};

}  // namespace artpack
