#pragma once
// Sprite frames by full name ("panel_dream_di.jpg", "panel_djs11 .png" with
// its inner blank), loaded from sprite-sheet plists. The cache retains its
// frames; each frame retains its texture.
//
// Each load of a sheet counts one user of it, and each removal of the sheet
// lets one go: the sheet's frames stay until its last user has removed it,
// so a screen that closes never takes the frames of a screen still showing
// them.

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

    // Loads a sheet (the texture named by its metadata, beside the plist)
    // for one more user. A sheet already loaded is not read again. False + a
    // log line when the plist or its texture is missing (no user counted).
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
    // One user of the sheet lets it go; the last one removes the frames the
    // sheet added.
    void removeSpriteFramesFromFile(const std::string& plist);
    // Every frame and every sheet, whatever their users.
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return m_frames.size(); }

private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache() override;

    std::map<std::string, RefPtr<SpriteFrame>> m_frames;
    std::map<std::string, std::set<std::string>> m_framesOfSheet;  // full plist path -> names
    std::map<std::string, std::string> m_sheetOfFrame;             // name -> the sheet that added it last
    std::map<std::string, unsigned> m_usersOfSheet;                // full plist path -> loads not yet removed
};

}  // namespace eng
