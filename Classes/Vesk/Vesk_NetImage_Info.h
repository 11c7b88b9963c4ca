#pragma once
// One pending remote-picture download: the cache file it goes to and the
// sprite or layout image view that waits for it (exactly one of them). The
// record retains its target and is the completion target of its request,
// which keeps it alive until the reply has been handled; so the handler can
// tell whether anybody else still shows the target.

#include <string>

#include "object/Ref.h"

namespace eng {
class HttpClient;
class HttpResponse;
class Sprite;
namespace ui {
class ImageView;
}
}  // namespace eng

class Vesk_NetImage_Info : public eng::Ref {
public:
    // Autoreleased; retains the target.
    static Vesk_NetImage_Info* create(const std::string& path, eng::Sprite* sprite, eng::ui::ImageView* imageView);
    ~Vesk_NetImage_Info() override;

    // The download's completion (main thread). Only a completed transfer
    // with a 2xx status whose bytes decode as a picture is cached, through
    // a temporary file and a rename; anything else caches nothing, so the
    // name is fetched again next time. The picture is shown only when the
    // target is still held by something other than this record.
    void httpRequestComplete(eng::HttpClient* client, eng::HttpResponse* response);

    std::string m_sPath;
    eng::Sprite* m_pSprite = nullptr;
    eng::ui::ImageView* m_pImageView = nullptr;

private:
    Vesk_NetImage_Info() = default;
};
