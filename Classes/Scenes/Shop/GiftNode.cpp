/*
 * Builds a gift-pack row and handles its purchase, and also supplies the title, reward and
 * award-text helpers that the single-pack offer shares. create runs init, which loads the layout,
 * fills it and attaches the buy button. A tap goes to buy, which spends through GameData and
 * reports the result through m_pCallback, so the owner sets that callback after create.
 */
#include "Scenes/Shop/GiftNode.h"

#include <algorithm>
#include <new>

#include "GameData/GameData.h"
#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Scenes/Shop/ShopPopup.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Text.h"

namespace {

constexpr const char* kSection = "gift";
const eng::Color4B kWhite(255, 255, 255, 255);

// The shorter list decides: three types with two counts give two pairs, so both lists can be
// indexed up to this number.
size_t wholePairs(const std::vector<int>& types, const std::vector<int>& counts) {
    return std::min(types.size(), counts.size());
}

void setWhiteText(eng::ui::Text* label, const std::string& text, int style) {
    if (label != nullptr) {
        label->setString(text);
        ShopPopup::styleLabel(label, style, 0);
        label->setTextColor(kWhite);
    }
}

}  // namespace

GiftNode* GiftNode::create(int giftId, const std::vector<int>& awardTypes, const std::vector<int>& awardCounts,
                           int oldPrice, int newPrice) {
    // The row is handed out autoreleased, so the caller must add it to a parent or retain it. A
    // failed init deletes it at once, and deleting null does nothing.
    auto* row = new (std::nothrow) GiftNode();
    if (row != nullptr && row->init(giftId, awardTypes, awardCounts, oldPrice, newPrice)) {
        row->autorelease();
        return row;
    }
    delete row;
    return nullptr;
}

bool GiftNode::init(int giftId, const std::vector<int>& awardTypes, const std::vector<int>& awardCounts, int oldPrice,
                    int newPrice) {
    if (!eng::ui::Widget::init()) {
        return false;
    }
    setContentSize(eng::Size(kWidth, kHeight));
    m_nGiftId = giftId;
    ViewLayout layout(kLayoutFile);
    // Without a layout the row still counts as created: an empty box of the full size, with no
    // button to buy from.
    if (layout.getRoot() == nullptr) {
        return true;
    }
    // Once added, the widgets belong to this row and outlive the local ViewLayout. The tap handler
    // therefore captures the row and the pairs, not the layout.
    addChild(layout.getRoot());
    layout.getRoot()->setPosition(eng::Vec2::ZERO);
    showTitle(layout, giftId, true);
    setWhiteText(layout.find<eng::ui::Text>("OldValueLabel"), std::to_string(oldPrice), TEXT_TYEP_BOLD_SHADOW);
    if (auto* price = layout.find<eng::ui::Text>("NewValueLabel")) {
        price->setString(std::to_string(newPrice));
        ShopPopup::styleLabel(price, TEXT_TYEP_BOLD, 0);
    }
    PopupFrame::setText(layout.find<eng::ui::Text>("BuyLabel"),
                        GameHelper::getLanguageString(kSection, "buy_button", ""), TEXT_TYEP_WHITE_SHADOW);
    // The handler keeps its own copies of the pairs as they were passed in.
    TapHandler::attach(layout.find<eng::ui::Button>("BuyButton"),
                       [this, awardTypes, awardCounts] { buy(awardTypes, awardCounts); });
    showAwards(layout, awardTypes, awardCounts);
    return true;
}

void GiftNode::showTitle(const ViewLayout& layout, int giftId, bool fitted) {
    // The id is part of both names: pack 3 uses "icon_caidai3.png" and the text key "title_3".
    if (auto* icon = layout.find<eng::ui::ImageView>("TitleIcon")) {
        icon->loadTexture("icon_caidai" + std::to_string(giftId) + ".png", eng::ui::TextureResType::PLIST);
    }
    auto* title = layout.find<eng::ui::Text>("TitleLabel");
    setWhiteText(title, GameHelper::getLanguageString(kSection, "title_" + std::to_string(giftId), ""),
                 TEXT_TYEP_BOLD_SHADOW);
    // Fitting comes last because it needs the final text and style.
    if (fitted && title != nullptr) {
        GameHelper::updateTextLabelSize(title, eng::Size::ZERO, true);
    }
}

void GiftNode::showAwards(const ViewLayout& layout, const std::vector<int>& awardTypes,
                          const std::vector<int>& awardCounts) {
    // Five types with six counts make five whole pairs, cut to the four slots; two of each make
    // two.
    const size_t pairs = std::min(wholePairs(awardTypes, awardCounts), static_cast<size_t>(kShownAwards));
    for (int n = 1; n <= kShownAwards; ++n) {
        auto* label = layout.find<eng::ui::Text>("GoodsNumLabel_" + std::to_string(n));
        ShopPopup::styleLabel(label, TEXT_TYEP_BOLD, 0);
        auto* icon = layout.find<eng::ui::ImageView>("GoodsIcon_" + std::to_string(n));
        const size_t i = static_cast<size_t>(n - 1);
        // The loop goes on rather than stopping, so the count labels of the unused slots are
        // styled too. Widget names count from 1, the lists from 0.
        if (i >= pairs) {
            continue;
        }
        if (label != nullptr) {
            label->setString("\u00d7" + std::to_string(awardCounts[i]));
        }
        if (icon != nullptr) {
            icon->loadTexture(GameHelper::getAwardIconName(awardTypes[i]), eng::ui::TextureResType::PLIST);
            const eng::Size& size = icon->getContentSize();
            if (size.width > 0 && size.height > 0) {
                // The smaller ratio keeps both sides within 75: a 150 by 100 picture gets min(0.5,
                // 0.75) = 0.5. The size is read after the texture is loaded, since it depends on
                // the picture.
                icon->setScale(std::min(kAwardIconSide / size.width, kAwardIconSide / size.height));
            }
        }
    }
}

std::string GiftNode::awardText(const std::vector<int>& awardTypes, const std::vector<int>& awardCounts) {
    std::string text;
    for (size_t i = 0; i < wholePairs(awardTypes, awardCounts); ++i) {
        // Only later pairs get a leading separator: types 4, 8 with counts 3, 5 add "4|3" and then
        // "|8|5". No pairs give an empty text.
        text += (i == 0 ? "" : "|") + std::to_string(awardTypes[i]) + "|" + std::to_string(awardCounts[i]);
    }
    return text;
}

void GiftNode::buy(const std::vector<int>& awardTypes, const std::vector<int>& awardCounts) {
    GameData* state = GameData::getInstance();
    // A failed purchase leaves the stored award text untouched and reports false.
    if (!state->buyGift(m_nGiftId)) {
        if (m_pCallback) {
            m_pCallback(this, false);
        }
        return;
    }
    // Stored before the callback, because the owner opens the award view from there and that view
    // reads the text as it is created.
    state->setAwardInfo(awardText(awardTypes, awardCounts));
    if (m_pCallback) {
        m_pCallback(this, true);
    }
}
