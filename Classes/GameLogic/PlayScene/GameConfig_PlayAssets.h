#pragma once
// The art and sounds the board view's round playback asks for, named in
// one place: the playback builds every name through this class, and the
// lists below give every name it can build, so that a check against the
// resource pack covers exactly what the code uses.

#include <string>
#include <vector>

class GameConfig_PlayAssets {
public:
    GameConfig_PlayAssets() = delete;

    // ---- sound effects ----
    static constexpr const char* s_szSwapSound = "fx_10";
    static constexpr const char* s_szReshuffleSound = "fx_4";
    static constexpr const char* s_szBurstSound = "fx_12";
    static constexpr const char* s_szBeamSound = "fx_13";
    static constexpr const char* s_szBlastSound = "fx_14";
    static constexpr const char* s_szLandingSound = "fx_15";
    static constexpr const char* s_szSpecialSound = "fx_16";
    static constexpr const char* s_szColourPieceSound = "fx_17";
    static constexpr const char* s_szSpreadSound = "fx_27";
    static constexpr const char* s_szSweetieSound = "fx_33";
    static constexpr const char* s_szSweetieFlightSound = "fx_34";
    static constexpr const char* s_szHintSound = "fx_11";
    static constexpr const char* s_szRemoveOneSound = "fx_38";
    static constexpr const char* s_szRemoveAreaSound = "fx_39";
    static constexpr const char* s_szBossSkillSound = "fx_41";
    static constexpr const char* s_szBossHitSound = "fx_42";
    static constexpr const char* s_szPetSkillSound = "fx_45";
    static constexpr const char* s_szBonusFlightSound = "fx_46";
    static constexpr const char* s_szBonusSound = "fx_1005";
    // The combo banner's sound of grades 1 to 4: "fx_1001" to "fx_1004".
    static std::string comboGradeSound(int grade);
    static constexpr int s_nTopComboGrade = 4;
    // The combo sound of a frame `combo` frames after the first (1 and up):
    // "fx_18" to "fx_25".
    static std::string comboSound(int combo);
    static constexpr int s_nLastCombo = 8;
    // The sound of an obstacle effect of a type and variant; empty for none.
    static std::string obstacleSound(int type, int variant);

    // ---- music ----
    static constexpr const char* s_szLevelMusic = "bg_2";
    static constexpr const char* s_szBossLevelMusic = "bg_4";
    static constexpr const char* s_szBonusMusic = "bg_3";

    // ---- armatures and their movements ----
    // The area effects of a removal: "play_fx_ex_2" with "ex_2_<kind>" for
    // kinds 1 to 4, "play_fx_ex_4" with "ex_4_2" for the whole board.
    static std::string areaEffectArmature(int kind);
    static std::string areaEffectMovement(int kind);
    // A jewel's burst plays the first movement of its armature; a colour
    // piece flashes with a movement of its own.
    static constexpr const char* s_szBurstArmature = "play_fx_ex_1";
    static constexpr const char* s_szColourFlashArmature = "play_fx_ex_4";
    static constexpr const char* s_szColourFlashMovement = "ex_4_1";
    static constexpr const char* s_szDreamFlightArmature = "dream_fly_ani";
    // The aim that follows the finger while a booster is chosen:
    // "play_ani_21" for tool 1, "play_ani_20" for tool 2, "play_ani_0" for
    // any other aiming id; it plays its first movement on the release.
    static std::string propAimArmature(int toolId);
    // The idle hint's hand pointing in a direction (1 up, 2 right, 4 down,
    // 8 left), registered from its own file with the hand sheet; a hand
    // drawn mirrored takes the other side's name.
    static std::string hintHandArmature(int dir, bool mirrored);
    static std::string hintHandFile(const std::string& armature);
    static constexpr const char* s_szHintHandPicture = "new_hand_click0.png";
    static constexpr const char* s_szHintHandSheet = "new_hand_click0.plist";
    // A pet skill's shot "pet_fx_<pet>", playing "<pet>_0_1" when it has it.
    static std::string petSkillArmature(int petId);
    static std::string petSkillMovement(int petId);
    // The boss skill's hit on a cell.
    static constexpr const char* s_szBossHitArmature = "witch_fx_1";
    static constexpr const char* s_szBossHitMovement = "1_0_1";
    // Obstacle effects: "play_fx_<type>" with "fx_<type>_<variant>" for
    // types 1 to 16, 25 and 26; only the three-hit block has variants 2 and
    // 3.
    static bool hasObstacleEffect(int type);
    static std::string obstacleArmature(int type);
    static std::string obstacleMovement(int type, int variant);

    // ---- particles, pictures, sprite frames, fonts ----
    static constexpr const char* s_szFlyParticles = "play_ani.bundle/fx_common_fly_yellow_01.plist";
    static constexpr const char* s_szFlyLight = "play_ani.bundle/fx_comme_fly_light_png.png";
    static constexpr const char* s_szSweetieTrail = "play_ani.bundle/fx_cake_fly.plist";
    static constexpr const char* s_szGoalBurst = "play_ani.bundle/fx_cake_goal.plist";
    static constexpr const char* s_szAreaAimParticles = "play_ani.bundle/play_20_0.plist";
    static constexpr const char* s_szBossFlightParticles = "play_ani.bundle/fx_witch_fly_fit_01.plist";
    // "play_ani.bundle/play_crush_<colour>.plist" for the six colours.
    static std::string crushParticles(int colour);
    static constexpr const char* s_szReshuffleBanner = "play_comb_0.png";
    // "mkl_<pet>.png": the energy a pet of a jewel colour takes in.
    static std::string petEnergyFrame(int petId);
    static constexpr const char* s_szScoreFont = "super-30_1.fnt";

    // Every name the builders above can give, by kind. An armature use is
    // the armature and the movements played by name (none: the first
    // movement by index).
    struct ArmatureUse {
        std::string armature;
        std::vector<std::string> movements;
    };
    static std::vector<std::string> allSounds();
    static std::vector<std::string> allMusic();
    static std::vector<ArmatureUse> allArmatures();
    static std::vector<std::string> allParticles();
    static std::vector<std::string> allPictures();
    static std::vector<std::string> allFrames();
    static std::vector<std::string> allFonts();
};
