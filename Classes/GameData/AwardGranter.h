#pragma once
// Grants rewards by their AwardType: gold, silver and the macarons through
// the currency component, tools 1 to 3 through the tool component, lives
// through the lives component, pets 1, 3, 4 and 6 through the pet component
// (the count of a pet is ignored). Each of those components saves the
// player record and posts its own change notification.

#include <cstdint>

class LifeComponent;
class PetComponent;
class ResComponent;
class ToolComponent;

class AwardGranter {
public:
    AwardGranter(ResComponent* res, ToolComponent* tools, LifeComponent* lives, PetComponent* pets);

    // Whether the kind is one of the twelve.
    static bool isKnown(int kind);
    // The tool of a tool kind (4, 5 and 7 give tools 1, 2 and 3); 0 for any
    // other kind.
    static int toolOf(int kind);
    // Whether granting `count` of the kind now would be taken: false for an
    // unknown kind, a negative count of a counted kind, a currency that
    // would reach its cap, 99 lives, or a pet already owned. Changes
    // nothing.
    bool canGrant(int kind, int count) const;
    // Grants `count` of the kind; false, with nothing changed, when
    // canGrant says no.
    bool grant(int kind, int count) const;
    // The item the grant reports to the analytics facade: kinds 1 to 8 and
    // pet 4; null for the others.
    static const char* analyticsItem(int kind);

private:
    // The balance a currency kind adds to; -1 for any other kind.
    int64_t balanceOf(int kind) const;

    ResComponent* m_pRes;
    ToolComponent* m_pTool;
    LifeComponent* m_pLife;
    PetComponent* m_pPet;
};
