#pragma once
// The frames of one animated figure and its animation statuses. A figure's
// playback state (Vesk_UI_AniInfo) is advanced by the set. The set retains
// the frames it took from the shared sprite-frame cache; destroying it
// releases those frames only and leaves the cache to every other user.

#include <string>
#include <vector>

#include "Vesk/Vesk_UI_AniInfo.h"
#include "Vesk/Vesk_UI_AniStatus_FrameInfo.h"
#include "object/Vector.h"
#include "render/SpriteFrame.h"

namespace eng {
class Sprite;
}

class Vesk_UI_SpriteFrameSet {
public:
    Vesk_UI_SpriteFrameSet() = default;
    virtual ~Vesk_UI_SpriteFrameSet();
    Vesk_UI_SpriteFrameSet(const Vesk_UI_SpriteFrameSet&) = delete;
    Vesk_UI_SpriteFrameSet& operator=(const Vesk_UI_SpriteFrameSet&) = delete;

    // Loads a sprite-sheet description into the shared frame cache.
    bool addPlist(const std::string& file);
    // Appends the cached frames named by `pattern` (one integer conversion
    // such as %d or %02d) for first .. first + count - 1; missing names are
    // skipped.
    void addFrame(const std::string& pattern, int first, int count);
    // The same, each name being an image file.
    void addFrameWithSpriteName(const std::string& pattern, int first, int count);

    // -1 for an empty list; otherwise the new status's number.
    int pushStatus(const std::vector<int>& frameIndexes, float secondsPerFrame, bool loop);

    bool isEnd(const Vesk_UI_AniInfo* state) const;
    // Advances at most one frame; true when the shown frame changed.
    bool nextFrame(float dt, Vesk_UI_AniInfo* state) const;
    eng::SpriteFrame* getCurFrame(const Vesk_UI_AniInfo* state) const;
    void updateFrame(const Vesk_UI_AniInfo* state, eng::Sprite* sprite) const;
    void switchStatus(int status, Vesk_UI_AniInfo* state, bool force) const;
    void switchStatusAndJumpSameFrame(int status, Vesk_UI_AniInfo* state) const;

    int getSetID() const { return m_nSetID; }
    void setSetID(int id) { m_nSetID = id; }
    size_t getFrameCount() const { return m_vFrames.size(); }
    size_t getStatusCount() const { return m_vStatuses.size(); }

    // `pattern` with its one integer conversion filled with `value`
    // (flags '-' and '0', a width, conversions d, i and u; "%%" is a
    // percent sign). Other conversions are copied as they are. At most
    // 255 characters.
    static std::string formatName(const std::string& pattern, int value);

private:
    void appendFrames(const std::string& pattern, int first, int count, bool fromFiles);

    eng::Vector<eng::SpriteFrame*> m_vFrames;
    std::vector<Vesk_UI_AniStatus_FrameInfo> m_vStatuses;
    int m_nSetID = 0;
};
