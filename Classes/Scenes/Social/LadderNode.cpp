/*
 * Builds a ladder row once and refills it for whichever place the table gives it. init() finds and
 * styles the widgets and keeps pointers to them; updateNodeState() stores a record and rewrites
 * the widgets from it. Because the table reuses rows, a refresh must also undo what the previous
 * place left behind, such as a crown or a hidden background. Missing widgets are skipped, so a row
 * with an incomplete layout still works.
 */
#include "Scenes/Social/LadderNode.h"

#include "GameData/GameData.h"
#include "UI/GameHelper.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_NetImage.h"
#include "render/Sprite.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

constexpr const char* kOwnRowFrame = "panel_arena_ui_04.png";
constexpr const char* kOddRowFrame = "panel_arena_ui_03.png";
constexpr int kNumberFontSize = 20;
constexpr int kScoreFontSize = 40;

// The crown of places 1 to 3; null for every other place.
const char* crownFrame(int rank) {
    switch (rank) {
    case 1:
        return "panel_arena_icon_02.png";
    case 2:
        // The frame numbers do not follow the places: place 2 takes 04 and place 3 takes 03.
        return "panel_arena_icon_04.png";
    case 3:
        return "panel_arena_icon_03.png";
    default:
        return nullptr;
    }
}

void setFitted(eng::ui::Text* label, const std::string& text, int fontSize, bool fit) {
    if (label == nullptr) {
        return;
    }
    // Text and font size are set anew before the fit, so it starts from the full size and not from
    // what an earlier, longer text left on a reused row.
    label->setString(text);
    label->setFontSize(fontSize);
    if (fit) {
        GameHelper::updateTextLabelSize(label, eng::Size::ZERO, false);
    }
}

eng::ui::Text* styled(const ViewLayout& layout, const char* name, int style) {
    auto* label = layout.find<eng::ui::Text>(name);
    if (label != nullptr) {
        GameHelper::updateTextLabelWithType(label, style);
    }
    return label;
}

}  // namespace

LadderNode* LadderNode::create() {
    auto* node = new LadderNode();
    if (node->init()) {
        // Handed to the autorelease pool only once init() has succeeded; a failed row has no other
        // holder and is deleted directly.
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

LadderNode::~LadderNode() {
    m_pBg = nullptr;
    m_pHeadSprite = nullptr;
}

bool LadderNode::init() {
    if (!eng::extension::TableViewCell::init()) {
        return false;
    }
    ViewLayout layout(kLayoutFile);
    if (layout.getRoot() == nullptr) {
        // A row without its layout still counts as made: it stays blank, and the later updates
        // find null pointers and skip them.
        return true;
    }
    // The row now holds the layout tree, so the widget pointers taken below stay valid after the
    // local ViewLayout is gone.
    addChild(layout.getRoot());
    m_pBg = layout.find<eng::ui::ImageView>("Bg");
    m_pRankLabel = styled(layout, "RankingLabel", TEXT_TYEP_BOLD);
    m_pCrownIcon = layout.find<eng::ui::ImageView>("CrownIcon");
    m_pHeadLayer = layout.find<eng::ui::Layout>("HeadLayer");
    m_pNameLabel = styled(layout, "NameLabel", TEXT_TYEP_BOLD);
    m_pAward1Label = styled(layout, "AwardNumLabel_1", TEXT_TYEP_NORMAL);
    m_pAward2Label = styled(layout, "AwardNumLabel_2", TEXT_TYEP_NORMAL);
    for (eng::ui::Text* award : {m_pAward1Label, m_pAward2Label}) {
        if (award != nullptr) {
            award->setColor(eng::Color3B(0, 0, 0));
        }
    }
    m_pWheelIcon = layout.find<eng::ui::ImageView>("TurntableIcon");
    m_pScoreLabel = styled(layout, "TargetScoreLabel", TEXT_TYEP_BOLD_SHADOW);
    if (m_pScoreLabel != nullptr) {
        m_pScoreLabel->setColor(eng::Color3B(255, 255, 255));
    }
    m_pHeadSprite = GameHelper::createRndMapHeadIcon(GameData::getInstance()->m_nHeadIcon);
    if (m_pHeadSprite != nullptr && m_pHeadLayer != nullptr) {
        const eng::Size& box = m_pHeadLayer->getContentSize();
        m_pHeadSprite->setPosition(box.width / 2.0f, box.height / 2.0f);
        m_pHeadSprite->setScale(kHeadScale);
        m_pHeadLayer->addChild(m_pHeadSprite, 0);
    } else {
        // Without a box the sprite has no parent to hold it, so the pointer is dropped and
        // showHead() does nothing.
        m_pHeadSprite = nullptr;
    }
    return true;
}

void LadderNode::onEnter() { eng::extension::TableViewCell::onEnter(); }

void LadderNode::onExit() { eng::extension::TableViewCell::onExit(); }

LadderNodeState LadderNode::getState() const { return m_state; }

void LadderNode::setState(LadderNodeState state) { m_state = std::move(state); }

void LadderNode::showHead(const LadderNodeState& state) {
    if (m_pHeadSprite == nullptr) {
        return;
    }
    // A place without its ranking entry shows no head.
    m_pHeadSprite->setVisible(state.hasEntry);
    if (!state.hasEntry) {
        return;
    }
    GameData* game = GameData::getInstance();
    // A number below 1 (or no number) draws a random picture.
    const int number = state.isSelf ? game->m_nHeadIcon : Vesk_Helper::string_atoi(state.icon, 0);
    if (eng::Sprite* picture = GameHelper::createRndMapHeadIcon(number)) {
        // The one head sprite stays in place and takes over texture and rectangle from a temporary
        // sprite, which keeps its position and scale. The rectangle must go along, or the new
        // texture would be cut by the old one.
        m_pHeadSprite->setTexture(picture->getTexture());
        m_pHeadSprite->setTextureRect(picture->getTextureRect());
    }
    // Requested after the local picture is set, so the row has a head to show until the network
    // picture arrives.
    if (state.isSelf && game->isFBLogined()) {
        Vesk_Mgr_NetImage::createNetImage(game->getFBIcon(), game->getFBId() + ".jpg", m_pHeadSprite);
    }
}

void LadderNode::updateNodeState(int /*index*/, LadderNodeState state) {
    setState(std::move(state));
    const LadderNodeState& s = m_state;
    if (m_pRankLabel != nullptr) {
        m_pRankLabel->setString(std::to_string(s.rank) + ".");
    }
    if (m_pCrownIcon != nullptr) {
        const char* crown = crownFrame(s.rank);
        m_pCrownIcon->setVisible(crown != nullptr);
        if (crown != nullptr) {
            m_pCrownIcon->loadTexture(crown, eng::ui::TextureResType::PLIST);
        }
    }
    showHead(s);
    std::string name = s.name;
    // On the player's own row the name is a language key and needs looking up; an opponent's name
    // is shown as it is.
    if (s.isSelf) {
        name = GameHelper::getLanguageString("common", s.name, "");
    }
    setFitted(m_pNameLabel, name, kNumberFontSize, true);
    setFitted(m_pAward1Label, std::to_string(s.macaron1), kNumberFontSize, false);
    setFitted(m_pAward2Label, "\xc3\x97" + std::to_string(s.macaron2), kNumberFontSize, false);
    if (m_pWheelIcon != nullptr) {
        m_pWheelIcon->setVisible(s.hasWheel);
    }
    setFitted(m_pScoreLabel, s.hasEntry ? std::to_string(s.score) : std::string(), kScoreFontSize, true);
    if (m_pBg != nullptr) {
        // Restored first, because an even place sets it to 0: a row reused from place 4 for place
        // 5 would otherwise stay invisible. The own-row test comes before the odd test, so the
        // player's row is marked at even places too.
        m_pBg->setOpacity(255);
        if (s.isSelf) {
            m_pBg->loadTexture(kOwnRowFrame, eng::ui::TextureResType::PLIST);
        } else if (s.rank % 2 != 0) {
            m_pBg->loadTexture(kOddRowFrame, eng::ui::TextureResType::PLIST);
        } else {
            m_pBg->setOpacity(0);
        }
    }
}
