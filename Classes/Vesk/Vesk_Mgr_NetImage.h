#pragma once
// Remote pictures (the social users' profile pictures) on sprites and
// layout image views, through a file cache in the writable directory's
// "game_tmp/" folder. The cache is keyed by the caller's file name (the
// social id followed by ".jpg"), never by the URL: a cached name is shown
// at once and never fetched again. A missing one is fetched with a GET on
// the engine's shared HTTP client (redirects followed, 30 s time-outs set
// before each request, replies capped in size) and shown when it arrives.
//
// A name is kept as the file's name when it holds only letters, digits,
// "_", "-" and "." (not first); any other name is stored under its SHA-256
// digest in hex with ".jpg", so every cache file lies flat in "game_tmp/".
//
// Main thread only.

#include <string>

namespace eng {
class Sprite;
namespace ui {
class ImageView;
}
}  // namespace eng

class Vesk_Mgr_NetImage {
public:
    // The most reply bytes a picture may have.
    static constexpr size_t kMaxPictureBytes = 2 * 1024 * 1024;

    virtual ~Vesk_Mgr_NetImage() = default;

    // Shows the picture on `sprite` (which keeps its placeholder until the
    // picture is there) and returns it. An empty name returns the sprite
    // and starts nothing; a missing cache file without a sprite returns
    // null.
    static eng::Sprite* createNetImage(const std::string& url, const std::string& fileName, eng::Sprite* sprite);
    // The same with a new sprite of the picture asset `placeholder`.
    static eng::Sprite* createNetImage(const std::string& url, const std::string& fileName,
                                       const std::string& placeholder);
    // The same for a layout image view, which the picture replaces in its
    // layout.
    static void upNetLayoutImage(const std::string& url, const std::string& fileName, eng::ui::ImageView* view);

    // A new autoreleased sprite of the picture file; null when the file
    // cannot be read, is empty or is no picture.
    static eng::Sprite* createLocalImage(const std::string& path);
    // Puts the sprite in the place of the view (anchor, position, scaled to
    // the view's width) when the view's parent is a layout; otherwise the
    // sprite stays unattached and the view stays.
    static void updataUIImageView(eng::Sprite* sprite, eng::ui::ImageView* view);

    // The full path of a name's cache file.
    static std::string cachePath(const std::string& fileName);
};
