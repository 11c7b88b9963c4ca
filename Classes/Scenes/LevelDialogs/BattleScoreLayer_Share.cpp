// The result screen's share offers: the player's place in the level's
// friends ranking before and after the win is recorded, the rank-up panel
// with the friend just overtaken, the first three-star result above level
// 20, the share itself and the platform's answer.

#include <vector>

#include "GameData/CheckpointResult.h"
#include "GameData/GameData.h"
#include "GameData/ResComponent.h"
#include "Scenes/LevelDialogs/BattleScoreLayer.h"
#include "UI/CustomAlert.h"
#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_NetImage.h"
#include "Vesk/Vesk_Plat_SNS_Facebook.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"

namespace {

constexpr const char* kShareSection = "clearing_ranking_upgrade";

std::string shareText(const char* key) { return GameHelper::getLanguageString(kShareSection, key, ""); }

// The level's ranking as the facade hands it over, best score first.
std::vector<CheckpointResult> fetchRanking(int level) {
    // Passed by reference and filled by the call; if nothing is put in, the ranking is empty and
    // every lookup in it gives -1.
    std::vector<CheckpointResult> rows;
    GameData::getInstance()->getFriendCheckpointData(level, rows);
    return rows;
}

// The index of the player's row; -1 when there is none.
int indexOfPlayer(const std::vector<CheckpointResult>& rows) {
    const std::string me = GameData::getInstance()->getFBId();
    // The first row with the player's id wins, so a duplicate further down is ignored. Indexes
    // start at 0, while the ranks made from them start at 1.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].m_sId == me) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Fills one row of the rank-up panel. Each label is looked up on its own, so a layout without one
// of them still gets the others.
void setRowTexts(const ViewLayout& layout, const char* nameLabel, const char* scoreLabel, const char* rankLabel,
                 const std::string& name, int score, int rank) {
    PopupFrame::setText(layout.find<eng::ui::Text>(nameLabel), name, TEXT_TYEP_BOLD);
    if (auto* scoreText = layout.find<eng::ui::TextBMFont>(scoreLabel)) {
        scoreText->setString(std::to_string(score));
    }
    if (auto* rankText = layout.find<eng::ui::Text>(rankLabel)) {
        rankText->setString(std::to_string(rank));
        // The shared style goes on first, so that the size and colour set after it are the ones
        // that stay.
        GameHelper::updateTextLabelWithType(rankText, TEXT_TYEP_BOLD_SHADOW);
        rankText->setFontSize(25);
        rankText->setTextColor(eng::Color4B(255, 255, 255, 255));
    }
}

}  // namespace

// Adding 1 turns the index into a rank and "not found" into 0: index 3 gives rank 4, and -1 gives
// 0, which takeNewPlace reads as no earlier place. It has to run while the ranking still holds the
// old score.
void BattleScoreLayer::takeOldPlace() { m_nOldRank = indexOfPlayer(fetchRanking(m_nLevelId)) + 1; }

// Reads the ranking again once the win counts, copies what the panel shows and compares with
// m_nOldRank, so takeOldPlace must have run before it. Without a row for the player the fields
// keep their earlier values.
void BattleScoreLayer::takeNewPlace() {
    const std::vector<CheckpointResult> rows = fetchRanking(m_nLevelId);
    const int mine = indexOfPlayer(rows);
    if (mine >= 0) {
        const CheckpointResult& me = rows[static_cast<size_t>(mine)];
        m_nMyRank = mine + 1;
        m_sMyName = me.m_sName;
        m_nMyScore = me.m_nScore;
        m_sMyIcon = me.m_sPicture;
        // The friend shown is the one directly below the player's new place. With 5 rows and the
        // player at index 1, the player's rank is 2 and the friend at index 2 has rank 3. A player
        // in the last row has nobody below, and the friend's fields stay untouched.
        if (static_cast<size_t>(mine) + 1 < rows.size()) {
            const CheckpointResult& passed = rows[static_cast<size_t>(mine) + 1];
            m_nPassedRank = mine + 2;
            m_sPassedName = passed.m_sName;
            m_nPassedScore = passed.m_nScore;
            m_sPassedIcon = passed.m_sPicture;
            m_sPassedId = passed.m_sId;
        }
    }
    // A smaller number is a better place: from 4 to 2 is a rise, from 2 to 2 is not. An old rank
    // of 0 means there is nothing to compare with, so a first entry into the ranking never counts
    // as a rise.
    m_bRankUp = m_nOldRank > 0 && m_nMyRank > 0 && m_nMyRank < m_nOldRank && GameData::getInstance()->isFBLogined();
}

void BattleScoreLayer::firstTherrStar(const std::string& /*payload*/) {
    // The level must lie strictly above the limit, and the stars must be exactly 3. That this is
    // the first such result is not tested here.
    m_bThreeStarShare = m_nLevelId > kThreeStarShareLevel && m_nStars == 3 && GameData::getInstance()->isFBLogined();
}

// Reads m_bRankUp and m_bThreeStarShare, so both must be settled before it is called.
void BattleScoreLayer::buildRankUpPanel(const ViewLayout& layout) {
    auto* panel = layout.find<eng::ui::Layout>("RankingUpShareLayer");
    if (panel != nullptr) {
        panel->setVisible(m_bWon && m_bRankUp);
    }
    setRowTexts(layout, "MyNameLabel", "MyScore", "MyRankingLabel", m_sMyName, m_nMyScore, m_nMyRank);
    setRowTexts(layout, "OthersNameLabel", "OthersScore", "OthersRankingLabel", m_sPassedName, m_nPassedScore,
                m_nPassedRank);
    auto* myHead = layout.find<eng::ui::Layout>("HeadLayer_1");
    auto* passedHead = layout.find<eng::ui::Layout>("HeadLayer_2");
    // The pictures are requested only when the panel is shown. Each file is named after the
    // player's id, so two friends do not share one.
    if (m_bWon && m_bRankUp) {
        addHeadIcon(myHead, m_sMyIcon, GameData::getInstance()->getFBId() + ".jpg");
        addHeadIcon(passedHead, m_sPassedIcon, m_sPassedId + ".jpg");
    }
    if (auto* award = layout.find<eng::ui::ImageView>("AwardIcon")) {
        award->setVisible(m_bThreeStarShare);
    }
}

void BattleScoreLayer::addHeadIcon(eng::ui::Layout* panel, const std::string& url, const std::string& fileName) {
    if (panel == nullptr) {
        return;
    }
    eng::Sprite* icon = GameHelper::createRndMapHeadIcon(0);
    if (icon == nullptr) {
        return;
    }
    icon->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // With the anchor in the middle and respected for positioning, half the panel's size centres
    // the icon: a panel of 100 by 80 puts it at 50, 40.
    icon->ignoreAnchorPointForPosition(false);
    const eng::Size& size = panel->getContentSize();
    icon->setPosition(eng::Vec2(size.width / 2.0f, size.height / 2.0f));
    panel->addChild(icon, 2);
    // The icon already belongs to the panel here, which keeps it alive after this method returns.
    Vesk_Mgr_NetImage::createNetImage(url, fileName, icon);
}

void BattleScoreLayer::onShare() {
    if (m_pShareButton == nullptr || isClosing()) {
        return;
    }
    // The button's own touch guard would give it back after 0.2 s: it stays
    // off until the platform answers.
    m_pShareButton->stopAllActions();
    m_pShareButton->setTouchEnabled(false);
    // Raised before the platform is called, so that an answer arriving during the call is not
    // dropped by shareSuccessCallBack.
    m_bShareWaiting = true;
    const std::string title = Vesk_App::getInstance()->m_appInfo.m_sAppName;
    // When both offers hold, the rank-up share goes out and names the overtaken friend; the
    // three-star screenshot is sent only without a rise.
    if (m_bRankUp) {
        Vesk_Plat_SNS_Facebook::doAction_share(title, Vesk_Helper::string_formatInt(shareText("tips_1"), m_nLevelId),
                                               {m_sPassedId});
    } else if (m_bThreeStarShare) {
        Vesk_Plat_SNS_Facebook::doAction_shareshotscreen(
            title, Vesk_Helper::string_formatInt(shareText("tips_4"), m_nLevelId), {});
    }
}

void BattleScoreLayer::shareSuccessCallBack(const std::string& payload) {
    // Only the answer to this screen's own share counts, and only once.
    if (!m_bShareWaiting) {
        return;
    }
    // Cleared before the answer is handled, so a second one finds nothing waiting and cannot pay
    // the reward again.
    m_bShareWaiting = false;
    const std::string answer = Vesk_Helper::string_trim(payload);
    // Success is an integer payload with the value 0. Blanks around it are trimmed first, and the
    // fallback of -1 keeps an unreadable number from passing as 0.
    if (Vesk_Helper::string_isInteger(answer) && Vesk_Helper::string_atoi(answer, -1) == 0) {
        if (CustomAlert* box = CustomAlert::createMe("")) {
            box->updateAlertView(shareText("tips_2"), shareText("continue_button"), nullptr, "", nullptr);
            // The message goes into the parent, one step above this screen, so it is drawn over
            // it. Without a parent it is not shown, but the buttons and the reward are still
            // handled.
            if (getParent() != nullptr) {
                getParent()->addChild(box, getLocalZOrder() + 1);
            }
        }
        if (m_pReplayButton != nullptr) {
            m_pReplayButton->setVisible(true);
        }
        if (m_pShareButton != nullptr) {
            m_pShareButton->setVisible(false);
        }
        if (m_bThreeStarShare) {
            ResComponent::getInstance()->AddMoney(1);
        }
    }
    // Runs for success and failure alike. After a success the button is hidden anyway; after a
    // failure this is what lets the player try again.
    if (m_pShareButton != nullptr) {
        m_pShareButton->setTouchEnabled(true);
    }
}
