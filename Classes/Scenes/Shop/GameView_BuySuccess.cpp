/*
 * Announces a finished purchase with an icon, a title and a count. The constructor takes item and
 * count from the parameter, and buildContent fills the layout, leaving the choice of icon and
 * title to showItem. It changes no game data, so the purchase has to be booked before the popup
 * opens. Both buttons and the back key end in doQuitEvent.
 */
#include "Scenes/Shop/GameView_BuySuccess.h"

#include <vector>

#include "GameData/GameData.h"
#include "GameData/ToolConfigData.h"
#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

constexpr uint8_t kDimAlpha = 180;
constexpr int kTreeZOrder = 1;
constexpr const char* kSection = "buy_success_tips_box";

// The icon and title of the kinds that are not tools.
struct ItemLook {
    int item;
    const char* icon;
    float scale;
    const char* titleKey;
};

// Searched from the top before the tool table is asked, so an id listed here is not looked up as a
// tool. A new kind that is not a tool needs a row here to get its own icon and title.
const ItemLook kLooks[] = {
    {GameView_BuySuccess::kItemLives, "icon_xinchatu.png", 1.0f, "title_1"},
    {GameView_BuySuccess::kItemSilver, "icon_yinbi_1.png", GameView_BuySuccess::kCurrencyIconScale, "title_2"},
    {GameView_BuySuccess::kItemGold, "icon_jinbi_1.png", GameView_BuySuccess::kCurrencyIconScale, "title_7"},
    {101, "icon_djmanqi.png", 1.0f, "title_5"},
    {102, "icon_djjiabs.png", 1.0f, "title_6"},
};

}  // namespace

GameView_BuySuccess::GameView_BuySuccess(const std::string& parameter)
    : ShopPopup(shopRule(kLayoutFile, kDimAlpha, 0, kTreeZOrder).raise(0.0f, kWideOffsetY)) {
    std::vector<std::string> pieces;
    Vesk_Helper::string_split(parameter, pieces, "_");
    // "-1_5" gives item -1 and count 5. With any other number of pieces both members keep their
    // initial values.
    if (pieces.size() == 2) {
        m_nItem = Vesk_Helper::string_atoi(pieces[0], 0);
        m_nCount = Vesk_Helper::string_atoi(pieces[1], 0);
    }
}

bool GameView_BuySuccess::buildContent(const ViewLayout& layout) {
    auto* title = layout.find<eng::ui::Text>("Name");
    auto* icon = layout.find<eng::ui::ImageView>("icon");
    if (icon != nullptr) {
        // showItem sets a scale only when it differs from 1, so the layout's own scale has to be
        // cleared first.
        icon->setScale(1.0f);
    }
    PopupFrame::setText(layout.find<eng::ui::Text>("txt"), GameHelper::getLanguageString(kSection, "tips", ""),
                        TEXT_TYEP_NORMAL);
    auto* count = layout.find<eng::ui::Text>("GoodsNumLabel");
    if (count != nullptr) {
        count->setString("\u00d7" + std::to_string(m_nCount));
        styleLabel(count, TEXT_TYEP_BOLD, 40);
    }
    // Has to run before the count is placed below, because it can change the icon's picture, scale
    // and height on the panel.
    showItem(icon, title);
    PopupFrame::styleText(title, TEXT_TYEP_BOLD_LANGUAGE);
    if (count != nullptr && icon != nullptr && m_pContentLayer != nullptr) {
        // Just under the icon.
        count->setPosition(m_pContentLayer->getContentSize().width / 2.0f,
                           icon->getPositionY() - icon->getContentSize().width * icon->getScale() / 2.0f -
                               count->getContentSize().height / 2.0f);
    }
    PopupFrame::setText(layout.find<eng::ui::Text>("Continue"),
                        GameHelper::getLanguageString(kSection, "continue_button", ""), TEXT_TYEP_WHITE_SHADOW);
    for (const char* name : {"btnClose", "ContinueButton"}) {
        TapHandler::attach(layout.find<eng::ui::Button>(name), [this] { doQuitEvent(); });
    }
    return true;
}

// Tries the fixed looks first, then the tool table. When neither applies, the layout's icon and
// title stay, and a missing widget is skipped without affecting the other.
void GameView_BuySuccess::showItem(eng::ui::ImageView* icon, eng::ui::Text* title) const {
    const auto show = [icon, title](const std::string& frame, float scale, const std::string& text) {
        if (icon != nullptr) {
            icon->loadTexture(frame, eng::ui::TextureResType::PLIST);
            if (scale != 1.0f) {
                icon->setScale(scale);
            }
        }
        if (title != nullptr) {
            title->setString(text);
        }
    };
    for (const ItemLook& look : kLooks) {
        if (look.item == m_nItem) {
            show(look.icon, look.scale, GameHelper::getLanguageString(kSection, look.titleKey, ""));
            return;
        }
    }
    // An id from this bound upwards without a row in kLooks is not a tool either, so it keeps what
    // the layout shows.
    if (m_nItem >= kFirstFurtherKind) {
        return;
    }
    // A tool; an id the tool table lacks keeps the layout's icon and title.
    const ToolConfigData* tool = GameData::getInstance()->getToolById(m_nItem);
    if (tool == nullptr) {
        return;
    }
    // The tool's m_sName serves as the key of the title text, not as the text itself.
    show(tool->m_sIcon + ".png", 1.0f, GameHelper::getLanguageString("buy_tool", tool->m_sName, ""));
    if (icon != nullptr) {
        // Added to the layout's position, so it must happen once per popup. The count label moves
        // up along with the icon, as it is placed afterwards.
        icon->setPositionY(icon->getPositionY() + kToolIconRise);
    }
}

void GameView_BuySuccess::onKeyBack() { doQuitEvent(); }

void GameView_BuySuccess::doQuitEvent() { close(nullptr, nullptr); }
