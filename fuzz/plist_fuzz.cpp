// The property-list reader over arbitrary bytes, and what reads its
// dictionaries: the sprite-sheet frames and the particle settings.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "object/PoolManager.h"
#include "render/Image.h"
#include "render/ParticleSystemQuad.h"
#include "render/PlistReader.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"

namespace {

using fuzz::check;

// Feeds the input to the property-list parser directly and to the particle system through a file.
// A parsed value that is a dictionary also goes to the sprite frame cache, with one small texture
// shared by every run as its sheet. Frames and pooled objects are cleared before the run ends, so
// inputs do not build on each other.
eng::Texture2D* sheetTexture() {
    static eng::Texture2D* texture = [] {
        auto* t = new eng::Texture2D();
        check(t->initWithSize(64, 64), "the sheet's texture is made");
        return t;
    }();
    return texture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = fuzz::scratchFolder();
    const std::string xml(reinterpret_cast<const char*>(data), size);

    eng::Value value;
    if (eng::PlistReader::parse(xml, &value)) {
        eng::Value again;
        check(eng::PlistReader::parse(xml, &again) && again == value, "the same text reads to the same value");
        // asValueMap needs a dictionary, and a list can have another type at its root.
        if (value.getType() == eng::Value::Type::MAP) {
            eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
            cache->addSpriteFramesWithDictionary(value.asValueMap(), sheetTexture(), "fuzz.plist");
            cache->removeSpriteFrames();
        }
    }

    // Written even when the parse above refused the text, so the particle loader meets broken
    // files too.
    fuzz::writeFile(folder + "fuzz_particles.plist", xml.data(), xml.size());
    eng::ParticleSystemQuad* particles = eng::ParticleSystemQuad::create("fuzz_particles.plist");
    if (particles != nullptr) {
        // Holds a reference of its own across the update, paired with the release below.
        particles->retain();
        particles->update(0.25f);
        particles->release();
    }
    eng::PoolManager::getInstance()->drain();
    return 0;
}
