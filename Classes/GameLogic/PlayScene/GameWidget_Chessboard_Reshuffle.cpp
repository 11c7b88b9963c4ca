// The reshuffle when a round left no move: the model deals the movable
// pieces out again; the old piece nodes shrink away and new ones grow in
// their places, under a banner. When no deal gives a move, the pieces pulse
// three times and the play screen is told there is no move left.

#include <algorithm>
#include <string>
#include <vector>

#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameConfig_PlayAssets.h"
#include "GameLogic/PlayScene/GameWidget_ChessPiece.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "core/CallFunc.h"
#include "core/CallFuncN.h"
#include "core/DelayTime.h"
#include "core/EaseSineIn.h"
#include "core/EaseSineOut.h"
#include "core/FadeIn.h"
#include "core/FadeOut.h"
#include "core/Hide.h"
#include "core/MoveBy.h"
#include "core/RemoveSelf.h"
#include "core/Repeat.h"
#include "core/ScaleTo.h"
#include "core/Sequence.h"
#include "core/Show.h"
#include "core/Spawn.h"
#include "render/Sprite.h"

namespace {

constexpr float kShrinkSeconds = 0.4f;
constexpr float kGrowSeconds = 0.4f;
// A failed reshuffle pulses the pieces three times, resting between.
constexpr unsigned kFailedPulses = 3;
// One pulse lasts 0.4 + 0.4 + 0.5 = 1.3 s, so the three take 3.9 s.
constexpr float kPulseRest = 0.5f;
// The banner: shown at 0.6, grows to 0.9, stays, rises and fades; it plays
// once per success and three times for a failure.
constexpr int kBannerZ = 64;
constexpr float kBannerScale = 0.6f;
constexpr float kBannerGrownScale = 0.9f;
constexpr float kBannerGrowSeconds = 0.2f;
constexpr float kBannerStay = 1.3f;
constexpr float kBannerLeaveSeconds = 0.4f;
const eng::Vec2 kBannerRise(0.0f, 40.0f);
constexpr float kBannerFadeInSeconds = 0.05f;
constexpr float kBannerShownSeconds = 0.75f;

// Builds a new action at each call, since a running action belongs to one node and can't be shared
// between pieces.
eng::FiniteTimeAction* shrink() { return eng::EaseSineOut::create(eng::ScaleTo::create(kShrinkSeconds, 0.0f)); }
eng::FiniteTimeAction* grow() { return eng::EaseSineIn::create(eng::ScaleTo::create(kGrowSeconds, 1.0f)); }

}  // namespace

// Both outcomes fill the same list of cells, measure the longest piece animation and schedule the
// next step after it. The callback replaces func_roundFrame_end after a successful deal; a failed
// one does not use it and reports the end instead.
void GameWidget_Chessboard::chessboard_reset(eng::CallFuncN* callback) {
    GameModel_Chessboard* board = getModel();
    if (!board) {
        return;
    }
    const eng::Size size = getContentSize();
    const eng::Vec2 centre(size.width / 2, size.height / 2);
    // Ends what still runs on the board view itself; the pieces' own actions are stopped one by
    // one below.
    stopAllActions();
    std::vector<uint8_t> cells;
    const bool found = GameModel_RoundSequence(*board).reshuffle(cells);
    const int cols = board->getCols();
    float longest = 0.0f;
    unsigned count = 1;
    if (found) {
        for (const uint8_t index : cells) {
            // Cells are numbered row by row: with 9 columns, index 20 is x 2, y 2.
            const int x = index % cols;
            const int y = index / cols;
            eng::Node* old = getItem(x, y, ORDER_PIECE);
            if (!old) {
                continue;
            }
            // The old node remains a child of the board while it shrinks. It gives up its tag
            // before the new piece is added, so a lookup by tag does not find the old one.
            old->setTag(0);
            old->stopAllActions();
            old->runAction(eng::Sequence::create(shrink(), eng::RemoveSelf::create(), nullptr));
            if (GameWidget_ChessPiece* piece = addItemEx(x, y, x, y, board->getCellInfo(x, y))) {
                // grow() scales up to 1 from the current scale, so the piece has to start at 0.
                piece->setScale(0.0f);
                // The new piece stays hidden for the 0.4 s in which the old one shrinks, then
                // grows for 0.4 s, 0.8 s in all.
                eng::FiniteTimeAction* appear = eng::Sequence::create(
                    eng::Hide::create(), eng::DelayTime::create(kShrinkSeconds), eng::Show::create(), grow(), nullptr);
                longest = std::max(longest, appear->getDuration());
                piece->runAction(appear);
            }
        }
        // playBoardSkills passes a callback that gives input back; without one the round frame
        // ends in the normal way.
        eng::FiniteTimeAction* then =
            callback ? static_cast<eng::FiniteTimeAction*>(callback)
                     : eng::CallFuncN::create([this](eng::Node* node) { func_roundFrame_end(node); });
        scheduleChainStep(longest, then);
    } else {
        count = kFailedPulses;
        for (const uint8_t index : cells) {
            eng::Node* piece = getItem(index % cols, index / cols, ORDER_PIECE);
            if (!piece) {
                continue;
            }
            piece->stopAllActions();
            eng::FiniteTimeAction* pulse = eng::Repeat::create(
                eng::Sequence::create(shrink(), grow(), eng::DelayTime::create(kPulseRest), nullptr), kFailedPulses);
            // If no cell has a piece node, longest stays 0 and the next step is scheduled without
            // a wait.
            longest = std::max(longest, pulse->getDuration());
            piece->runAction(pulse);
        }
        // The level is taken now and copied into the callback, which runs after the pulses.
        const std::string level = std::to_string(board->getMapId());
        scheduleChainStep(longest, eng::CallFunc::create([this, level]() {
                              setGameOperatingMode(true);
                              Vesk_App::getInstance()->postNotify(s_szEndNoChess, level, false);
                          }));
    }
    Vesk_App::getInstance()->effect_play(GameConfig_PlayAssets::s_szReshuffleSound, false);
    eng::Sprite* banner =
        Vesk_UI_Helper::createSprite(GameConfig_PlayAssets::s_szReshuffleBanner, Vesk_UI_Helper::kSpriteFromFrame);
    // The next step is already scheduled, so a missing banner does not hold up the game.
    if (!banner) {
        return;
    }
    banner->setScale(kBannerScale);
    banner->setPosition(centre);
    addChild(banner, kBannerZ);
    // A success gives 0.8 / 1 - 0.75 = 0.05 s, a failure 3.9 / 3 - 0.75 = 0.55 s. The lower bound
    // 0 covers a reshuffle in which nothing was animated.
    const float rest = std::max(0.0f, longest / static_cast<float>(count) - kBannerShownSeconds);
    // FadeIn runs while the banner is hidden: it restores the opacity that FadeOut took away, so
    // the next pass is visible again at Show.
    eng::FiniteTimeAction* once = eng::Sequence::create(
        eng::Show::create(), eng::ScaleTo::create(kBannerGrowSeconds, kBannerGrownScale),
        eng::DelayTime::create(kBannerStay),
        eng::Spawn::create(eng::MoveBy::create(kBannerLeaveSeconds, kBannerRise),
                           eng::FadeOut::create(kBannerLeaveSeconds), nullptr),
        eng::Hide::create(), eng::FadeIn::create(kBannerFadeInSeconds), eng::DelayTime::create(rest), nullptr);
    banner->runAction(eng::Sequence::create(eng::Repeat::create(once, count), eng::RemoveSelf::create(), nullptr));
}
