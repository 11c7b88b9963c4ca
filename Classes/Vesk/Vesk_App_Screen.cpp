// Screen adaptation: the square design resolution shows the configured
// design size across the long side of the screen.

#include <algorithm>

#include "Vesk/Abs_Vesk_GameModel.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/Scene.h"

// A null scene falls back to the running one, and with neither the call changes nothing. Steps
// then run in a fixed order: the view's frame and design resolution, the scene's offset, the
// layer's scale, the shared view values, and last the managers and layer that lay themselves out
// for the new size.
void Vesk_App::onChangeScreenSize(int width, int height, bool landscape, eng::Scene* scene) {
    auto* director = eng::Director::getInstance();
    if (scene == nullptr) {
        scene = director->getRunningScene();
    }
    if (scene == nullptr) {
        return;
    }
    const int w = width;
    const int h = height;
    ENG_LOG("XXXXX--onChangeScreenSize: w: %d h : %d ", w, h);

    auto* view = director->getOpenGLView();
    if (view != nullptr) {
        const eng::Size frame = view->getFrameSize();
        const float longSide = std::max(frame.width, frame.height);
        const float shortSide = std::min(frame.width, frame.height);
        // Orientation comes from w and h, the lengths from the view: a 1920x1080 frame turns into
        // 1080x1920 when w is 1080 and h is 1920.
        if (h < w) {
            view->setFrameSize(longSide, shortSide);
        } else {
            view->setFrameSize(shortSide, longSide);
        }
        const eng::Size resized = view->getFrameSize();
        ENG_LOG("XXXXX--FrameSize: w: %f h : %f ", static_cast<double>(resized.width),
                static_cast<double>(resized.height));
        view->setDesignResolutionSize(g_fMaxDesignedDimension, g_fMaxDesignedDimension,
                                      eng::ResolutionPolicy::NO_BORDER);
    }

    // A design size of 0 (a model set up by hand) would divide by zero.
    uint16_t designWidth = Abs_Vesk_GameModel::kDefaultDesignWidth;
    uint16_t designHeight = Abs_Vesk_GameModel::kDefaultDesignHeight;
    // Each side falls back on its own, so a model with just a width keeps it and takes the default
    // height.
    if (m_pModel != nullptr) {
        if (m_pModel->m_nDesignWidth != 0) {
            designWidth = m_pModel->m_nDesignWidth;
        }
        if (m_pModel->m_nDesignHeight != 0) {
            designHeight = m_pModel->m_nDesignHeight;
        }
    }

    const float G = g_fMaxDesignedDimension;
    const auto fw = static_cast<float>(w);
    const auto fh = static_cast<float>(h);
    float scale = 1.0f;
    int visibleWidth = 0;
    int visibleHeight = 0;
    if (h < w) {
        // Centres the band the short side shows. Were G 1000 on a 2000x1000 screen, the band would
        // be 500 high and the scene would move up by 250.
        Abs_Vesk_UI_View::m_ptVScenePoint = eng::Vec2(0.0f, (G - (G / fw) * fh) / 2.0f);
        scene->setPosition(Abs_Vesk_UI_View::m_ptVScenePoint);
        scale = G / static_cast<float>(designWidth);
        if (m_pGameLayer != nullptr) {
            m_pGameLayer->setScale(scale);
        }
        // Multiplying before dividing matters in whole numbers: 1080 * 960 / 1920 is 540, while
        // 1080 / 1920 first would give 0.
        visibleHeight = (h * static_cast<int>(designWidth)) / w;
        visibleWidth = designWidth;
    } else {
        // Portrait and square screens; h is above 0 here unless w is too.
        Abs_Vesk_UI_View::m_ptVScenePoint = h > 0 ? eng::Vec2((G - (G / fh) * fw) / 2.0f, 0.0f) : eng::Vec2(0.0f, 0.0f);
        scene->setPosition(Abs_Vesk_UI_View::m_ptVScenePoint);
        // Here the design height spans the long side, so the scale and the visible width derive
        // from it.
        scale = G / static_cast<float>(designHeight);
        if (m_pGameLayer != nullptr) {
            m_pGameLayer->setScale(scale);
        }
        visibleWidth = h > 0 ? (w * static_cast<int>(designHeight)) / h : 0;
        visibleHeight = designHeight;
    }

    // Stored before autoChangeSize and changeSize run, so a view laid out from those calls can
    // read the new values.
    Abs_Vesk_UI_View::m_csVisibleArea = eng::Size(static_cast<float>(visibleWidth), static_cast<float>(visibleHeight));
    Abs_Vesk_UI_View::m_fAutoScale = scale;
    Vesk_Mgr_DynamicView::autoChangeSize(static_cast<float>(visibleWidth), static_cast<float>(visibleHeight), landscape,
                                         scale);
    ENG_LOG("XXXXX--autoChangeSize: w: %d h : %d scale:%f", visibleWidth, visibleHeight, static_cast<double>(scale));
    if (m_pGameLayer != nullptr) {
        m_pGameLayer->changeSize(visibleWidth, visibleHeight);
    }
}
