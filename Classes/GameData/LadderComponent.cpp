#include "GameData/LadderComponent.h"

LadderComponent* LadderComponent::getInstance() {
    static LadderComponent* s_instance = new LadderComponent();
    return s_instance;
}
