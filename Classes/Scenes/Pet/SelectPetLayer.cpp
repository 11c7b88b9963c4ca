#include "Scenes/Pet/SelectPetLayer.h"

#include <vector>

#include "GameData/GameData.h"
#include "GameData/PetData.h"
#include "Scenes/Title/GuideScene.h"
#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/Shader.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "core/CallFuncN.h"
#include "core/Sequence.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

// Icons in a row, this far apart, centred in the icon row.
constexpr float kIconStep = 130.0f;

}  // namespace

SelectPetLayer* SelectPetLayer::createMe(const std::string& parameter) {
    return Vesk_Mgr_DynamicView::createMeFor<SelectPetLayer>(kViewName, parameter);
}

void SelectPetLayer::registerView() {
    Vesk_Mgr_DynamicView::create(kViewName, [](const std::string& parameter) -> Abs_Vesk_UI_View* {
        return SelectPetLayer::createMe(parameter);
    });
}

SelectPetLayer::SelectPetLayer(const std::string& parameter)
    : m_nSelectedPetId(Vesk_Helper::string_atoi(parameter, 0)) {}

SelectPetLayer::~SelectPetLayer() {
    m_callback = nullptr;
    PopupFrame::dropContent(m_pContentLayer);
}

bool SelectPetLayer::init() {
    if (!Abs_Vesk_UI_View::init()) {
        return false;
    }
    m_pShader = Shader::create(eng::Color4B(0, 0, 0, 130));
    addChild(m_pShader, 0);
    ViewLayout layout(kLayoutFile);
    if (eng::ui::Widget* root = layout.getRoot()) {
        addChild(root, 1);
        m_pContentLayer = PopupFrame::findContent(layout);
        PopupFrame::setText(layout.find<eng::ui::Text>("Title"),
                            GameHelper::getLanguageString("pet_select", "title", ""), TEXT_TYEP_BOLD_LANGUAGE);
        PopupFrame::setText(layout.findOptional<eng::ui::Text>("Ok"),
                            GameHelper::getLanguageString("pet_select", "ok_button", ""), TEXT_TYEP_WHITE_SHADOW);
        m_pIconRow = layout.find<eng::ui::Layout>("PetNodeLayer");
        m_pOkButton = layout.find<eng::ui::Button>("OkButton");
        TapHandler::attach(m_pOkButton, [this] {
            GuideScene::changeStepGuide();
            close(true);
        });
        TapHandler::attach(layout.find<eng::ui::Button>("CloseButton"), [this] { close(false); });
        initIcons();
    }
    const eng::Size size = getContentSize();
    changeSize(size.width, size.height, size.width > size.height, 1.0f);
    GameHelper::doEnterAnimation(false, m_pContentLayer, this);
    return true;
}

void SelectPetLayer::initIcons() {
    if (m_pIconRow == nullptr) {
        return;
    }
    std::vector<PetData*> owned;
    GameData::getInstance()->getOwnPetList(owned);
    const eng::Size& row = m_pIconRow->getContentSize();
    const float first = row.width / 2.0f - kIconStep * static_cast<float>(owned.size() - 1) / 2.0f;
    for (size_t i = 0; i < owned.size(); ++i) {
        const int id = owned[i]->m_nId;
        const std::string frame = "icon_cwtx" + std::to_string(id);
        auto* icon = eng::ui::Button::create(frame + ".png", "", frame + "_0.png", eng::ui::TextureResType::PLIST);
        icon->setTag(id);
        icon->setPosition(eng::Vec2(first + kIconStep * static_cast<float>(i), row.height / 2.0f));
        icon->setBright(id != m_nSelectedPetId);
        TapHandler::attach(icon, [this, id] { choose(id); });
        m_pIconRow->addChild(icon, 1);
    }
}

eng::ui::Button* SelectPetLayer::getPetIcon(int petId) const {
    return m_pIconRow != nullptr ? dynamic_cast<eng::ui::Button*>(m_pIconRow->getChildByTag(petId)) : nullptr;
}

void SelectPetLayer::choose(int petId) {
    if (m_bClosing || petId == m_nSelectedPetId || getPetIcon(petId) == nullptr) {
        return;
    }
    GuideScene::changeStepGuide();
    if (eng::ui::Button* old = getPetIcon(m_nSelectedPetId)) {
        old->setBright(true);
    }
    m_nSelectedPetId = petId;
    getPetIcon(petId)->setBright(false);
}

void SelectPetLayer::close(bool confirmed) {
    if (m_bClosing) {
        return;
    }
    m_bClosing = true;
    eng::CallFuncN* first = eng::CallFuncN::create([this, confirmed](eng::Node*) {
        if (confirmed && m_callback) {
            m_callback(this, m_nSelectedPetId);
        }
    });
    eng::CallFuncN* remove = eng::CallFuncN::create([this](eng::Node*) { removeFromParent(); });
    if (m_pContentLayer == nullptr) {
        runAction(eng::Sequence::create(first, remove, nullptr));
        return;
    }
    GameHelper::doRemoveAnimation(false, m_pContentLayer, this, first, remove);
}

void SelectPetLayer::doQuitEvent() { close(false); }

eng::Rect SelectPetLayer::getGuideRect(const std::string& name) {
    if (name == "select_pet_ok" && m_pOkButton != nullptr) {
        return Vesk_UI_Helper::getNodeToWorldBox(m_pOkButton);
    }
    if (name == "select_pet_6") {
        if (eng::ui::Button* icon = getPetIcon(6)) {
            return Vesk_UI_Helper::getNodeToWorldBox(icon);
        }
    }
    return eng::Rect();
}

void SelectPetLayer::changeSize(float width, float height, bool landscape, float scale) {
    Abs_Vesk_UI_View::changeSize(width, height, landscape, scale);
    PopupFrame::centre(this, m_pContentLayer, m_pShader, width, height, m_bClosing);
    if (m_pContentLayer == nullptr) {
        return;
    }
    if (width < height) {
        m_pContentLayer->setPositionY(m_pContentLayer->getPositionY() + 150.0f);
        m_pContentLayer->setScale(1.0f);
    } else {
        const float panelHeight = m_pContentLayer->getContentSize().height;
        if (panelHeight > 0.9f * height) {
            m_pContentLayer->setScale(height / panelHeight * 0.9f);
        }
    }
}
