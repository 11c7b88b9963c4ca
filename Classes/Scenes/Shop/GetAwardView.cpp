/*
 * Turns a stored award text into a list of icon-and-amount rows. The constructor splits the text
 * into numbers, buildContent binds the list widget and the buttons, and finishBuild joins the two
 * by filling the list, so it depends on both having run. Each way of leaving ends in doQuitEvent,
 * which plays the exit with no extra steps.
 */
#include "Scenes/Shop/GetAwardView.h"

#include <algorithm>

#include "GameData/GameData.h"
#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/ListView.h"
#include "ui/Text.h"
#include "ui/Widget.h"

namespace {

constexpr uint8_t kDimAlpha = 180;
constexpr int kTreeZOrder = 1;
constexpr const char* kDefaultIcon = "icon_jinbi_1.png";
constexpr float kAmountFontSize = 30.0f;

}  // namespace

GetAwardView::GetAwardView(const std::string& /*parameter*/)
    : ShopPopup(shopRule(kLayoutFile, kDimAlpha, 0, kTreeZOrder).raise(0.0f, kWideOffsetY)) {
    // The list is flat, type before amount: "4|3|8|5" becomes 4, 3, 8, 5, shown as type 4 ×3 and
    // type 8 ×5. The text is read here, so it must be stored before the view is created.
    Vesk_Helper::string_splitInt(GameData::getInstance()->getAwardInfo(), m_vAwardList, "|");
}

bool GetAwardView::buildContent(const ViewLayout& layout) {
    PopupFrame::setText(layout.find<eng::ui::Text>("TitleLabel"),
                        GameHelper::getLanguageString("reward_box", "title", ""), TEXT_TYEP_BOLD_LANGUAGE);
    PopupFrame::setText(layout.find<eng::ui::Text>("OkLabel"), GameHelper::getLanguageString("common", "ok_button", ""),
                        TEXT_TYEP_WHITE_SHADOW);
    m_pAwardList = layout.find<eng::ui::ListView>("AwardList");
    for (const char* name : {"CloseButton", "OkButton"}) {
        TapHandler::attach(layout.find<eng::ui::Button>(name), [this] { doQuitEvent(); });
    }
    return true;
}

void GetAwardView::finishBuild() { initAwardList(); }

void GetAwardView::initAwardList() {
    // Without the list widget the popup still opens, with its title and buttons but no rows.
    if (m_pAwardList == nullptr) {
        return;
    }
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    // Whole pairs only: an unpaired last number has no amount.
    for (size_t i = 0; i + 1 < m_vAwardList.size(); i += 2) {
        eng::ui::Widget* row = eng::ui::Widget::create();
        row->setContentSize(eng::Size(kRowWidth, kRowHeight));

        // The default frame gives a sprite to start from, and the type's own frame replaces it
        // below. If even the default is missing, the row still shows its amount.
        eng::Sprite* icon = eng::Sprite::createWithSpriteFrameName(kDefaultIcon);
        if (icon != nullptr) {
            icon->setPosition(kRowWidth / 2.0f - 50.0f, kRowHeight / 2.0f);
            row->addChild(icon);
            // A type without a picture keeps the gold icon.
            eng::SpriteFrame* frame = frames->getSpriteFrameByName(GameHelper::getAwardIconName(m_vAwardList[i]));
            if (frame != nullptr) {
                icon->setSpriteFrame(frame);
            }
            // Measured after the frame swap, so the scale fits the picture really shown: a 150 by
            // 100 frame gets 75 / 150 = 0.5 and appears as 75 by 50. An empty size is skipped
            // because it would divide by zero.
            const eng::Size& side = icon->getContentSize();
            const float longer = std::max(side.width, side.height);
            if (longer > 0.0f) {
                icon->setScale(kIconSide / longer);
            }
        }

        eng::Label* amount =
            eng::Label::createWithSystemFont("\u00d7" + std::to_string(m_vAwardList[i + 1]), "", kAmountFontSize,
                                             eng::Size::ZERO, eng::TextHAlignment::LEFT, eng::TextVAlignment::TOP);
        if (amount != nullptr) {
            GameHelper::updateTextLabelWithType(amount, TEXT_TYEP_BOLD);
            // Anchored at the middle of its left edge, the label starts at x 300 whatever its
            // length, so the amounts line up. The icon is centred at x 200.
            amount->ignoreAnchorPointForPosition(false);
            amount->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
            amount->setPosition(kRowWidth / 2.0f + 50.0f, kRowHeight / 2.0f);
            row->addChild(amount);
        }
        m_pAwardList->pushBackCustomItem(row);
    }
}

void GetAwardView::onKeyBack() { doQuitEvent(); }

void GetAwardView::doQuitEvent() { close(nullptr, nullptr); }
