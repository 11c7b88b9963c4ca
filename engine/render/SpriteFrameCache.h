#pragma once
// Sprite frames by full name ("panel_dream_di.jpg", "panel_djs11 .png" with
// its inner blank), loaded from sprite-sheet plists. The cache retains its
// frames; each frame retains its texture.

#include "object/Ref.h"
#include "object/RefPtr.h"
#include "object/Value.h"

#include <map>
#include <set>
#include <string>

namespace eng {

class SpriteFrame;
class Texture2D;

class SpriteFrameCache : public Ref {
public:
    static SpriteFrameCache* getInstance();
    // Drops every frame; the next getInstance makes a new, empty cache.
    static void destroyInstance();

    // Loads a sheet (the texture named by its metadata, beside the plist).
    // A sheet already loaded is not read again. False + a log line when the
    // plist or its texture is missing.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the texture file given.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture, const std::string& plist = "");
    // Adds (or replaces) one frame under a name (fixtures, programmatic frames).
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // Null when no frame has the name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void removeSpriteFrameByName(const std::string& name);
    // Removes the frames the sheet added.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return m_frames.size(); }

private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache() override;

    std::map<std::string, RefPtr<SpriteFrame>> m_frames;
    std::map<std::string, std::set<std::string>> m_framesOfSheet;  // full plist path -> names
    std::map<std::string, std::string> m_sheetOfFrame;             // name -> the sheet that added it last
};

}  // namespace eng
