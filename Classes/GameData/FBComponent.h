#pragma once
// The social login state. For now what the player record keeps of it: the
// one-time reward of the first social login. One instance for the whole
// program.

#include <string>

#include "GameData/DataComponent.h"

class FBComponent : public DataComponent {
public:
    // Created on first use, never released.
    static FBComponent* getInstance();

    // The one-time social-login reward was paid; saved in the player record.
    bool m_bFBReward = false;

    // ---- the social account, as the level screens read it (the login
    // fills it; so do tests) ----
    bool isFBLogined() const { return m_bLogined; }
    // The account's id, display name and picture URL; empty before the
    // first login of the run.
    std::string getFBId() const { return m_sFBId; }
    std::string getFBName() const { return m_sFBName; }
    std::string getFBIcon() const { return m_sFBIcon; }
    // Back to no account, as at the start of a run.
    void clearAccount();
    bool m_bLogined = false;
    std::string m_sFBId;
    std::string m_sFBName;
    std::string m_sFBIcon;

private:
    FBComponent() = default;
};
