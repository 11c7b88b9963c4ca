/*
 * Shows remote pictures through a file cache: a cached file is loaded at once, otherwise a GET
 * goes out whose Vesk_NetImage_Info record writes the file and shows the picture on arrival. The
 * entry points share cachePath() for the file's place and s_download() for the request. A sprite
 * keeps its identity and only gets a new texture, while a layout image view is replaced by a new
 * sprite in updataUIImageView(), which the record's completion calls as well.
 */
#include "Vesk/Vesk_Mgr_NetImage.h"

#include <openssl/evp.h>

#include <cctype>

#include "Vesk/Vesk_IO.h"
#include "Vesk/Vesk_NetImage_Info.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "net/HttpClient.h"
#include "net/HttpRequest.h"
#include "render/Sprite.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"

namespace {

constexpr int kPictureTimeoutSeconds = 30;

// The ban on a leading dot rules out "." and "..", and a slash fails the character test, so an
// accepted name cannot lead out of the cache folder. A name such as "a/b.jpg" is refused and gets
// a digest name in cachePath().
bool s_isSafeFileName(const std::string& name) {
    if (name.empty() || name[0] == '.') {
        return false;
    }
    // The loop variable is unsigned because std::isalnum is undefined for negative values, which a
    // plain char can have for bytes above 127.
    for (unsigned char c : name) {
        if (std::isalnum(c) == 0 && c != '_' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

// The 32 digest bytes become 64 hex digits, high half first (0xA3 gives "a3"), so each result is
// 68 characters long with its ".jpg". Equal names give equal results, which lets a later call find
// the file again.
std::string s_digestName(const std::string& name) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(name.data(), name.size(), digest, &length, EVP_sha256(), nullptr);
    static const char* kHex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out + ".jpg";
}

// Sends the picture's GET; the record is the completion target.
void s_download(const std::string& url, Vesk_NetImage_Info* info) {
    auto* request = new eng::HttpRequest();
    request->setRequestType(eng::HttpRequest::Type::GET);
    request->setUrl(url);
    request->setTag("GET IMAGE");
    request->setMaxResponseSize(Vesk_Mgr_NetImage::kMaxPictureBytes);
    // The lambda's bare pointer holds no reference. The record is autoreleased by create() and
    // stays alive because it is also passed as the request's target.
    request->setResponseCallback(info, [info](eng::HttpClient* client, eng::HttpResponse* response) {
        info->httpRequestComplete(client, response);
    });
    eng::HttpClient* shared = eng::HttpClient::getInstance();
    shared->setTimeoutForConnect(kPictureTimeoutSeconds);
    shared->setTimeoutForRead(kPictureTimeoutSeconds);
    shared->send(request);
    request->release();
}

}  // namespace

std::string Vesk_Mgr_NetImage::cachePath(const std::string& fileName) {
    const std::string name = s_isSafeFileName(fileName) ? fileName : s_digestName(fileName);
    return Vesk_IO::file_get_absolutePath(Vesk_IO::file_get_tmpPath(name));
}

eng::Sprite* Vesk_Mgr_NetImage::createNetImage(const std::string& url, const std::string& fileName,
                                               eng::Sprite* sprite) {
    if (fileName.empty()) {
        return sprite;
    }
    const std::string path = cachePath(fileName);
    if (Vesk_IO::file_exists(path)) {
        eng::Sprite* picture = createLocalImage(path);
        if (picture != nullptr && sprite != nullptr) {
            sprite->setTexture(picture->getTexture());
        }
        return sprite;
    }
    if (sprite == nullptr) {
        return nullptr;
    }
    s_download(url, Vesk_NetImage_Info::create(path, sprite, nullptr));
    return sprite;
}

eng::Sprite* Vesk_Mgr_NetImage::createNetImage(const std::string& url, const std::string& fileName,
                                               const std::string& placeholder) {
    return createNetImage(url, fileName, eng::Sprite::create(placeholder));
}

void Vesk_Mgr_NetImage::upNetLayoutImage(const std::string& url, const std::string& fileName,
                                         eng::ui::ImageView* view) {
    if (fileName.empty() || view == nullptr) {
        return;
    }
    const std::string path = cachePath(fileName);
    if (Vesk_IO::file_exists(path)) {
        updataUIImageView(createLocalImage(path), view);
        return;
    }
    s_download(url, Vesk_NetImage_Info::create(path, nullptr, view));
}

eng::Sprite* Vesk_Mgr_NetImage::createLocalImage(const std::string& path) {
    return Vesk_UI_Helper::createSprite(path, Vesk_UI_Helper::kSpriteFromBytes);
}

void Vesk_Mgr_NetImage::updataUIImageView(eng::Sprite* sprite, eng::ui::ImageView* view) {
    if (sprite == nullptr || view == nullptr) {
        return;
    }
    sprite->setAnchorPoint(view->getAnchorPoint());
    sprite->setPosition(view->getPosition());
    // A view 100 wide and a picture 400 wide give a scale of 0.25. A picture without width keeps
    // its scale, which avoids a division by zero.
    const float width = sprite->getContentSize().width;
    if (width > 0.0f) {
        sprite->setScale(view->getContentSize().width / width);
    }
    // The cast also gives null for a view that has no parent, so such a view is left alone too.
    auto* layout = dynamic_cast<eng::ui::Layout*>(view->getParent());
    if (layout == nullptr) {
        return;
    }
    // The z-order is read before the view is removed, and the view is not touched afterwards,
    // since the layout's hold on it may have been the last.
    layout->addChild(sprite, view->getLocalZOrder());
    view->removeFromParent();
    layout->requestDoLayout();
}
