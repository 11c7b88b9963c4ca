#pragma once
// Runs its action `times` times in a row; stopped from inside the action,
// it runs no further.

#include "core/ActionInterval.h"
#include "object/RefPtr.h"

namespace eng {

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return m_inner.get(); }

private:
    Repeat() = default;
    ~Repeat() override;

    RefPtr<FiniteTimeAction> m_inner;
    unsigned int m_times = 1;
    unsigned int m_completed = 0;
};

}  // namespace eng
