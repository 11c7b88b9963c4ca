#pragma once
// Sprite frames for the UI tests, cut from the fixture sheet img/sheet.png
// and registered under the names the fixture layouts use. The fixture's
// tear-down drops the caches again before its leak check.

#include <memory>
#include <string>

#include "object/Rect.h"
#include "render/BMFontConfiguration.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "UIFixture.h"

namespace eng {
namespace ui {

class UIArt {
public:
    UIArt() {
        Texture2D* sheet = TextureCache::getInstance()->addImage(fixture("img/sheet.png"));
        const struct {
            const char* name;
            Rect rect;
        } frames[] = {
            {"btn_ok.png", Rect(0, 0, 100, 50)},
            {"btn_ok_down.png", Rect(0, 50, 100, 50)},
            {"btn_ok_off.png", Rect(100, 0, 100, 50)},
            {"icon_loding3.png", Rect(0, 100, 200, 20)},
        };
        for (const auto& f : frames) {
            SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(sheet, f.rect), f.name);
        }
    }
    UIArt(const UIArt&) = delete;
    UIArt& operator=(const UIArt&) = delete;

    static std::string fixture(const std::string& name) { return std::string(ORBIS_TEST_FIXTURES) + "/" + name; }
};

// The UI fixture with the test art loaded.
class UIArtFixture : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        m_art = std::make_unique<UIArt>();
    }

private:
    std::unique_ptr<UIArt> m_art;
};

}  // namespace ui
}  // namespace eng
