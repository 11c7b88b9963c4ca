#include "Scenes/Shop/ShopPopup.h"

#include <utility>

#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/Shader.h"
#include "UI/ViewLayout.h"
#include "core/CallFuncN.h"
#include "core/Sequence.h"
#include "ui/Layout.h"
#include "ui/Text.h"
#include "ui/Widget.h"

ShopPopup::~ShopPopup() { PopupFrame::dropContent(m_pContentLayer); }

void ShopPopup::styleLabel(eng::ui::Text* label, int style, int fontSize) {
    if (label == nullptr) {
        return;
    }
    GameHelper::updateTextLabelWithType(label, style);
    if (fontSize > 0) {
        label->setFontSize(fontSize);
    }
}

void ShopPopup::buildFrame(const ViewLayout& layout, uint8_t dimAlpha, int dimZOrder, int treeZOrder) {
    addDimLayer(dimAlpha, dimZOrder);
    addTree(layout, treeZOrder);
}

void ShopPopup::addDimLayer(uint8_t dimAlpha, int dimZOrder) {
    m_pShader = PopupFrame::addDim(this, dimZOrder, dimAlpha);
}

void ShopPopup::addTree(const ViewLayout& layout, int treeZOrder) {
    if (eng::ui::Widget* root = layout.getRoot()) {
        addChild(root, treeZOrder);
        m_pContentLayer = PopupFrame::findContent(layout);
    }
}

void ShopPopup::layoutFrame(float width, float height, bool tall, float offsetY) {
    Abs_Vesk_UI_View::changeSize(width, height, !tall, 1.0f);
    // A closing popup keeps its exit animation: it carries the removal.
    PopupFrame::layout(this, m_pContentLayer, m_pShader, width, height, tall, offsetY, m_bClosing);
}

void ShopPopup::close(std::function<void()> first, std::function<void()> last) {
    if (m_bClosing) {
        return;
    }
    m_bClosing = true;
    eng::CallFuncN* firstStep = eng::CallFuncN::create([first = std::move(first)](eng::Node* /*node*/) {
        if (first) {
            first();
        }
    });
    eng::CallFuncN* lastStep = eng::CallFuncN::create([this, last = std::move(last)](eng::Node* /*node*/) {
        if (last) {
            last();
        }
        removeFromParent();
    });
    if (m_pContentLayer == nullptr) {
        // Nothing to animate: the same order, on the next frame.
        runAction(eng::Sequence::create(firstStep, lastStep, nullptr));
        return;
    }
    GameHelper::doRemoveAnimation(false, m_pContentLayer, this, firstStep, lastStep);
}
