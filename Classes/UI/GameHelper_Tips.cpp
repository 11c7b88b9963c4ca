// GameHelper: the combo banner, the toast panel, the badge rules and the
// flying coin.
#include "UI/GameHelper.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "GameData/GameData.h"
#include "GameLogic/GameMgr_Asset.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "core/ActionEase.h"
#include "core/ActionInstant.h"
#include "core/ComposedActions.h"
#include "core/IntervalActions.h"
#include "render/Label.h"
#include "render/ParticleSystemQuad.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "ui/Layout.h"

namespace {

constexpr int kLastComboLevel = 4;
constexpr float kToastIconMaxWidth = 138.0f;
const eng::Size kToastWide(600.0f, 250.0f);

// Grows in with an elastic ease while fading in, waits, then shrinks and
// fades out.
eng::Sequence* comboPop(float scale) {
    // A spawn lasts as long as its longest child, so the whole pop takes 0.8 + 0.3 + 0.3 = 1.4
    // seconds. Nothing here removes the sprite; it goes with the container that showPlayComb takes
    // away.
    return eng::Sequence::create(
        eng::Spawn::create(eng::EaseElasticOut::create(eng::ScaleTo::create(0.8f, scale)), eng::FadeIn::create(0.3f),
                           nullptr),
        eng::DelayTime::create(0.3f),
        eng::Spawn::create(eng::ScaleTo::create(0.3f, 0.1f), eng::FadeOut::create(0.3f), nullptr), nullptr);
}

eng::Sprite* addComboSprite(eng::Node* container, const std::string& frame, int z, float startScale, float endScale) {
    eng::Sprite* sprite = Vesk_UI_Helper::createSprite(frame, Vesk_UI_Helper::kSpriteFromFrame);
    if (sprite != nullptr) {
        container->addChild(sprite, z);
        sprite->setScale(startScale);
        sprite->setOpacity(128);
        sprite->runAction(comboPop(endScale));
    }
    return sprite;
}

eng::FiniteTimeAction* cloneOrNull(const eng::CallFuncN* action) {
    return action != nullptr ? action->clone() : nullptr;
}

// The toast's leaving: its slide reversed, `done`, then removal. `done`
// runs before the removal, which stops the panel's actions.
eng::Sequence* toastLeave(const eng::Vec2& slide, eng::FiniteTimeAction* done) {
    // The argument list of create ends at the first null. A null `done` passed straight through
    // would cut the list before RemoveSelf and leave the panel in the scene, so a zero-length
    // delay takes its place.
    return eng::Sequence::create(eng::MoveBy::create(0.2f, -slide),
                                 done != nullptr ? done : eng::DelayTime::create(0.0f), eng::RemoveSelf::create(),
                                 nullptr);
}

// The cost is picked by the pet's current level: level 2 reads m_vFeedCost[2]. An unknown pet id,
// a level outside 0 to 3 or a list too short for the level gives false. Both balances must cover
// the cost, and an equal balance is enough.
bool petCanBeFed(GameData* data, const PetData& pet) {
    const PetConfigData* row = data->getPetById(pet.m_nId);
    if (row == nullptr) {
        return false;
    }
    const int level = pet.m_nLevel;
    if (level < 0 || level >= 4 || static_cast<size_t>(level) >= row->m_vFeedCost.size()) {
        return false;
    }
    const Macaron& cost = row->m_vFeedCost[static_cast<size_t>(level)];
    return data->getMacaron1() >= cost.m_nMacaron1 && data->getMacaron2() >= cost.m_nMacaron2;
}

// Two passes share the `owned` list: first any owned pet that can be fed, then any buyable pet not
// yet owned whose price both balances cover. The first hit ends the search.
bool petBadge(GameData* data) {
    std::vector<PetData*> owned;
    data->getOwnPetList(owned);
    for (const PetData* pet : owned) {
        if (pet != nullptr && petCanBeFed(data, *pet)) {
            return true;
        }
    }
    std::vector<PetConfigData*> table;
    data->getAllPetList(table);
    for (const PetConfigData* row : table) {
        if (row == nullptr || row->m_nKind != PetConfigData::kKindBuyable || row->m_price.m_nMacaron1 == 0 ||
            row->m_price.m_nMacaron2 == 0) {
            continue;
        }
        const bool isOwned = std::any_of(owned.begin(), owned.end(), [row](const PetData* pet) {
            return pet != nullptr && pet->m_nId == row->m_nId;
        });
        if (!isOwned && data->getMacaron1() >= row->m_price.m_nMacaron1 &&
            data->getMacaron2() >= row->m_price.m_nMacaron2) {
            return true;
        }
    }
    return false;
}

bool achieveBadge(GameData* data) {
    std::vector<AchieveData*> records;
    data->getAchieveDataList(records);
    for (const AchieveData* record : records) {
        const AchieveConfig* row = record != nullptr ? data->getAchieveConfig(record->m_nId) : nullptr;
        if (row == nullptr) {
            continue;
        }
        // Counts the thresholds met and compares that with the number already collected. Targets
        // of 10, 50 and 100 with progress 60 give reached = 2: the badge shows with m_nCollected
        // at 1 and is off at 2. The order of the targets does not matter, and an empty list gives
        // 0.
        const auto reached = std::count_if(row->m_vTargets.begin(), row->m_vTargets.end(),
                                           [record](int32_t threshold) { return record->m_nProgress >= threshold; });
        if (reached >= 1 && reached > record->m_nCollected) {
            return true;
        }
    }
    return false;
}

bool taskBadge(GameData* data) {
    std::vector<TaskData*> tasks;
    data->getCurrentTaskList(tasks);
    return std::any_of(tasks.begin(), tasks.end(),
                       [](const TaskData* task) { return task != nullptr && task->m_nState == TaskData::kDone; });
}

// Stops at the first tier that needs more friends than were invited, so a later tier that needs
// fewer would not be seen. With needs of 1, 3 and 5, 3 friends invited and only tier 1 claimed,
// tier 2 turns the badge on; with both claimed, tier 3 ends the walk with false.
bool friendsBadge(GameData* data) {
    const std::vector<int> claimed = data->getAllReward();
    const int invited = data->getInviteListSize();
    for (int tier = 1; tier <= 6; ++tier) {
        const ShareRewardConfig* row = data->getShareRewardById(tier);
        // A tier missing from the table ends the walk like an unmet one.
        if (row == nullptr || row->m_nFriendsNeeded > invited) {
            return false;
        }
        if (std::find(claimed.begin(), claimed.end(), row->m_nId) == claimed.end()) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Returns how long the container stays in `parent`, or 0 when nothing was added. A missing sprite
// does not change this: the container is still added and the full duration reported.
float GameHelper::showPlayComb(int n, eng::Node* parent, int zOrder) {
    eng::Node* container = eng::Node::create();
    if (container == nullptr || parent == nullptr) {
        return 0.0f;
    }
    container->setContentSize(eng::Size(1.0f, 1.0f));
    char name[32];
    std::snprintf(name, sizeof name, "play_comb_%d.png", n);
    addComboSprite(container, name, 1, 0.1f, 1.0f);
    if (n >= 1 && n <= kLastComboLevel) {
        if (eng::Sprite* glow = addComboSprite(container, "play_comb_8.png", 0, 0.2f, 1.5f)) {
            glow->setPositionY(-10.0f);
        }
        if (auto* particles = eng::ParticleSystemQuad::create("play_ani.bundle/play_comb_fx_1.plist")) {
            particles->setAutoRemoveOnFinish(true);
            particles->setPosition(0.0f, 0.0f);
            particles->setScale(2.0f);
            container->addChild(particles, 2);
        }
    }
    const eng::Size& area = parent->getContentSize();
    container->setPosition(area.width / 2.0f, area.height / 2.0f);
    parent->addChild(container, zOrder);
    // Removing the container takes the sprites and any remaining particles with it, so
    // kCombDuration has to cover the 1.4 seconds of comboPop for its ending to be seen.
    container->runAction(
        eng::Sequence::create(eng::DelayTime::create(kCombDuration), eng::RemoveSelf::create(), nullptr));
    return kCombDuration;
}

// Slides a panel in from outside the parent's edge, holds it for kToastSeconds and slides it back;
// a tap cuts the wait short. Returns null when nothing was added, and `done` then does not run.
// The panel removes itself, so callers must not rely on the returned pointer after that.
eng::Node* GameHelper::showPushTips(eng::Node* icon, std::string text, eng::Node* parent, bool wide,
                                    eng::CallFuncN* done, int zOrder) {
    eng::Label* label = eng::Label::createWithSystemFont("", "", 30.0f);
    // Nothing is added without its icon and text: an empty panel would sit
    // on the screen and swallow touches.
    if (icon == nullptr || label == nullptr || parent == nullptr) {
        return nullptr;
    }
    eng::ui::Layout* panel = eng::ui::Layout::create();
    if (panel == nullptr) {
        return nullptr;
    }
    panel->setTouchEnabled(true);
    eng::Scale9Sprite* background = eng::Scale9Sprite::createWithSpriteFrameName("panel_cimianban.png");
    if (background != nullptr) {
        panel->addChild(background);
    }
    parent->addChild(panel, zOrder);

    label->setString(text);
    icon->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const float iconWidth = icon->getContentSize().width;
    // Only shrinks: an icon 276 wide gets scale 0.5, while one of 138 or less keeps its own scale.
    // Height is not checked.
    if (iconWidth > kToastIconMaxWidth) {
        icon->setScale(kToastIconMaxWidth / iconWidth);
    }
    updateTextLabelWithType(label, TEXT_TYEP_NORMAL);
    label->setAlignment(eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));

    const eng::Size& area = parent->getContentSize();
    eng::Vec2 slide;
    if (wide) {
        const eng::Size size = kToastWide;
        panel->setContentSize(size);
        if (background != nullptr) {
            background->setContentSize(kToastWide);
            background->setPosition(size.width / 2.0f, size.height / 2.0f);
        }
        icon->setPosition(110.0f, size.height / 2.0f - 10.0f);
        label->setPosition((size.width + 220.0f) / 2.0f - 30.0f, size.height / 2.0f - 10.0f);
        panel->addChild(icon);
        panel->addChild(label);
        updateTextLabelSize(label, eng::Size(size.width - 240.0f, size.height - 70.0f), false);
        // Starts just below the parent's bottom edge and rises by its own height: in a parent 720
        // wide, x is (720 - 600) / 2 = 60 and y goes from -250 to 0.
        panel->setPosition((area.width - size.width) / 2.0f, -size.height);
        slide = eng::Vec2(0.0f, size.height);
    } else {
        const eng::Size size(kToastWide.height, kToastWide.width);
        panel->setContentSize(size);
        if (background != nullptr) {
            background->setContentSize(kToastWide);
            background->setPosition(size.width / 2.0f, size.height / 2.0f);
            background->setRotation(-90.0f);
        }
        icon->setPosition(size.width / 2.0f, 2.0f * size.height / 3.0f);
        label->setPosition(size.width / 2.0f + 10.0f, size.height / 3.0f);
        panel->addChild(icon);
        panel->addChild(label);
        updateTextLabelSize(label, eng::Size(size.width - 50.0f, size.height / 3.0f), false);
        // Starts just past the right edge and moves left by its width: in a parent of 720 by 1280,
        // x goes from 720 to 470 while y stays at 340.
        panel->setPosition(area.width, (area.height - size.height) / 2.0f);
        slide = eng::Vec2(-size.width, 0.0f);
    }

    // The tap path gets its own copy of `done`, held as long as the panel's
    // touch callback lives.
    eng::FiniteTimeAction* tapDone = cloneOrNull(done);
    if (tapDone != nullptr) {
        tapDone->retain();
    }
    // The deleter runs even when the held pointer is null, which is why it tests before releasing.
    // Its release pairs with the retain above.
    std::shared_ptr<eng::FiniteTimeAction> heldDone(tapDone, [](eng::FiniteTimeAction* action) {
        if (action != nullptr) {
            action->release();
        }
    });
    panel->addTouchEventListener([panel, slide, heldDone](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type != eng::ui::Widget::TouchEventType::ENDED) {
            return;
        }
        panel->stopAllActions();
        // The timed sequence had to be stopped first, or its own leave would run beside this one.
        // Each tap clones the held copy again, so the copy itself is never put into a sequence.
        panel->runAction(toastLeave(slide, heldDone ? heldDone->clone() : nullptr));
    });
    panel->runAction(eng::Sequence::create(eng::MoveBy::create(0.2f, slide), eng::DelayTime::create(kToastSeconds),
                                           toastLeave(slide, done), nullptr));
    return panel;
}

eng::Node* GameHelper::showPropTips(int toolId, eng::Node* parent, bool wide, eng::CallFuncN* done, int zOrder) {
    return showPushTips(GameMgr_Asset::getPropIconSpriteByID(toolId),
                        getLanguageString("recommend_box", "tool_use_recommend", ""), parent, wide, done, zOrder);
}

// Works out the answer from GameData on each call and stores nothing, so the caller has to ask
// again after the data changes. A type without a case gives false.
bool GameHelper::isCanRedDotIcon(int type) {
    GameData* data = GameData::getInstance();
    switch (type) {
    case RedDotType_Pet:
        return petBadge(data);
    case RedDotType_Ladder:
        return data->getLadderNum() > 0;
    case RedDotType_Activity:
        return data->getIsNewActivity();
    case RedDotType_Achieve:
        return achieveBadge(data);
    case RedDotType_Task:
        return taskBadge(data);
    case RedDotType_Dream:
        return data->getDreamPlayNum() > 0;
    case RedDotType_Friends:
        return friendsBadge(data);
    default:
        return false;
    }
}

// `from` and `to` are world positions, converted here into the layer's space. The coin starts at
// scale 0, unseen until it pops up to 1.5, and removes itself after 0.5 + 0.2 + 0.4 = 1.1 seconds.
void GameHelper::updateMoneyNumMoveAni(eng::Node* coin, eng::Node* layer, const eng::Vec2& from, const eng::Vec2& to,
                                       int zOrder) {
    if (coin == nullptr || layer == nullptr) {
        return;
    }
    layer->addChild(coin, zOrder);
    const eng::Vec2 start = layer->convertToNodeSpace(from);
    const eng::Vec2 end = layer->convertToNodeSpace(to);
    coin->setPosition(start);
    coin->setScale(0.0f);
    coin->runAction(eng::Sequence::create(eng::EaseElasticOut::create(eng::ScaleTo::create(0.5f, 1.5f)),
                                          eng::DelayTime::create(0.2f), eng::MoveTo::create(0.4f, end),
                                          eng::FadeOut::create(0.0f), eng::RemoveSelf::create(), nullptr));
}
