#pragma once
// A render command: a function run during the render pass, in the order
// of global z-order (stable, so commands of equal z keep visit order).

#include <functional>

namespace eng {

class CustomCommand {
public:
    CustomCommand() = default;
    explicit CustomCommand(float globalZOrder) : m_globalZOrder(globalZOrder) {}

    void init(float globalZOrder) { m_globalZOrder = globalZOrder; }
    float getGlobalZOrder() const { return m_globalZOrder; }

    std::function<void()> func;

private:
    float m_globalZOrder = 0.0f;
};

}  // namespace eng
