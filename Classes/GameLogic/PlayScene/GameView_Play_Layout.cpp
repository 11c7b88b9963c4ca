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
#include "UI/PopupFrame.h"
#include "Vesk/Vesk_UI_Helper.h"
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
// A landscape pet figure keeps this far from the right edge.
constexpr float kPetEdgeMargin = 4.0f;
// The board frame's art surrounds a board of this many cells a side.
constexpr float kFrameCells = 9.0f;
// The outline's outer corners reach this far past the board (half their
// picture, in board units); they may pass the screen's edge by no more
// than this (a rounding's worth).
constexpr float kOutlineReach = 8.0f;
constexpr float kOutlineOverhang = 0.5f;
// On a wide screen the booster and pet column (and, on a dream board, the
// room left of the board) is this wide; the dream strip takes at most this
// share of the height.
constexpr float kWideColumn = 128.0f;
constexpr float kWideDreamBarShare = 0.3f;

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
    // The frame is drawn around a board of nine cells a side: a smaller
    // board takes it at the scale that gives it the board's size on the
    // screen, so that it keeps to the board instead of growing past it.
    const auto frameScale = [&board](float boardScale) {
        return boardScale * std::max(board.width, board.height) / (kFrameCells * static_cast<float>(kCellSize));
    };
    // The outline's corners reach past the board's edge; a board scaled up
    // (a small one) keeps them on the screen as well.
    const auto onScreen = [&board, w, h](float boardScale) {
        return std::min({boardScale, (w + 2 * kOutlineOverhang) / (board.width + 2 * kOutlineReach),
                         (h + 2 * kOutlineOverhang) / (board.height + 2 * kOutlineReach)});
    };
    if (!portrait && m_bDream) {
        // The dream bar is a strip across the top in both orientations: on
        // a wide screen the board lies below it, between the side columns.
        const float top = m_pTopBox != nullptr ? m_pTopBox->getContentSize().height * m_pTopBox->getScaleY() : 0.0f;
        const float s = onScreen(
            std::min((w - 2 * kWideColumn - 2 * kBoardGap) / board.width, (h - top - 2 * kBoardMargin) / board.height));
        const eng::Vec2 at(w / 2 + kWideBoardShift, (h - top) / 2);
        m_pChessboard->setScale(s);
        m_pChessboard->setPosition(at);
        m_pGlassPanel->hideTopLace(false);
        m_pGlassPanel->setScale(frameScale(s));
        m_pGlassPanel->setRotation(-90.0f);
        m_pGlassPanel->setPosition(at);
        m_pGlassPanel->setContentSize(eng::Size(h / frameScale(s) + 2, m_pGlassPanel->getContentSize().height));
    } else if (portrait) {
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
        const float s = onScreen(std::min((w - 2 * kBoardMargin) / board.width, free / (board.height + kFrameRim)));
        const float y = barY - barHeight * barScaleY - board.height * s / 2 - kBoardGap;
        m_pChessboard->setScale(s);
        m_pChessboard->setPosition(eng::Vec2(w / 2, y));
        m_pGlassPanel->hideTopLace(true);
        m_pGlassPanel->setScale(frameScale(s));
        m_pGlassPanel->setPosition(eng::Vec2(w / 2, y));
        m_pGlassPanel->setRotation(0.0f);
        m_pGlassPanel->setContentSize(eng::Size(w / frameScale(s) + 2, m_pGlassPanel->getContentSize().height));
    } else {
        const float barWidth = m_pTopBox != nullptr ? m_pTopBox->getContentSize().width * m_pTopBox->getScaleX() : 0.0f;
        const float free = w - 2 * barWidth;
        const float s = onScreen(std::min((free - 2 * kBoardGap) / board.width, (h - 2 * kBoardMargin) / board.height));
        const float x = w / 2 + kWideBoardShift;
        m_pChessboard->setScale(s);
        m_pChessboard->setPosition(eng::Vec2(x, h / 2));
        m_pGlassPanel->hideTopLace(false);
        m_pGlassPanel->setScale(frameScale(s));
        m_pGlassPanel->setRotation(-90.0f);
        m_pGlassPanel->setPosition(eng::Vec2(x, h / 2));
        m_pGlassPanel->setContentSize(eng::Size(h / frameScale(s) + 2, m_pGlassPanel->getContentSize().height));
    }
    updateItemPointForChessboard();
}

void GameView_Play::widget_bar_changeSize(float width, float height) {
    const bool portrait = width < height;
    if (m_pTopBox != nullptr) {
        m_pTopBox->setVisible(!m_bUIBusy || m_bDream);
        m_pTopBox->screenChangeSize(width, height);
        if (!portrait && m_bDream) {
            // The dream strip hangs from the top middle between the side
            // columns, no taller than its share of a wide screen.
            const eng::Size bar = m_pTopBox->getContentSize();
            if (bar.width > 0 && bar.height > 0) {
                m_pTopBox->setScale(
                    std::min({1.0f, (width - 2 * kWideColumn) / bar.width, kWideDreamBarShare * height / bar.height}));
            }
            m_pTopBox->setPosition(eng::Vec2(width / 2, height));
        } else {
            m_pTopBox->setPosition(portrait ? eng::Vec2(width / 2, height) : eng::Vec2(0.0f, 0.0f));
        }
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
        // Hung at 94 % of the height, but below the pause strip, which a
        // low screen brings further down than that.
        const float barWidth = sideColumnWidth();
        m_pPropBoxs->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
        m_pPropBoxs->setPosition(
            eng::Vec2(width - barWidth / 2 + 10, std::min(0.94f * height, height - kPauseStripHeight)));
    }
}

float GameView_Play::sideColumnWidth() const {
    if (m_bDream) {
        return kWideColumn;
    }
    return m_pTopBox != nullptr ? m_pTopBox->getContentSize().width : 0.0f;
}

void GameView_Play::widget_petBoxs_changeSize(float width, float height) {
    const float barWidth = sideColumnWidth();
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
            // The right column, as wide as the top bar; a figure that draws
            // wider than the column keeps inside the right edge.
            const float g = (height - 3 * size.height - 20) / 3;
            pet->setPosition(eng::Vec2(width - barWidth / 2 + 10, slot * (size.height + g)));
            const eng::Rect drawn = Vesk_UI_Helper::getWorldToNodeBox(m_pContentNode, PopupFrame::drawnWorldBox(pet));
            if (drawn.size.width > 0 && drawn.getMaxX() > width - kPetEdgeMargin) {
                pet->setPositionX(pet->getPositionX() - (drawn.getMaxX() - width + kPetEdgeMargin));
            }
        }
    }
}
