#pragma once
// A popup's call into the screen that opened it (a purchase telling its
// panel to refresh, a chooser handing back the chosen pet). The opener may
// have left the tree by the time the popup answers (its own exit, a jump
// to another screen), so the callback keeps the opener alive with a
// reference handle and runs only while the opener is in the running tree:
//   dialog->m_onChosen = OpenerCallback<int>(this, [this](int petId) { refreshPet(petId); });
//   ...
//   m_onChosen(petId);   // nothing when the opener is gone
// A popup that is a child of its opener would hold its parent: it calls
// reset() when it leaves the tree, so neither keeps the other alive.

#include <functional>
#include <utility>

#include "core/Node.h"
#include "object/RefPtr.h"

template <typename... Args>
class OpenerCallback {
public:
    OpenerCallback() = default;
    OpenerCallback(eng::Node* opener, std::function<void(Args...)> callback)
        : m_opener(opener), m_callback(std::move(callback)) {}

    // Runs the callback when it is set and its opener is in the running
    // tree; answers whether it ran.
    bool operator()(Args... args) const {
        if (!m_callback || !m_opener || !m_opener->isRunning()) {
            return false;
        }
        // A copy: the callback may replace or reset this one.
        std::function<void(Args...)> callback = m_callback;
        callback(std::forward<Args>(args)...);
        return true;
    }

    bool isSet() const { return static_cast<bool>(m_callback); }
    eng::Node* getOpener() const { return m_opener.get(); }
    // Drops the opener and the callback.
    void reset() {
        m_callback = nullptr;
        m_opener = nullptr;
    }

private:
    eng::RefPtr<eng::Node> m_opener;
    std::function<void(Args...)> m_callback;
};
