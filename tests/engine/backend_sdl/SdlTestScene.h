#pragma once
// An offscreen SDL view as the director's view (one point per pixel), a
// running scene, textures made from pixel functions, and pixel reads with
// a tolerance for the renderer's rounding.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "backend_sdl/SdlView.h"
#include "base/MainThreadQueue.h"
#include "core/Director.h"
#include "object/PoolManager.h"
#include "object/Ref.h"
#include "core/Scene.h"
#include "render/ArmatureDataManager.h"
#include "render/BMFontConfiguration.h"
#include "render/Image.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "support/SceneTestSupport.h"

namespace eng::test {

// Channel difference a pixel comparison allows (the software renderer's
// blend and filtering round by a few levels).
constexpr int kTolerance = 3;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

inline bool near(const Rgb& a, const Rgb& b, int tolerance = kTolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class SdlSceneTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    void SetUp() override {
        orbis::test::SceneTestSupport::beginTest();
        m_baseline = Ref::liveObjectCount();
        director = Director::getInstance();
        view = SdlView::createOffscreen("test", kWidth, kHeight);
        ASSERT_NE(view, nullptr);
        director->setOpenGLView(view);
        scene = Scene::create();
        director->runWithScene(scene);
        PoolManager::getInstance()->drain();
    }

    void TearDown() override {
        orbis::test::SceneTestSupport::endTest();
        EXPECT_EQ(Ref::liveObjectCount(), m_baseline) << "engine objects leaked";
    }

    // A texture in the cache under key, its pixels from f(x, y) (y down).
    static Texture2D* makeTexture(const std::string& key, int w, int h,
                                  const std::function<uint32_t(int x, int y)>& rgbaAt) {
        std::vector<uint8_t> px;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint32_t c = rgbaAt(x, y);
                px.insert(px.end(), {static_cast<uint8_t>(c >> 24), static_cast<uint8_t>(c >> 16),
                                     static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)});
            }
        }
        Image* image = new Image();
        EXPECT_TRUE(image->initWithRawData(px.data(), px.size(), w, h));
        Texture2D* texture = TextureCache::getInstance()->addImage(image, key);
        image->release();
        return texture;
    }

    // A frame showing the whole texture, under the texture's key.
    static void addFrame(const std::string& name, Texture2D* texture) {
        SpriteFrameCache::getInstance()->addSpriteFrame(
            SpriteFrame::create(texture, Rect(Vec2::ZERO, texture->getContentSize())), name);
    }

    // Steps one frame and reads it.
    void render() {
        director->step(1.0f / 60.0f);
        int w = 0, h = 0;
        ASSERT_TRUE(view->readPixels(&w, &h, &m_pixels));
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
    }

    // The pixel whose lower-left corner is the design point (x, y).
    Rgb at(int x, int y) const {
        const size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + static_cast<size_t>(x)) * 4;
        return Rgb{m_pixels[i], m_pixels[i + 1], m_pixels[i + 2]};
    }

    Director* director = nullptr;
    SdlView* view = nullptr;
    Scene* scene = nullptr;
    std::vector<uint8_t> m_pixels;

private:
    int64_t m_baseline = 0;
};

}  // namespace eng::test
