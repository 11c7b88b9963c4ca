/*
 * Builds the pet house in code and keeps its figures in step with the game data. init registers
 * the armature files first, because initPetNode then creates the figures that use them, and lays
 * everything out through changeSize once the children exist. Each figure hands its record to
 * onPetTapped, which picks the dialog. A purchase comes back as a notice whose payload is the pet
 * id; updatePetAni looks that pet up again and passes the fresh record to the matching figure. The
 * listener is held only between onEnter and onExit.
 */
#include "Scenes/Pet/PetScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "GameData/PetConfigData.h"
#include "GameData/PetData.h"
#include "Guide/GuideScene.h"
#include "Scenes/Pet/PetFeedLayer.h"
#include "Scenes/Pet/PetNode.h"
#include "Scenes/Pet/PetShowLayer.h"
#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/TapHandler.h"
#include "UI/UpMenuLayer.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "Vesk/Vesk_NotificationMessage_Response.h"
#include "Vesk/Vesk_RandomStream.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "core/CallFunc.h"
#include "core/FadeOut.h"
#include "core/Layer.h"
#include "core/Sequence.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "render/TextureCache.h"
#include "ui/Button.h"

namespace {

// Where each of a page's five slots stands on the shelf: the back row
// (slots 0 to 2) and the front row (3 and 4).
struct Slot {
    float x;
    float y;
    float scale;
    int zOrder;
};
// The position in this table is the slot number, taken from a pet's index in the pet table. The
// front row has the higher z-orders, so its pets are drawn over the back row where they overlap.
constexpr Slot kSlots[PetScene::kPetsPerPage] = {
    {160.0f, 450.0f, 1.0f, 1},  {360.0f, 520.0f, 0.9f, 0}, {560.0f, 450.0f, 1.0f, 1},
    {240.0f, 170.0f, 1.05f, 3}, {480.0f, 240.0f, 1.0f, 2},
};
constexpr float kShelfSize = 720.0f;
constexpr float kBubbleFade = 0.5f;

// The player's level of an owned pet; 0 for a pet not owned.
int ownedLevel(int petId) {
    const PetData* pet = GameData::getInstance()->getPetData(petId);
    return pet != nullptr ? pet->m_nLevel : 0;
}

}  // namespace

PetScene::PetScene(const std::string& /*parameter*/) {}

PetScene::~PetScene() = default;

bool PetScene::init() {
    if (!Abs_Vesk_UI_View::init()) {
        return false;
    }
    eng::ArmatureDataManager* armatures = eng::ArmatureDataManager::getInstance();
    armatures->addArmatureFileInfo(PetNode::kIceFile);
    armatures->addArmatureFileInfo(kDecorationFile);
    armatures->addArmatureFileInfo(PetNode::kLightFile);

    m_pTopBar = UpMenuLayer::create(4);
    if (m_pTopBar != nullptr) {
        m_pTopBar->ignoreAnchorPointForPosition(false);
        m_pTopBar->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        addChild(m_pTopBar, kBarZ);
    }
    m_pBackground = eng::Sprite::create(kBackground);
    if (m_pBackground != nullptr) {
        m_pBackground->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        addChild(m_pBackground, -1);
    }
    m_pDecoration = eng::Armature::create("map_ani15");
    if (m_pDecoration != nullptr) {
        m_pDecoration->setRotation(-100.0f);
        addChild(m_pDecoration, 2);
        m_pDecoration->getAnimation()->playWithIndex(0);
    }
    m_pBackButton = eng::ui::Button::create("btn_back.png", "btn_back2.png", "", eng::ui::TextureResType::PLIST);
    TapHandler::attach(m_pBackButton, [] { Vesk_App::getInstance()->jumpView("MapScene", "", 0.0f); });
    addChild(m_pBackButton, 3);
    initPetNode();

    const eng::Size size = getContentSize();
    // Places the children just created, which have no positions yet apart from the pets on the
    // shelf.
    changeSize(size.width, size.height, size.width > size.height, 1.0f);
    if (m_pTopBar != nullptr) {
        // Starts after changeSize, because changeSize stops the bar's actions and would end the
        // slide at once.
        GameHelper::doEdgeMoveInAnimation(EDGE_TYEP_TOP, m_pTopBar, this, 0.1f, 0.0f, nullptr);
    }
    return true;
}

void PetScene::initPetNode() {
    GameData* data = GameData::getInstance();
    std::vector<PetConfigData*> all;
    data->getAllPetList(all);
    std::vector<PetData*> owned;
    data->getOwnPetList(owned);

    m_pShelf = eng::Layer::create();
    m_pShelf->ignoreAnchorPointForPosition(false);
    m_pShelf->setContentSize(eng::Size(kShelfSize, kShelfSize));
    m_pShelf->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    addChild(m_pShelf, 2);

    m_nPetCount = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        MyPetNodeData record{all[i]->m_nId, 0, false};
        for (const PetData* pet : owned) {
            if (pet->m_nId == record.petId) {
                // The level is looked up again by id, so a pet outside the owned list keeps level
                // 0 and owned false, which gives the frozen figure.
                record.level = ownedLevel(record.petId);
                record.owned = true;
            }
        }
        PetNode* node = PetNode::create(record);
        if (node == nullptr) {
            // A figure that can't be built leaves a gap: slot, page and tag come from the table
            // index, so the later pets keep their places.
            continue;
        }
        const int index = static_cast<int>(i);
        // Index 7, for example, gives slot 7 % 5 = 2 and page 7 / 5 = 1, so that pet stands at x 1
        // * 720 + 560 = 1280, y 450.
        const Slot& slot = kSlots[index % kPetsPerPage];
        const float page = static_cast<float>(index / kPetsPerPage);
        // The lambda holds the scene as a plain pointer, so a figure must not outlive the scene;
        // it hangs under the shelf, which is the scene's child.
        node->m_callback = [this](eng::Ref* /*sender*/, const MyPetNodeData& tapped) { onPetTapped(tapped); };
        node->setTag(index + 1);
        // Named after its page of the shelf ("ShelfPage0" is on the screen).
        node->setName("ShelfPage" + std::to_string(index / kPetsPerPage));
        node->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        node->setPosition(eng::Vec2(page * kPageWidth + slot.x, slot.y));
        node->setScale(slot.scale);
        m_pShelf->addChild(node, slot.zOrder);
        ++m_nPetCount;
    }
}

// The cast also gives null for a shelf child that is no pet figure, since the speech bubble is
// added to the same shelf. Callers must expect null.
PetNode* PetScene::getPetNode(int tag) const {
    return m_pShelf != nullptr ? dynamic_cast<PetNode*>(m_pShelf->getChildByTag(tag)) : nullptr;
}

// Ownership is taken from the figure's own record, not from GameData, so the choice of dialog is
// right only as long as updatePetAni has been told of each purchase.
void PetScene::onPetTapped(const MyPetNodeData& data) {
    Abs_Vesk_UI_View* dialog = nullptr;
    if (data.owned) {
        GuideScene::changeStepGuide();
        dialog = PetFeedLayer::createMe(std::to_string(data.petId));
    } else {
        dialog = PetShowLayer::createMe(std::to_string(data.petId));
    }
    if (dialog != nullptr) {
        addChild(dialog, kDialogZ);
    }
}

void PetScene::onEnter() {
    Abs_Vesk_UI_View::onEnter();
    Vesk_App::getInstance()->addNotifyListener(kUpdateNotice, this, vesk_notify_selector(PetScene::updatePetAni));
    GuideScene::showGuideScene(this, kGuideId, GuideObjEnum_Pet);
}

// Removes the listener so that no notice reaches a house that has left the stage. Of the armature
// files only the light's is dropped here; the ice and decoration files stay registered.
void PetScene::onExit() {
    Abs_Vesk_UI_View::onExit();
    Vesk_App::getInstance()->removeNotifyListener(this);
    eng::TextureCache::getInstance()->removeTextureForKey(kBackground);
    eng::ArmatureDataManager::getInstance()->removeArmatureFileInfo(PetNode::kLightFile);
}

// Takes the pet id as decimal text, the form PetShowLayer posts. The pet must already be in
// GameData when the notice arrives, because an id without an owned pet is ignored.
void PetScene::updatePetAni(const std::string& payload) {
    const int id = Vesk_Helper::string_atoi(payload, 0);
    const PetData* pet = GameData::getInstance()->getPetData(id);
    if (pet == nullptr) {
        return;
    }
    for (int tag = 1; tag <= m_nPetCount; ++tag) {
        PetNode* node = getPetNode(tag);
        // Figures are compared by pet id because tags follow the order of the pet table, not the
        // ids.
        if (node != nullptr && node->getPetNodeData().petId == id) {
            node->updatePetAni(MyPetNodeData{id, pet->m_nLevel, true});
        }
    }
}

void PetScene::onKeyBack() {
    if (GameData::getInstance()->m_bGuideRunning) {
        return;
    }
    if (!closeTopChildView()) {
        Vesk_App::getInstance()->jumpView("MapScene", "", 0.0f);
    }
}

eng::Rect PetScene::getGuideRect(const std::string& name) {
    if (name == "pet_store_2") {
        // Tag 2 is the pet in the table's second row. Another name, or no such figure, falls
        // through to the default rectangle below.
        if (PetNode* second = getPetNode(2)) {
            return Vesk_UI_Helper::getNodeToWorldBox(second);
        }
    }
    return eng::Rect();
}

// Works as a toggle: with no bubble up, a call opens one at the drawn pet, and the next successful
// call fades it out without opening another. A draw that hits no pet returns before either, so a
// bubble already shown stays up.
void PetScene::showDuiHua() {
    const int n = Vesk_RandomStream::screens().nextInt(1, 5);
    PetNode* pet = n <= m_nPetCount ? getPetNode(n) : nullptr;
    if (pet == nullptr) {
        return;
    }
    if (m_pBubble != nullptr) {
        // The local copy is what the closing lambda removes, since the member is cleared below
        // while the fade still runs. Clearing it at once lets the next call open a new bubble
        // without waiting for the old one to go.
        eng::Sprite* bubble = m_pBubble;
        m_pBubbleLabel->runAction(eng::FadeOut::create(kBubbleFade));
        bubble->runAction(eng::Sequence::create(eng::FadeOut::create(kBubbleFade),
                                                eng::CallFunc::create([bubble] { bubble->removeFromParent(); }),
                                                nullptr));
        m_pBubble = nullptr;
        m_pBubbleLabel = nullptr;
        return;
    }
    const PetConfigData* row = GameData::getInstance()->getPetById(pet->getPetNodeData().petId);
    if (row == nullptr) {
        return;
    }
    // A frozen pet has a single line to say; an owned one picks between two at random.
    std::string key = row->m_sBubbleKey;
    if (pet->getPetNodeData().owned) {
        key = Vesk_RandomStream::screens().nextInt(0, 1) == 0 ? row->m_sOwnedBubbleKey1 : row->m_sOwnedBubbleKey2;
    }
    m_pBubble = eng::Sprite::createWithSpriteFrameName("panel_duihuak.png");
    if (m_pBubble == nullptr) {
        return;
    }
    // The anchor is the bubble's bottom right corner, so the bubble spreads up and to the left of
    // the pet. For pet 1 at (160, 450) that corner lands at (165, 470).
    m_pBubble->setAnchorPoint(eng::Vec2(1.0f, 0.0f));
    m_pBubble->setPosition(eng::Vec2(pet->getPositionX() + 5.0f, pet->getPositionY() + 20.0f));
    m_pShelf->addChild(m_pBubble, 100);
    const eng::Size& box = m_pBubble->getContentSize();
    m_pBubbleLabel =
        eng::Label::createWithSystemFont(GameHelper::getLanguageString("pet_scene", key, ""), "", 25, eng::Size::ZERO,
                                         eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
    m_pBubbleLabel->setPosition(eng::Vec2(box.width / 2.0f, box.height / 2.0f + 18.0f));
    m_pBubble->addChild(m_pBubbleLabel, 1);
    GameHelper::updateTextLabelWithType(m_pBubbleLabel, TEXT_TYEP_NORMAL);
    GameHelper::updateTextLabelSize(m_pBubbleLabel, eng::Size(200, 110), false);
    // Pet 1 stands in the leftmost slot, where a bubble spreading left would run towards the
    // screen edge. The half turn mirrors the bubble about its anchor on the right side.
    if (n == 1) {
        // The bubble opens to the right; its text still reads normally.
        m_pBubble->setRotationSkewY(180.0f);
        m_pBubbleLabel->setRotationSkewY(-180.0f);
    }
}

// May run again at any size, so each position and scale is set afresh, not adjusted. The bar has
// to be placed before fitShelf runs, because fitShelf measures the bar's lower edge.
void PetScene::changeSize(float width, float height, bool landscape, float scale) {
    Abs_Vesk_UI_View::changeSize(width, height, landscape, scale);
    const eng::Size content = getContentSize();
    if (m_pTopBar != nullptr) {
        // A slide-in still running would go on moving the bar away from the position set below.
        m_pTopBar->stopAllActions();
        m_pTopBar->fitWidth(content.width);
        // The bar is anchored at its bottom centre, so subtracting its height puts its upper edge
        // at the top of the view. The height is read after fitWidth, which may change it.
        m_pTopBar->setPosition(eng::Vec2(content.width / 2.0f, content.height - m_pTopBar->getContentSize().height));
    }
    if (m_pBackground != nullptr) {
        const eng::Size& picture = m_pBackground->getContentSize();
        m_pBackground->setPosition(eng::Vec2(width / 2.0f, height / 2.0f));
        if (picture.width > 0.0f && picture.height > 0.0f) {
            // The larger ratio makes the picture cover the whole screen and lets the excess run
            // over the edges. A 640 x 960 picture on a 1280 x 960 screen would get max(2, 1) = 2
            // and overflow in height.
            m_pBackground->setScale(std::max(width / picture.width, height / picture.height));
        }
    }
    if (m_pBackButton != nullptr) {
        const eng::Size& button = m_pBackButton->getContentSize();
        m_pBackButton->setPosition(eng::Vec2(button.width / 2.0f + 5.0f, button.height / 2.0f + 5.0f));
    }
    if (m_pDecoration != nullptr) {
        m_pDecoration->setPosition(eng::Vec2(0.0f, content.height - 100.0f));
    }
    if (m_pShelf != nullptr) {
        // Full scale is restored before measuring; otherwise a shelf reduced for a small screen
        // would be measured at that reduced size and not grow back.
        m_pShelf->setScale(1.0f);
        m_pShelf->setPosition(eng::Vec2(width / 2.0f, width >= height ? height / 2.0f : height / 2.0f - 50.0f));
        fitShelf(width, height);
    }
}

void PetScene::fitShelf(float width, float height) {
    // The first page's pets, the ones on the screen (nothing scrolls the
    // shelf), below the top bar: a low screen takes the shelf smaller.
    bool any = false;
    eng::Rect page;
    for (int tag = 1; tag <= std::min(m_nPetCount, kPetsPerPage); ++tag) {
        if (PetNode* node = getPetNode(tag)) {
            const eng::Rect box = Vesk_UI_Helper::getWorldToNodeBox(this, PopupFrame::drawnWorldBox(node));
            // Until a box with some width has been found, page is replaced and not joined, so an
            // empty first box doesn't stretch the union. If no box has width, the shelf is left as
            // changeSize set it.
            page = any ? page.unionWithRect(box) : box;
            any = any || box.size.width > 0.0f;
        }
    }
    if (!any) {
        return;
    }
    float top = height;
    if (m_pTopBar != nullptr && m_pTopBar->isVisible()) {
        // The pets may reach up to the bar's lower edge. The cap at height matters when the bar
        // stands above the screen, where its edge would allow too much room.
        top = std::min(height,
                       Vesk_UI_Helper::getWorldToNodeBox(this, Vesk_UI_Helper::getNodeToWorldBox(m_pTopBar)).getMinY());
    }
    PopupFrame::fitDrawn(this, m_pShelf, page, width, top);
}
