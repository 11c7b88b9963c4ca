// GameView_Play: the layout for the screen size. A portrait screen (width
// below height) stacks the top bar, the board and the booster bar; any
// other screen, a square one too, puts the top bar on the left, the board
// in the middle and the booster bar and pets on the right. Without a top
// bar the layout counts a bar of size 0.

#include <algorithm>

#include "GameLogic/PlayScene/GameView_Play.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "GameLogic/PlayScene/GameWidget_GlassPanel.h"
#include "GameLogic/PlayScene/GameWidget_PetAni.h"
#include "GameLogic/PlayScene/GameWidget_PlayTips.h"
#include "GameLogic/PlayScene/GameWidget_PropBoxs.h"
#include "GameLogic/PlayScene/GameWidget_TopBox.h"
#include "render/ParticleSystemQuad.h"
#include "render/Sprite.h"
#include "ui/Layout.h"

namespace {

// The board's frame reaches past the board by this much above and below.
constexpr float kFrameRim = 36.0f;
// The landscape board sits this far right of the centre.
constexpr float kWideBoardShift = 16.0f;
// Pet figures keep at most this gap, and a lone pet starts this far in.
constexpr float kPetGap = 50.0f;

template <class T>
void forget(T*& node) {
    if (node != nullptr) {
        node->stopAllActions();
        node->removeFromParent();
        node = nullptr;
    }
}

}  // namespace

void GameView_Play::changeSize(float width, float height, bool first, float scale) {
    Abs_Vesk_UI_View::changeSize(width, height, first, scale);
    const eng::Size size = getContentSize();
    const float w = size.width;
    const float h = size.height;
    const bool portrait = width < height;
    if (m_pContentNode != nullptr) {
        m_pContentNode->setContentSize(size);
    }

    forget(m_pFiveMovesIcon);
    forget(m_pPropTips);

    if (m_pBackground != nullptr) {
        if (portrait) {
            m_pBackground->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
            m_pBackground->setPosition(eng::Vec2(w / 2, 0.0f));
        } else {
            m_pBackground->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            m_pBackground->setPosition(eng::Vec2(w / 2, h / 2));
        }
        const eng::Size picture = m_pBackground->getContentSize();
        if (picture.width > 0 && picture.height > 0) {
            const float sx = w / picture.width;
            const float sy = h / picture.height;
            m_pBackground->setScale(sx < 1 && sy < 1 ? std::min(sx, sy) : std::max(sx, sy));
        }
    }

    if (m_pBonusStars[0] != nullptr && m_pBonusStars[1] != nullptr) {
        m_pBonusStars[0]->setPosition(eng::Vec2(w / 2, h - 20));
        m_pBonusStars[0]->setScale(w / 320);
        m_pBonusStars[1]->setPosition(eng::Vec2(w / 2, 20));
        m_pBonusStars[1]->setScaleX(w / 320);
        m_pBonusStars[1]->setScaleY(-w / 320);
    }

    if (m_pPlayTips != nullptr) {
        m_pPlayTips->setContentSize(eng::Size(width, height));
    }

    if (m_pTopBox != nullptr && m_pPropBoxs != nullptr && m_pChessboard != nullptr && m_pGlassPanel != nullptr) {
        for (eng::Node* node : {static_cast<eng::Node*>(m_pTopBox), static_cast<eng::Node*>(m_pPropBoxs),
                                static_cast<eng::Node*>(m_pChessboard), static_cast<eng::Node*>(m_pGlassPanel)}) {
            node->stopAllActionsByTag(kSlideTag);
        }
    }

    widget_bar_changeSize(w, h);
    widget_propBoxs_changeSize(w, h);
    widget_petBoxs_changeSize(w, h);

    if (m_pChessboard == nullptr || m_pGlassPanel == nullptr) {
        return;
    }
    m_pChessboard->setVisible(!m_bUIBusy);
    m_pGlassPanel->setVisible(!m_bUIBusy && !m_bDream);
    const eng::Size board = m_pChessboard->getContentSize();
    if (board.width <= 0 || board.height <= 0) {
        updateItemPointForChessboard();
        return;
    }
    if (portrait) {
        float barHeight = 0.0f;
        float barScaleY = 1.0f;
        float barY = h;
        if (m_pTopBox != nullptr) {
            const eng::Size bar = m_pTopBox->getContentSize();
            barHeight = bar.height;
            if (bar.width > 0) {
                m_pTopBox->setScale(std::min(1.0f, w / bar.width));
            }
            barScaleY = m_pTopBox->getScaleY();
            barY = m_pTopBox->getPositionY();
        }
        const float free = h - 2 * barHeight * barScaleY;
        const float s = std::min((w - 2 * kBoardMargin) / board.width, free / (board.height + kFrameRim));
        const float y = barY - barHeight * barScaleY - board.height * s / 2 - kBoardGap;
        m_pChessboard->setScale(s);
        m_pChessboard->setPosition(eng::Vec2(w / 2, y));
        m_pGlassPanel->hideTopLace(true);
        m_pGlassPanel->setScale(s);
        m_pGlassPanel->setPosition(eng::Vec2(w / 2, y));
        m_pGlassPanel->setRotation(0.0f);
        m_pGlassPanel->setContentSize(eng::Size(w / s + 2, m_pGlassPanel->getContentSize().height));
    } else {
        const float barWidth = m_pTopBox != nullptr ? m_pTopBox->getContentSize().width * m_pTopBox->getScaleX() : 0.0f;
        const float free = w - 2 * barWidth;
        const float s = std::min((free - 2 * kBoardGap) / board.width, (h - 2 * kBoardMargin) / board.height);
        const float x = w / 2 + kWideBoardShift;
        m_pChessboard->setScale(s);
        m_pChessboard->setPosition(eng::Vec2(x, h / 2));
        m_pGlassPanel->hideTopLace(false);
        m_pGlassPanel->setScale(s);
        m_pGlassPanel->setRotation(-90.0f);
        m_pGlassPanel->setPosition(eng::Vec2(x, h / 2));
        m_pGlassPanel->setContentSize(eng::Size(h / s + 2, m_pGlassPanel->getContentSize().height));
    }
    updateItemPointForChessboard();
}

void GameView_Play::widget_bar_changeSize(float width, float height) {
    const bool portrait = width < height;
    if (m_pTopBox != nullptr) {
        m_pTopBox->setVisible(!m_bUIBusy || m_bDream);
        m_pTopBox->screenChangeSize(width, height);
        m_pTopBox->setPosition(portrait ? eng::Vec2(width / 2, height) : eng::Vec2(0.0f, 0.0f));
    }
    if (m_pBarLayout != nullptr) {
        m_pBarLayout->setVisible(!m_bUIBusy);
        m_pBarLayout->setPosition(eng::Vec2(0.0f, height - kPauseStripHeight));
        m_pBarLayout->setContentSize(eng::Size(width, kPauseStripHeight));
    }
    widget_bar_steps_refresh("");
}

void GameView_Play::widget_propBoxs_changeSize(float width, float height) {
    if (m_pPropBoxs == nullptr) {
        return;
    }
    m_pPropBoxs->screenChangeSize(width, height);
    m_pPropBoxs->setVisible(!m_bUIBusy);
    if (width < height) {
        m_pPropBoxs->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
        m_pPropBoxs->setPosition(eng::Vec2(width / 2 - 5, 30));
    } else {
        const float barWidth = m_pTopBox != nullptr ? m_pTopBox->getContentSize().width : 0.0f;
        m_pPropBoxs->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
        m_pPropBoxs->setPosition(eng::Vec2(width - barWidth / 2 + 10, 0.94f * height));
    }
}

void GameView_Play::widget_petBoxs_changeSize(float width, float height) {
    const float barWidth = m_pTopBox != nullptr ? m_pTopBox->getContentSize().width : 0.0f;
    for (size_t i = 0; i < m_pPetAni.size(); ++i) {
        GameWidget_PetAni* pet = m_pPetAni[i];
        if (pet == nullptr) {
            continue;
        }
        pet->hidePetAndProgressBar(m_bUIBusy, false);
        const eng::Size size = pet->getContentSize();
        const float slot = static_cast<float>(i);
        if (width < height) {
            const float g = (width - 3 * size.width) / 4;
            float x0 = 0.0f;
            if (m_nPetCount < 2 && g < kPetGap) {
                x0 = kPetGap;
            } else {
                const float gap = std::min(g, kPetGap);
                x0 = (width - 3 * (size.width + gap) + gap) / 2;
            }
            pet->setPosition(eng::Vec2(x0 + (slot + 0.5f) * size.width, 0.0f));
        } else {
            const float g = (height - 3 * size.height - 20) / 3;
            pet->setPosition(eng::Vec2(width - barWidth / 2 + 10, slot * (size.height + g)));
        }
    }
}
