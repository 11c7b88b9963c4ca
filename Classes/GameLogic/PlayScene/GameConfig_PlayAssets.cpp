/*
 * Turns numbers such as an effect type, a pet id or a combo count into resource names, and lists
 * the names for a check. The single-name functions hold no state and build only strings; they do
 * not look whether the resource exists. The list functions call the same builders over fixed
 * ranges, so a changed name pattern carries over to the lists by itself. A new type, variant or
 * pet does so only if it falls within the loop limits.
 */
#include "GameLogic/PlayScene/GameConfig_PlayAssets.h"

#include <algorithm>

#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/PlayScene/GameConfig_Play.h"

namespace {

constexpr int kComboSoundBase = 17;
constexpr int kComboSoundLast = 25;
constexpr int kLastEffectType = 16;
constexpr int kBlockVariants = 3;
// These types lie above kLastEffectType, so the range test in hasObstacleEffect does not cover
// them.
const int kExtraEffectTypes[] = {ITEM_DREAM_REWARD, ITEM_DREAM_GOAL};
constexpr int kRemoveOneAim = 21;
constexpr int kRemoveAreaAim = 20;
constexpr int kOtherAim = 0;
const int kHandDirections[] = {DIR_UP, DIR_DOWN, DIR_LEFT, DIR_RIGHT};

std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

}  // namespace

// Combo 1 gives 17 + 1, "fx_18"; combo 8 gives "fx_25", and a longer run such as 12 is held at
// "fx_25" by the minimum.
std::string GameConfig_PlayAssets::comboSound(int combo) {
    return numbered("fx_", std::min(kComboSoundBase + combo, kComboSoundLast));
}

// The grade is appended as text, not added: grade 3 gives "fx_1003". It is not range-checked, so
// callers must stay within 1 to s_nTopComboGrade.
std::string GameConfig_PlayAssets::comboGradeSound(int grade) { return numbered("fx_100", grade); }

std::string GameConfig_PlayAssets::obstacleSound(int type, int variant) {
    switch (type) {
    case ITEM_BLOCK_TWO_HITS:
        return "fx_26";
    case ITEM_SPREADER:
        return "fx_28";
    case ITEM_BLOCK_THREE_HITS:
        // Variant 1 gives 28 + 1, "fx_29", and variant 3 gives "fx_31". Any variant outside 1 to 3
        // gives an empty name, which callers must take as no sound.
        return variant >= 1 && variant <= kBlockVariants ? numbered("fx_", 28 + variant) : std::string();
    case SKY_COVER:
        return "fx_32";
    case SKY_LOCK:
        return "fx_35";
    case ITEM_COUNTDOWN:
        return "fx_36";
    case ITEM_DREAM_REWARD:
    case ITEM_DREAM_GOAL:
        return "fx_7";
    default:
        return std::string();
    }
}

std::string GameConfig_PlayAssets::areaEffectArmature(int kind) {
    return kind == EFFECT_WHOLE_BOARD ? "play_fx_ex_4" : "play_fx_ex_2";
}

// Movement and armature must be asked for with the same kind, because a movement name belongs to
// one armature: kind 2 gives "ex_2_2" in "play_fx_ex_2".
std::string GameConfig_PlayAssets::areaEffectMovement(int kind) {
    return kind == EFFECT_WHOLE_BOARD ? "ex_4_2" : numbered("ex_2_", kind);
}

bool GameConfig_PlayAssets::hasObstacleEffect(int type) {
    return (type >= 1 && type <= kLastEffectType) ||
           std::find(std::begin(kExtraEffectTypes), std::end(kExtraEffectTypes), type) != std::end(kExtraEffectTypes);
}

std::string GameConfig_PlayAssets::obstacleArmature(int type) { return numbered("play_fx_", type); }

std::string GameConfig_PlayAssets::obstacleMovement(int type, int variant) {
    return "fx_" + std::to_string(type) + "_" + std::to_string(variant);
}

std::string GameConfig_PlayAssets::propAimArmature(int toolId) {
    if (toolId == GameConfig_Play::s_nPropRemoveOne) {
        return numbered("play_ani_", kRemoveOneAim);
    }
    return numbered("play_ani_", toolId == GameConfig_Play::s_nPropRemoveArea ? kRemoveAreaAim : kOtherAim);
}

// Mirroring turns a sideways hand round, so left and right trade names while up and down keep
// theirs. Any code other than up, down and left is treated as right.
std::string GameConfig_PlayAssets::hintHandArmature(int dir, bool mirrored) {
    switch (dir) {
    case DIR_UP:
        return "new_hand_up";
    case DIR_DOWN:
        return "new_hand_down";
    case DIR_LEFT:
        return mirrored ? "new_hand_right" : "new_hand_left";
    default:
        return mirrored ? "new_hand_left" : "new_hand_right";
    }
}

// Takes the finished armature name, after any swap for mirroring: "new_hand_up" gives
// "guide.bundle/new_hand_up.ExportJson".
std::string GameConfig_PlayAssets::hintHandFile(const std::string& armature) {
    return "guide.bundle/" + armature + ".ExportJson";
}

std::string GameConfig_PlayAssets::petSkillArmature(int petId) { return numbered("pet_fx_", petId); }

std::string GameConfig_PlayAssets::petSkillMovement(int petId) { return std::to_string(petId) + "_0_1"; }

std::string GameConfig_PlayAssets::crushParticles(int colour) {
    return "play_ani.bundle/play_crush_" + std::to_string(colour) + ".plist";
}

std::string GameConfig_PlayAssets::petEnergyFrame(int petId) { return "mkl_" + std::to_string(petId) + ".png"; }

std::vector<std::string> GameConfig_PlayAssets::allSounds() {
    std::vector<std::string> sounds = {
        s_szSwapSound,          s_szReshuffleSound, s_szBurstSound,       s_szBeamSound,       s_szBlastSound,
        s_szLandingSound,       s_szSpecialSound,   s_szColourPieceSound, s_szSpreadSound,     s_szSweetieSound,
        s_szSweetieFlightSound, s_szHintSound,      s_szRemoveOneSound,   s_szRemoveAreaSound, s_szBossSkillSound,
        s_szBossHitSound,       s_szPetSkillSound,  s_szBonusFlightSound, s_szBonusSound};
    for (int grade = 1; grade <= s_nTopComboGrade; ++grade) {
        sounds.push_back(comboGradeSound(grade));
    }
    for (int combo = 1; combo <= s_nLastCombo; ++combo) {
        sounds.push_back(comboSound(combo));
    }
    // Most types ignore the variant and so give one name three times, and the two dream types
    // share a sound; the search keeps one entry of each. Types without a sound give an empty name
    // and are skipped. The upper limit must not fall below any type that obstacleSound names.
    for (int type = 0; type <= ITEM_DREAM_GOAL; ++type) {
        for (int variant = 1; variant <= kBlockVariants; ++variant) {
            const std::string sound = obstacleSound(type, variant);
            if (!sound.empty() && std::find(sounds.begin(), sounds.end(), sound) == sounds.end()) {
                sounds.push_back(sound);
            }
        }
    }
    return sounds;
}

std::vector<std::string> GameConfig_PlayAssets::allMusic() {
    return {s_szLevelMusic, s_szBossLevelMusic, s_szBonusMusic};
}

std::vector<GameConfig_PlayAssets::ArmatureUse> GameConfig_PlayAssets::allArmatures() {
    std::vector<ArmatureUse> uses;
    // Relies on the effect kinds being consecutive numbers from EFFECT_ROW to EFFECT_WHOLE_BOARD.
    for (int kind = EFFECT_ROW; kind <= EFFECT_WHOLE_BOARD; ++kind) {
        uses.push_back({areaEffectArmature(kind), {areaEffectMovement(kind)}});
    }
    uses.push_back({s_szBurstArmature, {}});
    uses.push_back({s_szColourFlashArmature, {s_szColourFlashMovement}});
    uses.push_back({s_szDreamFlightArmature, {}});
    uses.push_back({propAimArmature(GameConfig_Play::s_nPropRemoveOne), {}});
    uses.push_back({propAimArmature(GameConfig_Play::s_nPropRemoveArea), {}});
    // The unmirrored names are enough, since a mirrored hand only uses the opposite side's name.
    for (const int dir : kHandDirections) {
        uses.push_back({hintHandArmature(dir, false), {}});
    }
    // Pet ids and jewel colours share one number range here, as they do in allFrames.
    for (int pet = ITEM_COLOUR_FIRST; pet <= ITEM_COLOUR_LAST; ++pet) {
        uses.push_back({petSkillArmature(pet), {petSkillMovement(pet)}});
    }
    uses.push_back({s_szBossHitArmature, {s_szBossHitMovement}});
    for (int type = 1; type <= ITEM_DREAM_GOAL; ++type) {
        if (!hasObstacleEffect(type)) {
            continue;
        }
        // Variant 1 is listed for each type with an effect. The three-hit block adds variants 2
        // and 3 to the same entry, so its armature appears once with three movements.
        ArmatureUse use{obstacleArmature(type), {obstacleMovement(type, 1)}};
        if (type == ITEM_BLOCK_THREE_HITS) {
            for (int variant = 2; variant <= kBlockVariants; ++variant) {
                use.movements.push_back(obstacleMovement(type, variant));
            }
        }
        uses.push_back(use);
    }
    return uses;
}

std::vector<std::string> GameConfig_PlayAssets::allParticles() {
    std::vector<std::string> particles = {s_szFlyParticles, s_szSweetieTrail, s_szGoalBurst, s_szAreaAimParticles,
                                          s_szBossFlightParticles};
    for (int colour = ITEM_COLOUR_FIRST; colour <= ITEM_COLOUR_LAST; ++colour) {
        particles.push_back(crushParticles(colour));
    }
    return particles;
}

std::vector<std::string> GameConfig_PlayAssets::allPictures() { return {s_szFlyLight}; }

std::vector<std::string> GameConfig_PlayAssets::allFrames() {
    std::vector<std::string> frames = {s_szReshuffleBanner};
    for (int pet = ITEM_COLOUR_FIRST; pet <= ITEM_COLOUR_LAST; ++pet) {
        frames.push_back(petEnergyFrame(pet));
    }
    return frames;
}

std::vector<std::string> GameConfig_PlayAssets::allFonts() { return {s_szScoreFont}; }
