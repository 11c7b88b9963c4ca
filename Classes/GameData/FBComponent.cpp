#include "GameData/FBComponent.h"

FBComponent* FBComponent::getInstance() {
    static FBComponent* s_instance = new FBComponent();
    return s_instance;
}
