#pragma once
// The record a pet figure is built from: which pet, at which level, and
// whether the player owns it (a pet not owned stands frozen).

struct MyPetNodeData {
    int petId = 0;
    int level = 0;
    bool owned = false;
};
