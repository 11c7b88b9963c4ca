/*
 * Shows and removes a system dialog on the game's root layer, with a looping armature as its
 * content. install hands show and remove to GameData as a pair of callbacks, and uninstall
 * replaces them with an empty host. Without a running app neither call touches a layer.
 */
#include "UI/WaitingDialog.h"

#include "GameData/GameData.h"
#include "UI/GamePopupLayer.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"

namespace {

const char* const kPicture = "ui02.png";
const char* const kSheet = "ui02.plist";
const char* const kArmatureFile = "mapui.bundle/ani_prop_waiting.ExportJson";
const char* const kArmature = "ani_prop_waiting";
// Black at alpha 130 of 255, about half opaque, so the screen below stays visible.
const eng::Color4B kDim(0, 0, 0, 130);

// Null when there is no app instance; show and remove both test for it.
Vesk_GameLayer* rootLayer() { return Vesk_App::hasInstance() ? Vesk_App::getInstance()->getGameLayer() : nullptr; }

}  // namespace

void WaitingDialog::show(float seconds) {
    // The armature data is registered before create, which asks for the armature by name.
    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kPicture, kSheet, kArmatureFile);
    eng::Armature* armature = eng::Armature::create(kArmature);
    if (armature != nullptr) {
        // The first movement with its own transition and loop.
        armature->getAnimation()->playWithIndex(0);
    }
    // The armature is passed on even when its creation failed and it is null.
    GamePopupLayer* popup = GamePopupLayer::createWaitingWithColor(armature, kDim);
    if (Vesk_GameLayer* root = rootLayer()) {
        root->addSystemDialog(popup, seconds, true);
    }
}

void WaitingDialog::remove() {
    if (Vesk_GameLayer* root = rootLayer()) {
        root->removeSystemDialog();
    }
}

void WaitingDialog::install() { GameData::setWaitDialogHost({&WaitingDialog::show, &WaitingDialog::remove}); }

void WaitingDialog::uninstall() { GameData::setWaitDialogHost({}); }
