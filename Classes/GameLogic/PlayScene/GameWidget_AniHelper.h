#pragma once
// Armatures of the board view are named by a piece or layer type
// ("play_ani_<type>", "play_fx_<type>") and show a state through the
// movement "<type>_<status>_<n>".

#include <string>

namespace eng {
class Armature;
}

class GameWidget_AniHelper {
public:
    GameWidget_AniHelper() = delete;

    // The armature named by a prefix and a number, "play_ani_" and 3 for
    // "play_ani_3" (null and one engine log line when none of that name is
    // registered).
    static eng::Armature* createArmature(const std::string& prefix, int value);
    static std::string armatureName(const std::string& prefix, int value);
    // "<a>_<b>_<c>".
    static std::string movementName(int a, int b, int c);
    // Plays the movement "<type>_<level>_0" when the armature exists.
    static void playTypeMovement(eng::Armature* armature, int type, int level);
    // The armature of that name when its data is registered; null without
    // a log line otherwise.
    static eng::Armature* createArmatureIfRegistered(const std::string& name);

    // The boss and role figures share one picture and sheet.
    static constexpr const char* kFigureImage = "play_ani.bundle/ani_role.png";
    static constexpr const char* kFigureSheet = "play_ani.bundle/ani_role.plist";
    // Registers a figure's configuration file with the shared sheet.
    static void addFigureArmatureFile(const std::string& configFile);
};
