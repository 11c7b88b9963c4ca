#include "GameData/FBComponent.h"

FBComponent* FBComponent::getInstance() {
    static FBComponent* s_instance = new FBComponent();
    return s_instance;
}

void FBComponent::clearAccount() {
    m_bLogined = false;
    m_sFBId.clear();
    m_sFBName.clear();
    m_sFBIcon.clear();
}
