/*
 * Turns sprite-sheet plists into named frames and hands them out by name. A load resolves the
 * plist to its full path, reads it, gets the sheet's texture from the texture cache and adds one
 * frame per entry. Four maps are kept in step: the frames, the names each sheet added, the sheet
 * that owns each name now, and the users of each sheet read from a file. Removing a sheet uses the
 * last three to decide which frames really go.
 */
#include "render/SpriteFrameCache.h"

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "render/ResourceFile.h"
#include "render/PlistReader.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace eng {
namespace {

SpriteFrameCache* g_instance = nullptr;

// The numbers of "{{x,y},{w,h}}", "{w,h}" or "{x,y}".
std::vector<float> numbersOf(const std::string& s) {
    // Everything but digits, '-' and '.' separates numbers, so "{{10,20},{30,40}}" gives 10, 20,
    // 30, 40 and "{-3,4.5}" gives -3, 4.5.
    std::vector<float> out;
    const char* p = s.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '.') {
            char* end = nullptr;
            out.push_back(std::strtof(p, &end));
            // On a lone '-' or '.' strtof consumes nothing; without this exit the loop would stay
            // on that character for ever.
            if (end == p) break;
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

Rect rectOf(const Value& v) {
    const std::vector<float> n = numbersOf(v.asString());
    // The count must be exactly four: "{30,40}" gives the zero rectangle, not a half-filled one.
    return n.size() == 4 ? Rect(n[0], n[1], n[2], n[3]) : Rect::ZERO;
}

Vec2 pointOf(const Value& v) {
    const std::vector<float> n = numbersOf(v.asString());
    return n.size() == 2 ? Vec2(n[0], n[1]) : Vec2::ZERO;
}

Size sizeOf(const Value& v) {
    const std::vector<float> n = numbersOf(v.asString());
    return n.size() == 2 ? Size(n[0], n[1]) : Size::ZERO;
}

// Returns a reference into the map, so the result is good only while the map lives and is
// unchanged.
const Value& field(const ValueMap& m, const char* key) {
    auto it = m.find(key);
    return it == m.end() ? Value::Null : it->second;
}

std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // The slash is kept so a file name can be appended directly: "ui/a.plist" gives "ui/", and
    // "a.plist" gives "".
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!g_instance) g_instance = new SpriteFrameCache();
    return g_instance;
}

void SpriteFrameCache::destroyInstance() {
    if (!g_instance) return;
    SpriteFrameCache* cache = g_instance;
    // Cleared before the release, so getInstance cannot return the cache while it is being torn
    // down.
    g_instance = nullptr;
    cache->release();
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return addSpriteFramesWithFile(plist, ""); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    const std::string full = ResourceFile::existingPath(plist);
    if (full.empty()) {
        ENG_LOG_ERROR("SpriteFrameCache: file not found [%s]", plist.c_str());
        return false;
    }
    // Sheets are known by full path, so two spellings that resolve to one file share a count. The
    // texture file is not looked at here: a sheet already loaded keeps the texture of its first
    // load.
    if (m_framesOfSheet.count(full)) {
        ++m_usersOfSheet[full];
        return true;
    }
    ValueMap dict;
    if (!readValueMapFromFile(full, &dict)) return false;
    // Checked before the texture is loaded, so a plist without frames puts no picture into the
    // texture cache.
    if (field(dict, "frames").getType() != Value::Type::MAP) {
        ENG_LOG_ERROR("SpriteFrameCache: no frames in [%s]", plist.c_str());
        return false;
    }
    std::string texturePath = textureFile;
    if (texturePath.empty()) {
        const ValueMap& meta = field(dict, "metadata").asValueMap();
        const std::string name = field(meta, "textureFileName").asString();
        if (!name.empty()) {
            texturePath = directoryOf(full) + name;
        } else {
            const size_t dot = full.find_last_of('.');
            // With no name in the metadata the picture is taken to sit beside the plist:
            // "ui/a.plist" gives "ui/a.png".
            texturePath = full.substr(0, dot) + ".png";
        }
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePath);
    if (!texture) return false;  // logged by the texture cache
    if (!addSpriteFramesWithDictionary(dict, texture, full)) return false;
    // Counted only now, after every step that can fail; the failed returns above leave no user
    // behind.
    m_usersOfSheet[full] = 1;
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture,
                                                     const std::string& plist) {
    const Value& framesValue = field(dictionary, "frames");
    if (framesValue.getType() != Value::Type::MAP || !texture) {
        ENG_LOG_ERROR("SpriteFrameCache: no frames in [%s]", plist.c_str());
        return false;
    }
    // The entry is made even if every frame below is skipped, and it is what marks the sheet as
    // loaded.
    std::set<std::string>& names = m_framesOfSheet[plist];
    for (const auto& [name, value] : framesValue.asValueMap()) {
        const ValueMap& f = value.asValueMap();
        Rect rect;
        Vec2 offset;
        Size original;
        bool rotated = false;
        if (f.count("frame")) {  // formats 1 and 2
            rect = rectOf(field(f, "frame"));
            offset = pointOf(field(f, "offset"));
            original = sizeOf(field(f, "sourceSize"));
            rotated = field(f, "rotated").asBool();
        } else if (f.count("textureRect")) {  // format 3
            rect = rectOf(field(f, "textureRect"));
            offset = pointOf(field(f, "spriteOffset"));
            original = sizeOf(field(f, "spriteSourceSize"));
            rotated = field(f, "textureRotated").asBool();
        } else {
            ENG_LOG_ERROR("SpriteFrameCache: frame [%s] has no rectangle", name.c_str());
            continue;
        }
        // A source size that is absent, malformed or not positive falls back to the trimmed
        // rectangle's size.
        if (original.width <= 0 || original.height <= 0) original = rect.size;
        SpriteFrame* frame = SpriteFrame::create(texture, rect, rotated, offset, original);
        if (!frame) continue;
        addSpriteFrame(frame, name);
        names.insert(name);
        // Must follow addSpriteFrame, which resets the owner of the name to "".
        m_sheetOfFrame[name] = plist;
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    frame->setName(name);
    // The empty owner matches no sheet path, so a frame added by a caller survives the removal of
    // a sheet that used the same name before.
    m_sheetOfFrame[name] = "";
    m_frames[name].reset(frame);
}

// The pointer is borrowed: a caller that keeps it beyond the frame's stay in the cache must retain
// it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second.get();
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return m_framesOfSheet.count(FileUtils::getInstance()->fullPathForFilename(plist)) != 0;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = m_frames.find(name);
    if (it == m_frames.end()) return;
    // The frame goes last: name may be its own.
    const RefPtr<SpriteFrame> frame = std::move(it->second);
    m_frames.erase(it);
    m_sheetOfFrame.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto sheet = m_framesOfSheet.find(FileUtils::getInstance()->fullPathForFilename(plist));
    if (sheet == m_framesOfSheet.end()) return;
    // Copied because the key goes with the entry when the sheet is erased, yet the path is still
    // compared in the loop below.
    const std::string full = sheet->first;
    // A sheet given as a dictionary has the one user that gave it.
    auto users = m_usersOfSheet.find(full);
    if (users != m_usersOfSheet.end() && users->second > 1) {
        // With two users the count drops from 2 to 1 and the frames stay; the next removal goes on
        // to erase them.
        --users->second;
        return;
    }
    if (users != m_usersOfSheet.end()) m_usersOfSheet.erase(users);
    const std::set<std::string> names = sheet->second;
    m_framesOfSheet.erase(sheet);
    // A frame another sheet (or a caller) replaced since stays.
    for (const std::string& name : names) {
        auto owner = m_sheetOfFrame.find(name);
        // If sheets A and B both add "x", B loaded last and owns it. Removing A then leaves "x" in
        // place, and removing B takes it.
        if (owner != m_sheetOfFrame.end() && owner->second == full) removeSpriteFrameByName(name);
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    // The frames go after the maps are empty.
    std::map<std::string, RefPtr<SpriteFrame>> all;
    all.swap(m_frames);
    m_framesOfSheet.clear();
    m_sheetOfFrame.clear();
    // The counts go too, so the next load of a sheet reads its plist again and starts at one user.
    m_usersOfSheet.clear();
}

}  // namespace eng
