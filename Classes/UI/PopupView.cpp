/*
 * Builds a popup from the settings in m_rule, places its panel whenever the size changes, and
 * removes it after an animation. init() loads the layout, adds the dim layer, lets the building
 * hooks fill in the parts, then sizes the popup and starts the entrance. Each size change runs
 * placePanel() and then fitContent(), which corrects the result of the first. Closing passes
 * through one claim, and from then on the placement code leaves the panel's running actions alone.
 */
#include "UI/PopupView.h"

#include <optional>
#include <utility>

#include "UI/GameHelper.h"
#include "UI/GameUtils.h"
#include "UI/PopupFrame.h"
#include "UI/Shader.h"
#include "UI/UpMenuLayer.h"
#include "UI/ViewLayout.h"
#include "core/Director.h"
#include "core/CallFuncN.h"
#include "core/Sequence.h"
#include "object/RefPtr.h"
#include "ui/Layout.h"
#include "ui/Widget.h"

PopupView::~PopupView() { PopupFrame::dropContent(m_pPanel); }

bool PopupView::init() {
    if (!Abs_Vesk_UI_View::init()) {
        return false;
    }
    std::optional<ViewLayout> layout;
    eng::ui::Widget* root = nullptr;
    if (m_rule.layoutFile != nullptr) {
        layout.emplace(m_rule.layoutFile);
        root = layout->getRoot();
        if (root != nullptr) {
            m_pContentLayer = PopupFrame::findContent(*layout);
            m_pPanel = m_pContentLayer;
        }
    }
    // Checked before the dim layer or other parts are added, so a popup lacking a required layout
    // part fails early.
    if ((m_rule.treeRequired && root == nullptr) || (m_rule.contentRequired && m_pContentLayer == nullptr)) {
        return false;
    }
    if (m_rule.dimAlpha != kNoDim) {
        m_pShader = PopupFrame::addDim(this, m_rule.dimZOrder, m_rule.dimAlpha);
    }
    buildParts();
    if (root != nullptr) {
        if (!m_rule.panelLeavesTree) {
            addChild(root, m_rule.treeZOrder);
        }
        // The hook runs while the panel still sits in the loaded tree. When the panel leaves that
        // tree, only the panel is moved into the popup afterwards, and the root is never added.
        if (!buildContent(*layout)) {
            return false;
        }
        if (m_rule.panelLeavesTree) {
            GameUtils::reparent(m_pContentLayer, this, m_rule.treeZOrder);
        }
    }
    finishBuild();
    // Sizing must come before the entrance: placing the panel stops its running actions and would
    // cut the animation off.
    applyOwnSize();
    playEntrance();
    return true;
}

bool PopupView::buildContent(const ViewLayout& /*layout*/) { return true; }

float PopupView::playEntrance() { return GameHelper::doEnterAnimation(m_rule.enterVertically, m_pPanel, this); }

void PopupView::applyOwnSize() {
    const eng::Size size = getContentSize();
    changeSize(size.width, size.height, size.width > size.height, 1.0f);
}

void PopupView::changeSize(float width, float height, bool landscape, float scale) {
    Abs_Vesk_UI_View::changeSize(width, height, landscape, scale);
    placePanel(width, height);
    fitContent(width, height);
}

void PopupView::placePanel(float width, float height) {
    // A closing popup keeps its remove animation: it carries the removal.
    PopupFrame::centre(this, m_pPanel, m_pShader, width, height, isClosing());
    if (m_pPanel == nullptr) {
        return;
    }
    const eng::Size area =
        m_rule.tallByVisibleArea ? eng::Director::getInstance()->getVisibleSize() : eng::Size(width, height);
    // The test is strict, so a square area counts as wide. The area may be the screen's visible
    // size instead of the popup's own.
    const bool tall = area.width < area.height;
    const float raise = tall ? m_rule.tallRaise : m_rule.wideRaise;
    if (raise != 0.0f) {
        // centre() has just reset the position, so the raise does not add up over repeated size
        // changes.
        m_pPanel->setPositionY(m_pPanel->getPositionY() + raise);
    }
    if (m_rule.wideHeightShare <= 0.0) {
        // At its design size on every screen (fitContent scales it down
        // where it does not fit); a closing one keeps its scale.
        if (!isClosing()) {
            m_pPanel->setScale(1.0f);
        }
    } else if (tall) {
        m_pPanel->setScale(1.0f);
    } else if (height > 0.0f) {
        scaleToShare(m_pPanel->getContentSize().height, height);
    }
}

void PopupView::scaleToShare(float panel, float height) {
    // The cases compute the same scale but differ in the order and precision of the arithmetic, so
    // results can differ in the last digits, and so can the choice right at the limit. With a
    // share of 0.9, a panel of 800 in a height of 640 has the ratio 1.25 and gets the scale 0.72,
    // or 576 high. A panel within the share keeps its present scale.
    switch (m_rule.shareSum) {
    case ShareSum::kHeightFirst: {
        const auto share = static_cast<float>(m_rule.wideHeightShare);
        if (panel / height > share) {
            m_pPanel->setScale(height / panel * share);
        }
        break;
    }
    case ShareSum::kShareFirst: {
        const auto share = static_cast<float>(m_rule.wideHeightShare);
        if (panel > share * height) {
            m_pPanel->setScale(share * height / panel);
        }
        break;
    }
    case ShareSum::kFloatRatioDouble: {
        if (panel / height > m_rule.wideHeightShare) {
            m_pPanel->setScale(static_cast<float>(height / panel * m_rule.wideHeightShare));
        }
        break;
    }
    case ShareSum::kDouble: {
        const double tall = panel;
        if (tall / height > m_rule.wideHeightShare) {
            m_pPanel->setScale(static_cast<float>(m_rule.wideHeightShare * height / tall));
        }
        break;
    }
    }
}

void PopupView::fitContent(float width, float height) { PopupFrame::fit(this, m_pPanel, width, height, isClosing()); }

bool PopupView::closeAnimated(std::function<void()> first, std::function<void()> afterRemoval) {
    return closeInDirection(m_rule.enterVertically, std::move(first), std::move(afterRemoval));
}

bool PopupView::closeInDirection(bool vertical, std::function<void()> first, std::function<void()> afterRemoval) {
    // When the claim fails, neither callback runs, so callers must check the result before
    // counting on them.
    if (!m_closing.claim()) {
        return false;
    }
    onClosing();
    eng::CallFuncN* firstStep = eng::CallFuncN::create([first = std::move(first)](eng::Node* /*node*/) {
        if (first) {
            first();
        }
    });
    eng::CallFuncN* lastStep = eng::CallFuncN::create([this, after = std::move(afterRemoval)](eng::Node* /*node*/) {
        // The parent may hold the last reference: the popup lives to the
        // end of this step.
        const eng::RefPtr<PopupView> keep(this);
        removeFromParent();
        if (after) {
            after();
        }
    });
    // With no panel to animate, the popup runs both steps on itself, so the callbacks and the
    // removal still take place in the same order.
    if (m_pPanel == nullptr) {
        runAction(eng::Sequence::create(firstStep, lastStep, nullptr));
        return true;
    }
    GameHelper::doRemoveAnimation(vertical, m_pPanel, this, firstStep, lastStep);
    return true;
}

void PopupView::fitBelowTopBar(UpMenuLayer* bar, float width, float height, bool stopActions) {
    if (bar != nullptr) {
        if (stopActions) {
            bar->stopAllActions();
        }
        // The width is fitted before the size is read, as the position below depends on it.
        bar->fitWidth(width);
        const eng::Size& size = bar->getContentSize();
        const bool byCentre = !bar->isIgnoreAnchorPointForPosition() && bar->getAnchorPoint().x == 0.5f;
        // In a view 640 wide, a bar placed by its centre gets x = 320, while a bar 600 wide placed
        // by its left edge gets (640 - 600) / 2 = 20. The bar must be in place before fitBelow()
        // reads its bottom edge.
        bar->setPosition(byCentre ? width / 2.0f : (width - size.width) / 2.0f, height - size.height);
    }
    PopupFrame::fitBelow(this, m_pPanel, bar, width, height, isClosing());
}
