/*
 * Carries one picture download from request to screen: create() stores the cache path and takes a
 * reference on the target, and httpRequestComplete() checks the reply, writes the file and shows
 * the picture. A check that fails returns before the file is written. The destructor gives the
 * reference back, so the record accounts for exactly one of the target's references while the
 * handler runs.
 */
#include "Vesk/Vesk_NetImage_Info.h"

#include "Vesk/Vesk_IO.h"
#include "Vesk/Vesk_Mgr_NetImage.h"
#include "base/Log.h"
#include "net/HttpRequest.h"
#include "net/HttpResponse.h"
#include "render/Image.h"
#include "render/Sprite.h"
#include "render/Texture2D.h"
#include "ui/ImageView.h"

Vesk_NetImage_Info* Vesk_NetImage_Info::create(const std::string& path, eng::Sprite* sprite,
                                               eng::ui::ImageView* imageView) {
    auto* info = new Vesk_NetImage_Info();
    info->m_sPath = path;
    info->m_pSprite = sprite;
    info->m_pImageView = imageView;
    if (sprite != nullptr) {
        sprite->retain();
    }
    if (imageView != nullptr) {
        imageView->retain();
    }
    info->autorelease();
    return info;
}

Vesk_NetImage_Info::~Vesk_NetImage_Info() {
    if (m_pSprite != nullptr) {
        m_pSprite->release();
    }
    if (m_pImageView != nullptr) {
        m_pImageView->release();
    }
}

void Vesk_NetImage_Info::httpRequestComplete(eng::HttpClient* /*client*/, eng::HttpResponse* response) {
    if (response == nullptr) {
        return;
    }
    eng::HttpRequest* request = response->getHttpRequest();
    ENG_LOG("%s completed", request != nullptr ? request->getTag().c_str() : "");
    ENG_LOG("response code: %d", static_cast<int>(response->getResponseCode()));
    if (!response->isSucceed()) {
        ENG_LOG("response failed");
        ENG_LOG("error buffer: %s", response->getErrorBuffer());
        return;
    }
    const std::vector<char>& bytes = response->responseData();
    const long code = response->getResponseCode();
    // A completed transfer can still carry an error status such as 404, so the status needs a test
    // of its own.
    if (code < 200 || code > 299) {
        ENG_LOG("picture not cached: status %ld", code);
        return;
    }
    auto* image = new eng::Image();
    // Decoding comes before writing because a cached name is not fetched again: an error page sent
    // with status 200 must not take the picture's place.
    if (bytes.empty() || !image->initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
        ENG_LOG("picture not cached: %zu bytes that are no picture", bytes.size());
        image->release();
        return;
    }
    ENG_LOG("path: %s", m_sPath.c_str());
    Vesk_IO::dir_create_writeDir(Vesk_IO::file_get_tmpPath(""));
    Vesk_IO::file_put_contents(m_sPath, bytes.data(), static_cast<int>(bytes.size()), "wb");

    // A count of 1 is the record's own hold, so nobody else shows the target and no texture is
    // built. The file has been cached all the same.
    const bool shown = (m_pSprite != nullptr && m_pSprite->getReferenceCount() != 1) ||
                       (m_pImageView != nullptr && m_pImageView->getReferenceCount() != 1);
    if (shown) {
        // The texture comes from the image decoded above, so showing the picture does not depend
        // on the file write.
        auto* texture = new eng::Texture2D();
        if (texture->initWithImage(image)) {
            if (m_pSprite != nullptr) {
                m_pSprite->setTexture(texture);
            } else {
                Vesk_Mgr_NetImage::updataUIImageView(eng::Sprite::createWithTexture(texture), m_pImageView);
            }
        }
        texture->release();
    }
    image->release();
}
