#include "GameLogic/PlayScene/MoveActions.h"

#include <cmath>
#include <utility>

#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/PlayScene/GameConfig_Play.h"
#include "GameLogic/PlayScene/GameWidget_ClipNode.h"
#include "core/Node.h"

namespace {

// The distance covered after s seconds of moving is (s / 0.12)^1.16 cells.
constexpr double kAcceleration = 1.16;
constexpr double kStepSeconds = 0.12;
constexpr float kStepSecondsF = 0.12f;
constexpr float kCell = static_cast<float>(GameConfig_Play::s_nChessCellSize);
// Past this fraction of a step the node is drawn whole again.
constexpr float kUnclipFraction = 0.96f;

// Half-cell offsets of the edge a portal step leaves its cell through and
// of the edge it enters the destination through (row 0 at the bottom).
struct PortalEdges {
    int code;
    eng::Vec2 exit;
    eng::Vec2 entry;
};

const PortalEdges s_portalEdges[] = {
    {PORTAL_UP, eng::Vec2(0.0f, -0.5f), eng::Vec2(0.0f, 0.5f)},
    {PORTAL_DOWN, eng::Vec2(0.0f, 0.5f), eng::Vec2(0.0f, -0.5f)},
    {PORTAL_RIGHT, eng::Vec2(-0.5f, 0.0f), eng::Vec2(0.5f, 0.0f)},
    {PORTAL_LEFT, eng::Vec2(0.5f, 0.0f), eng::Vec2(-0.5f, 0.0f)},
};

const PortalEdges& edgesOf(int code) {
    static const PortalEdges none{0, eng::Vec2(), eng::Vec2()};
    for (const PortalEdges& edges : s_portalEdges) {
        if (edges.code == code) return edges;
    }
    return none;
}

eng::Vec2 centreOf(const GameModel_ChessItemMoveStepInfo& step) {
    return MoveActions::getItemPos(step.m_nX, step.m_nY);
}

}  // namespace

MoveActions* MoveActions::create(std::vector<GameModel_ChessItemMoveStepInfo> path) {
    if (path.empty()) {
        return nullptr;
    }
    auto* action = new MoveActions();
    action->initWithPath(path);
    action->autorelease();
    return action;
}

MoveActions::~MoveActions() = default;

bool MoveActions::initWithPath(const std::vector<GameModel_ChessItemMoveStepInfo>& path) {
    m_vPath = path;
    return initWithDuration(getTimeToMove());
}

MoveActions* MoveActions::clone() const { return create(m_vPath); }

MoveActions* MoveActions::reverse() const { return nullptr; }

void MoveActions::startWithTarget(eng::Node* target) {
    m_nCurStep = -1;
    m_nPortalHalf = 0;
    eng::ActionInterval::startWithTarget(target);
    m_pClip = dynamic_cast<GameWidget_ClipNode*>(target);
    m_ptStart = target ? target->getPosition() : eng::Vec2();
}

float MoveActions::getTimeToMove() const {
    float total = static_cast<float>(std::pow(static_cast<double>(m_vPath.size()), 1.0 / kAcceleration));
    for (const GameModel_ChessItemMoveStepInfo& step : m_vPath) {
        total += static_cast<float>(step.m_nDelay);
    }
    return total * kStepSecondsF;
}

int MoveActions::getMoveActionIndex(float elapsed, float& fraction) const {
    bool pastEnd = false;
    return findStep(elapsed, fraction, pastEnd);
}

int MoveActions::findStep(float elapsed, float& fraction, bool& pastEnd) const {
    float waited = 0.0f;
    int index = -1;
    for (size_t i = 0; i < m_vPath.size(); ++i) {
        waited += static_cast<float>(m_vPath[i].m_nDelay) * kStepSecondsF;
        const double stepEnd =
            static_cast<double>(waited) + std::pow(static_cast<double>(i + 1), 1.0 / kAcceleration) * kStepSeconds;
        if (static_cast<double>(elapsed) <= stepEnd) {
            index = static_cast<int>(i);
            break;
        }
    }
    pastEnd = index < 0;
    if (pastEnd) {
        // Past the last step: every delay has been waited.
        index = 0;
    }
    if (elapsed < waited) {
        fraction = 0.0f;
    } else {
        fraction = static_cast<float>(std::pow((elapsed - waited) / kStepSeconds, kAcceleration) - index);
        if (fraction < 0.0f) fraction = 0.0f;
        if (fraction > 1.0f) fraction = 1.0f;
    }
    return index;
}

eng::Vec2 MoveActions::getItemXY(float px, float py) {
    return eng::Vec2(std::floor(px / kCell), std::floor(py / kCell));
}

eng::Vec2 MoveActions::getItemPos(float x, float y) {
    return eng::Vec2(kCell * x + static_cast<float>(GameConfig_Play::s_nChessCellSize / 2),
                     kCell * y + static_cast<float>(GameConfig_Play::s_nChessCellSize / 2));
}

void MoveActions::update(float progress) {
    eng::Node* node = getTarget();
    if (!node || m_vPath.empty()) {
        return;
    }
    float fraction = 0.0f;
    bool pastEnd = false;
    const int index = findStep(getDuration() * progress, fraction, pastEnd);
    const bool lastStep = pastEnd || index + 1 == static_cast<int>(m_vPath.size());
    if (!pastEnd) {
        if (m_vPath[static_cast<size_t>(index)].m_nPortal == 0) {
            updatePlainStep(index, fraction);
        } else {
            updatePortalStep(index, fraction);
        }
    }
    // The engine's last update (progress 1) ends the path whatever rounding
    // left of the last step's fraction.
    const bool end = progress >= 1.0f || (fraction >= 1.0f && lastStep);
    if (fraction > kUnclipFraction || end) {
        if (m_pClip) m_pClip->setClipClose();
        if (node->getOpacity() != 255) node->setOpacity(255);
    }
    // Only the end of the path: the end of an earlier step leaves the node
    // on that step's cell.
    if (end) {
        node->setPosition(centreOf(m_vPath.back()));
    }
}

void MoveActions::updatePlainStep(int index, float fraction) {
    eng::Node* node = getTarget();
    if (index != m_nCurStep) {
        if (m_pClip && index > 0) m_pClip->setClipClose();
        if (node->getOpacity() != 255) node->setOpacity(255);
        if (index > 0) {
            // From the cell of the step played last (the previous step when
            // the first update already lies past step 0).
            m_ptStart = centreOf(m_vPath[static_cast<size_t>(m_nCurStep >= 0 ? m_nCurStep : index - 1)]);
        }
        m_ptDelta = centreOf(m_vPath[static_cast<size_t>(index)]) - m_ptStart;
        m_nCurStep = index;
    }
    node->setPosition(m_ptStart + m_ptDelta * fraction);
}

void MoveActions::updatePortalStep(int index, float fraction) {
    eng::Node* node = getTarget();
    const GameModel_ChessItemMoveStepInfo& step = m_vPath[static_cast<size_t>(index)];
    const int half = static_cast<double>(fraction) < 0.5 ? 1 : 2;
    // A new step sets itself up even when the previous one ended in the
    // same half: a slow frame may first reach this step past its middle.
    if (half != m_nPortalHalf || index != m_nCurStep) {
        const PortalEdges& edges = edgesOf(step.m_nPortal);
        const eng::Vec2 source = getItemXY(node->getPositionX(), node->getPositionY());
        const eng::Vec2 exitPoint = getItemPos(source.x + edges.exit.x, source.y + edges.exit.y);
        const eng::Vec2 entryPoint = getItemPos(step.m_nX + edges.entry.x, step.m_nY + edges.entry.y);
        m_nPortalHalf = half;
        if (half == 1) {
            if (m_nCurStep >= 0) m_ptStart = centreOf(m_vPath[static_cast<size_t>(m_nCurStep)]);
            m_ptDelta = exitPoint - m_ptStart;
            if (m_pClip) m_pClip->setClipOut(static_cast<int>(source.x), static_cast<int>(source.y));
        } else {
            m_ptStart = entryPoint;
            node->setPosition(entryPoint);
            m_ptDelta = centreOf(step) - m_ptStart;
            if (m_pClip) m_pClip->setClipIn(step.m_nX, step.m_nY);
        }
        m_nCurStep = index;
    }
    const float part = fraction <= 0.5f ? fraction / 0.5f : (fraction - 0.5f) / 0.5f;
    node->setPosition(m_ptStart + m_ptDelta * part);
    // Fades out over the leaving half, in over the entering one.
    const float opacity = fraction < 0.5f ? (1.0f - 2.0f * fraction) * 255.0f : (fraction - 0.5f) / 0.5f * 255.0f;
    node->setOpacity(static_cast<uint8_t>(static_cast<int>(opacity)));
}
