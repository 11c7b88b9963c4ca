/*
 * Holds an animation's pictures and its statuses, which are lists of indexes into those pictures
 * with display times. Playback works on a Vesk_UI_AniInfo passed in by the caller and leaves the
 * set unchanged, so one set can drive many sprites. Plists go in before the addFrame calls that
 * look up their frames. After that, switchStatus starts a status, and each tick calls nextFrame
 * and then updateFrame.
 */
#include "Vesk/Vesk_UI_SpriteFrameSet.h"

#include <cctype>

#include "base/Log.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"

namespace {

constexpr size_t kMaxNameLength = 255;

}  // namespace

Vesk_UI_SpriteFrameSet::~Vesk_UI_SpriteFrameSet() { m_vFrames.clear(); }

bool Vesk_UI_SpriteFrameSet::addPlist(const std::string& file) {
    return eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(file);
}

// Fills the first integer conversion of a printf-like pattern by hand, with the flags '-' and '0'
// and a width. "%03d" with 7 has one digit and a pad of 2, giving "007"; "%%" gives "%".
std::string Vesk_UI_SpriteFrameSet::formatName(const std::string& pattern, int value) {
    std::string out;
    bool filled = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool left = false;
        bool zero = false;
        for (; j < pattern.size() && (pattern[j] == '-' || pattern[j] == '0'); ++j) {
            left = left || pattern[j] == '-';
            zero = zero || pattern[j] == '0';
        }
        size_t width = 0;
        // Reading stops once the width reaches 255, so it can never exceed 254 * 10 + 9 = 2549,
        // and a long run of digits cannot overflow it.
        for (;
             j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j])) != 0 && width < kMaxNameLength;
             ++j) {
            width = width * 10 + static_cast<size_t>(pattern[j] - '0');
        }
        const bool integer = j < pattern.size() && (pattern[j] == 'd' || pattern[j] == 'i' || pattern[j] == 'u');
        // There is only one value, so a second conversion is copied as text: "a%d_%d" with 5 gives
        // "a5_%d". Only the '%' is copied here; the loop then copies the characters after it.
        if (filled || !integer) {
            out += c;
            continue;
        }
        filled = true;
        const bool negative = value < 0 && pattern[j] != 'u';
        // Negated as long long because the lowest int has no positive int counterpart. The sign is
        // kept apart from the digits so that zeros can go between them: "%04d" with -7 gives
        // "-007".
        std::string digits = pattern[j] == 'u' ? std::to_string(static_cast<unsigned int>(value))
                                               : std::to_string(negative ? -static_cast<long long>(value)
                                                                         : static_cast<long long>(value));
        const size_t used = digits.size() + (negative ? 1 : 0);
        const size_t pad = width > used ? width - used : 0;
        // '-' is tested first and so wins over '0', as in printf.
        if (left) {
            out += (negative ? "-" : "") + digits + std::string(pad, ' ');
        } else if (zero) {
            out += (negative ? "-" : "") + std::string(pad, '0') + digits;
        } else {
            out += std::string(pad, ' ') + (negative ? "-" : "") + digits;
        }
        // Continues after the conversion letter, since the loop's own ++i steps over it.
        i = j;
    }
    if (out.size() > kMaxNameLength) {
        out.resize(kMaxNameLength);
    }
    return out;
}

// Appends the frames named first to first + count - 1, from the cache or from picture files. A
// name that gives no frame is skipped without leaving a gap: if the second of three is missing,
// the third takes its index, and the indexes given to pushStatus must allow for that.
void Vesk_UI_SpriteFrameSet::appendFrames(const std::string& pattern, int first, int count, bool fromFiles) {
    ENG_LOG("add frame:[%s] %d - %d", pattern.c_str(), first, count);
    for (int i = 0; i < count; ++i) {
        const std::string name = formatName(pattern, first + i);
        eng::SpriteFrame* frame = nullptr;
        if (fromFiles) {
            eng::Sprite* sprite = eng::Sprite::create(name);
            frame = sprite != nullptr ? sprite->getSpriteFrame() : nullptr;
        } else {
            frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        }
        if (frame != nullptr) {
            m_vFrames.pushBack(frame);
        }
    }
}

void Vesk_UI_SpriteFrameSet::addFrame(const std::string& pattern, int first, int count) {
    appendFrames(pattern, first, count, false);
}

void Vesk_UI_SpriteFrameSet::addFrameWithSpriteName(const std::string& pattern, int first, int count) {
    appendFrames(pattern, first, count, true);
}

// Returns the new status's number, which is what switchStatus takes; numbers count up from 0 in
// the order of the calls. An empty list is refused with -1, because nextFrame relies on a status
// having at least one frame.
int Vesk_UI_SpriteFrameSet::pushStatus(const std::vector<int>& frameIndexes, float secondsPerFrame, bool loop) {
    if (frameIndexes.empty()) {
        return -1;
    }
    Vesk_UI_AniStatus_FrameInfo status;
    status.m_bLoop = loop;
    for (int index : frameIndexes) {
        GameAniSpriteFrameInfo info;
        info.m_fSeconds = secondsPerFrame;
        // Indexes have to lie in 0 to 255: the cast keeps the low 8 bits, so 256 would become 0.
        info.m_nFrameIndex = static_cast<uint8_t>(index);
        status.m_vFrames.push_back(info);
    }
    const int number = static_cast<int>(m_vStatuses.size());
    m_vStatuses.push_back(std::move(status));
    ENG_LOG("push ani status [%d] len[%d]", number, static_cast<int>(frameIndexes.size()));
    return number;
}

bool Vesk_UI_SpriteFrameSet::isEnd(const Vesk_UI_AniInfo* state) const { return state != nullptr && state->m_bEnded; }

// Moves on by at most one frame a call and returns true when it moved, including the wrap of a
// loop. At the end of a non-looping status it returns false and sets m_bEnded.
bool Vesk_UI_SpriteFrameSet::nextFrame(float dt, Vesk_UI_AniInfo* state) const {
    // Written as !(dt > 0) so that a NaN is refused along with zero and negative times.
    if (state == nullptr || !(dt > 0.0f) || state->m_nStatus >= m_vStatuses.size()) {
        return false;
    }
    const Vesk_UI_AniStatus_FrameInfo& status = m_vStatuses[state->m_nStatus];
    const size_t n = status.m_vFrames.size();
    // The position can lie past the end after a finished run or after a jump from a longer status;
    // it is pulled back to the last frame.
    if (state->m_nPosition >= n) {
        state->m_nPosition = static_cast<uint8_t>(n - 1);
    }
    state->m_fElapsed += dt;
    const float seconds = status.m_vFrames[state->m_nPosition].m_fSeconds;
    if (state->m_fElapsed < seconds) {
        return false;
    }
    // The surplus carries over to keep the pace: with 0.1 s a frame, 0.08 s elapsed and a dt of
    // 0.05 s, the next frame starts at 0.03 s.
    state->m_fElapsed -= seconds;
    // Compared with n before narrowing to 8 bits. In a full status of 255 frames the end position
    // is 254 + 1 = 255, which still fits.
    const size_t next = static_cast<size_t>(state->m_nPosition) + 1;
    if (next < n) {
        state->m_nPosition = static_cast<uint8_t>(next);
        return true;
    }
    if (status.m_bLoop) {
        state->m_nPosition = 0;
        return true;
    }
    // The position stays past the end, so the sprite keeps its last frame.
    state->m_nPosition = static_cast<uint8_t>(next);
    state->m_bEnded = true;
    return false;
}

// Null means there is nothing new to show: an unknown status, no pictures, or a position past the
// end.
eng::SpriteFrame* Vesk_UI_SpriteFrameSet::getCurFrame(const Vesk_UI_AniInfo* state) const {
    if (state == nullptr || state->m_nStatus >= m_vStatuses.size() || m_vFrames.empty()) {
        return nullptr;
    }
    const Vesk_UI_AniStatus_FrameInfo& status = m_vStatuses[state->m_nStatus];
    if (state->m_nPosition >= status.m_vFrames.size()) {
        return nullptr;
    }
    size_t index = status.m_vFrames[state->m_nPosition].m_nFrameIndex;
    // An index beyond the loaded pictures shows the last one instead.
    if (index >= m_vFrames.size()) {
        index = m_vFrames.size() - 1;
    }
    return m_vFrames.at(index);
}

void Vesk_UI_SpriteFrameSet::updateFrame(const Vesk_UI_AniInfo* state, eng::Sprite* sprite) const {
    eng::SpriteFrame* frame = getCurFrame(state);
    // Skips setting a frame already on display, as this runs on every tick; a null frame leaves
    // the sprite's picture alone.
    if (frame != nullptr && sprite != nullptr && !sprite->isFrameDisplayed(frame)) {
        sprite->setSpriteFrame(frame);
    }
}

void Vesk_UI_SpriteFrameSet::switchStatus(int status, Vesk_UI_AniInfo* state, bool force) const {
    // force restarts a status that is already current, which start() needs because a fresh state
    // already says status 0.
    if (state == nullptr || (status == state->m_nStatus && !force)) {
        return;
    }
    state->m_nStatus = static_cast<uint8_t>(status);
    state->m_nPosition = 0;
    state->m_fElapsed = 0.0f;
    state->m_bEnded = false;
}

// Keeps the position and elapsed time, so the new status continues at the same step. If it is
// shorter, the next nextFrame with a positive dt pulls the position back to its last frame.
void Vesk_UI_SpriteFrameSet::switchStatusAndJumpSameFrame(int status, Vesk_UI_AniInfo* state) const {
    if (state != nullptr) {
        state->m_nStatus = static_cast<uint8_t>(status);
    }
}
