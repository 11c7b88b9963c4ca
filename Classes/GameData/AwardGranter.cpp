/*
 * Turns a reward kind and count into one call on the component that holds that kind. grant asks
 * canGrant first, and the branches after it rely on what canGrant has already refused. The
 * component pointers are kept as given and never released here.
 */
#include "GameData/AwardGranter.h"

#include <cstdint>

#include "GameData/GameData_Codes.h"
#include "GameData/LifeComponent.h"
#include "GameData/PetComponent.h"
#include "GameData/ResComponent.h"
#include "GameData/ToolComponent.h"

namespace {

// The pet of a pet kind; 0 for any other kind.
int petOf(int kind) {
    switch (kind) {
    case AwardType_Pet1:
        return 1;
    case AwardType_Pet3:
        return 3;
    case AwardType_Pet4:
        return 4;
    case AwardType_Pet6:
        return 6;
    default:
        return 0;
    }
}

}  // namespace

int AwardGranter::toolOf(int kind) {
    switch (kind) {
    case AwardType_Tool1:
        return 1;
    case AwardType_Tool2:
        return 2;
    case AwardType_Tool3:
        return 3;
    default:
        return 0;
    }
}

AwardGranter::AwardGranter(ResComponent* res, ToolComponent* tools, LifeComponent* lives, PetComponent* pets)
    : m_pRes(res), m_pTool(tools), m_pLife(lives), m_pPet(pets) {}

int64_t AwardGranter::balanceOf(int kind) const {
    const ResComponent* res = m_pRes;
    switch (kind) {
    case AwardType_Gold:
        return res->getMoney();
    case AwardType_Silver:
        return res->getCoin();
    case AwardType_Macaron1:
        return res->getMacaron1();
    case AwardType_Macaron2:
        return res->getMacaron2();
    default:
        return -1;
    }
}

bool AwardGranter::isKnown(int kind) { return kind >= AwardType_Gold && kind <= AwardType_Pet6; }

bool AwardGranter::canGrant(int kind, int count) const {
    if (!isKnown(kind)) {
        return false;
    }
    // Pets come before the count check because their count is ignored: kind 9 with count -1 still
    // passes while pet 1 is not owned.
    if (const int pet = petOf(kind)) {
        return m_pPet->getPetData(pet) == nullptr;
    }
    if (count < 0) {
        return false;
    }
    if (kind == AwardType_Lives) {
        return m_pLife->getLife() < LifeComponent::kMaxLives;
    }
    const int64_t balance = balanceOf(kind);
    // Tools have balance -1 and pass without a cap check. A currency is summed in 64 bits and must
    // stay below the cap: a balance 10 short of it refuses a count of 10.
    return balance < 0 || balance + count < ResComponent::kBalanceCap;
}

bool AwardGranter::grant(int kind, int count) const {
    if (!canGrant(kind, count)) {
        return false;
    }
    if (const int pet = petOf(kind)) {
        return m_pPet->addNewPet(pet);
    }
    if (const int tool = toolOf(kind)) {
        return m_pTool->AddTool(tool, static_cast<unsigned int>(count));
    }
    ResComponent* res = m_pRes;
    const auto n = static_cast<unsigned int>(count);
    switch (kind) {
    case AwardType_Gold:
        return res->AddMoney(n);
    case AwardType_Silver:
        return res->AddCoin(n);
    case AwardType_Macaron1:
        return res->AddMacaron1(n);
    case AwardType_Macaron2:
        return res->AddMacaron2(n);
    default:
        // Only lives get this far: canGrant refused unknown kinds, and pets and tools returned
        // above.
        m_pLife->addManyLife(count);
        return true;
    }
}

const char* AwardGranter::analyticsItem(int kind) {
    static const char* const kItems[] = {"金币", "银币", "马卡龙1", "1号道具", "2号道具", "马卡龙2", "3号道具", "生命"};
    if (kind >= AwardType_Gold && kind <= AwardType_Lives) {
        // The table follows the kinds from 1, so kind 4 reads index 3, "1号道具".
        return kItems[kind - AwardType_Gold];
    }
    return kind == AwardType_Pet4 ? "宠物4" : nullptr;
}
