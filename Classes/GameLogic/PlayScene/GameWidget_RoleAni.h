#pragma once
// The role figure of levels that are neither boss nor hidden levels: the
// armature "rani_%02d" of the role id, whose moves are the movements
// "rani_%02d" of an animation number. It rests in move 6; move 1 leads into
// move 2, which the board view's next request turns into move 3; every
// other move plays once and the figure rests again. The figure unregisters
// its configuration file when it goes (the shared picture sheet stays).

#include <string>

#include "UI/Game_UI_Armature.h"

class GameWidget_RoleAni : public Game_UI_Armature {
public:
    static constexpr int ANI_NONE = 0;
    static constexpr int ANI_LEAD = 1;  // leads into ANI_WAIT
    static constexpr int ANI_WAIT = 2;  // waits for playNextAni, with the movement's own loop setting
    static constexpr int ANI_NEXT = 3;  // what playNextAni plays
    static constexpr int ANI_REST = 6;  // the resting move, with the movement's own loop setting

    // Null for a negative id and when the armature cannot be made (its file
    // then stays registered).
    static GameWidget_RoleAni* createRole(int id);
    // "play_ani.bundle/rani_%02d.ExportJson".
    static std::string configFile(int id);
    // "rani_%02d" of a role id or of an animation number.
    static std::string numberedName(int n);

    void setRoleId(int id) { m_nRoleId = id; }
    int getRoleId() const { return m_nRoleId; }
    // Plays the move when it is not the current one; a move the armature
    // lacks plays nothing.
    void playRoleAni(int n);
    // From ANI_WAIT on to ANI_NEXT; nothing otherwise.
    void playNextAni();
    int getCurrentAni() const { return m_nCurAni; }

    void movementCallback(eng::Armature* armature, eng::MovementEventType type, const std::string& movementId) override;
    void frameCallback(eng::Bone* bone, const std::string& event, int originFrame, int currentFrame) override;

protected:
    GameWidget_RoleAni() = default;
    ~GameWidget_RoleAni() override;

private:
    int m_nRoleId = 0;
    int m_nCurAni = ANI_NONE;
    std::string m_sConfigFile;  // unregistered at destruction; empty until made
};
