#pragma once
// The kind of screen that starts a tutorial guide. The overlay keeps the
// screen itself and does not read the kind; the values follow the screens
// that start guides (there is no kind 4).

enum GuideObjEnum {
    GuideObjEnum_Play = 0,       // play screen
    GuideObjEnum_Map = 1,        // level map
    GuideObjEnum_LevelInfo = 2,  // level-start dialog
    GuideObjEnum_HideLevel = 3,  // hidden-level entrance
    GuideObjEnum_SelectPet = 5,  // choose-pet dialog
    GuideObjEnum_Pet = 6,        // pet house and feeding dialog
};
