/*
 * Builds and takes down the world a board view test runs in, and offers small queries on the
 * resulting node tree. SetUp prepares resources, model counts, logic object and armatures; a test
 * then fills the board model and calls makeBoardView, after which the layer query reads the view's
 * item root. TearDown undoes this in reverse, the view first and the resources last.
 */
#include "BoardViewFixture.h"

#include "core/Scene.h"
#include "render/ArmatureDataManager.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"

void BoardViewTest::SetUp() {
    UIKitTest::SetUp();
    m_resources = std::make_unique<PlaySceneResources>("orbis_boardview_");

    // Both counts must be set before getArmatureList, which is handed this model.
    model->m_nAniItemCount = 26;
    model->m_nEffectItemCount = 16;
    m_pLogic = new GameLogic();
    m_pLogic->loadJewelFxConfigure();
    for (const GameLogic::ArmatureFile& file : GameLogic::getArmatureList(*model)) {
        eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(file.atlasPicture, file.atlasSheet, file.file);
    }
}

void BoardViewTest::TearDown() {
    if (m_pView) {
        m_pView->removeFromParent();
        m_pView = nullptr;
    }
    if (m_pLogic) {
        m_pLogic->release();
        m_pLogic = nullptr;
    }
    UIKitTest::TearDown();
    m_resources.reset();
}

GameWidget_Chessboard* BoardViewTest::makeBoardView() {
    GameWidget_Chessboard* view = GameWidget_Chessboard::create();
    if (!view) {
        return nullptr;
    }
    const int cell = GameConfig_Play::s_nChessCellSize;
    // The model and cell size are given before the view joins the scene, so it is complete when it
    // enters.
    view->setModel(&m_board, cell, cell);
    view->setPosition(640, 640);
    scene()->addChild(view);
    // A plain pointer to the latest view: a test that builds another one removes the old view
    // itself first, since TearDown removes only this one.
    m_pView = view;
    return view;
}

std::vector<eng::Node*> BoardViewTest::layer(int order) const {
    std::vector<eng::Node*> nodes;
    if (m_pView && m_pView->getItemRoot()) {
        for (eng::Node* child : m_pView->getItemRoot()->getChildren()) {
            if (child->getLocalZOrder() == order) nodes.push_back(child);
        }
    }
    return nodes;
}

std::string armatureNameOf(const eng::Node* node) {
    // The cast gives null for a null node as well as for another node type, so both yield an empty
    // name.
    const auto* armature = dynamic_cast<const eng::Armature*>(node);
    return armature ? armature->getArmatureName() : std::string();
}

std::string movementOf(const eng::Node* node) {
    const auto* armature = dynamic_cast<const eng::Armature*>(node);
    return armature ? armature->getAnimation()->getCurrentMovementID() : std::string();
}

int occurrences(const std::string& text, const std::string& needle) {
    int count = 0;
    // The search resumes after the whole match, so overlapping matches count once: "aa" occurs
    // once in "aaa".
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++count;
    return count;
}
