// The logic tick, the message queue and the notification bus of Vesk_App.

#include "Vesk/I_Vesk_GameLogic.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Message.h"
#include "Vesk/Vesk_NotificationMessage_Request.h"
#include "Vesk/Vesk_NotificationMessage_Response.h"

namespace {

// Moves every element of a queue into a fresh snapshot; the snapshot holds
// what the queue held, so the queue can take new posts at once.
template <class T>
eng::Vector<T*> s_takeAll(eng::Vector<T*>* queue) {
    eng::Vector<T*> snapshot;
    if (queue != nullptr) {
        snapshot = *queue;
        queue->clear();
    }
    return snapshot;
}

}  // namespace

void Vesk_App::run(float dt) {
    const eng::Vector<Vesk_Message*> messages = s_takeAll(m_vMsgQueue);
    const eng::Vector<Vesk_NotificationMessage_Request*> deferred = s_takeAll(m_vNotifyQueue);
    if (m_pLogic == nullptr || !m_bRunning) {
        return;
    }
    // The logic may be replaced (or removed) from inside onMsg; use the
    // current one.
    for (Vesk_Message* message : messages) {
        if (m_pLogic != nullptr) {
            m_pLogic->onMsg(message);
        }
    }
    if (m_pLogic != nullptr) {
        m_pLogic->doRun(dt);
    }
    dropAbandonedListeners();
    for (Vesk_NotificationMessage_Request* request : deferred) {
        deliverNow(request->m_sName, request->m_sPayload);
    }
}

void Vesk_App::dropAbandonedListeners() {
    // A target whose count is exactly 1 is held by nothing but its listener:
    // the screen that registered it has gone.
    removeListenersIf([](const Vesk_NotificationMessage_Response& listener) {
        const eng::Ref* target = listener.getTarget();
        return target != nullptr && target->getReferenceCount() == 1;
    });
}

void Vesk_App::removeListenersIf(const std::function<bool(const Vesk_NotificationMessage_Response&)>& matches) {
    // Newest first. Removing a listener may destroy its target, whose
    // destructor may change the list again: every index is checked anew.
    for (size_t i = m_vNotifyListeners != nullptr ? m_vNotifyListeners->size() : 0; i > 0; --i) {
        if (m_vNotifyListeners == nullptr || i > m_vNotifyListeners->size()) {
            continue;
        }
        if (matches(*m_vNotifyListeners->at(i - 1))) {
            m_vNotifyListeners->erase(i - 1);
        }
    }
}

void Vesk_App::postMsg(Vesk_Message* message) {
    if (message != nullptr && m_vMsgQueue != nullptr) {
        if (m_msgObserver) {
            m_msgObserver(message->m_nID, message->m_nSubID);
        }
        m_vMsgQueue->pushBack(message);
    }
}

void Vesk_App::postNotify(const std::string& name, const std::string& payload, bool immediate) {
    if (m_postObserver) {
        m_postObserver(name, payload, immediate);
    }
    if (immediate) {
        deliverNow(name, payload);
        return;
    }
    if (m_vNotifyQueue != nullptr) {
        m_vNotifyQueue->pushBack(Vesk_NotificationMessage_Request::create(name, payload));
    }
}

void Vesk_App::postNotify(Vesk_NotificationMessage_Request* request, bool immediate) {
    if (request == nullptr) {
        return;
    }
    if (m_postObserver) {
        m_postObserver(request->m_sName, request->m_sPayload, immediate);
    }
    if (immediate) {
        const eng::RefPtr<Vesk_NotificationMessage_Request> alive(request);  // a handler may drop the last other hold
        deliverNow(request->m_sName, request->m_sPayload);
        return;
    }
    if (m_vNotifyQueue != nullptr) {
        m_vNotifyQueue->pushBack(request);
    }
}

void Vesk_App::deliverNow(const std::string& name, const std::string& payload) {
    if (m_vNotifyListeners == nullptr) {
        return;
    }
    // The snapshot keeps every listener (and so its target) alive during the
    // delivery; listeners added by a handler are not in it.
    const eng::Vector<Vesk_NotificationMessage_Response*> snapshot = *m_vNotifyListeners;
    const std::string nameCopy = name;
    const std::string payloadCopy = payload;
    for (size_t i = snapshot.size(); i > 0; --i) {
        Vesk_NotificationMessage_Response* listener = snapshot.at(i - 1);
        if (listener == nullptr || listener->getName() != nameCopy) {
            continue;
        }
        // Removed by a handler of this delivery: skipped from then on.
        if (m_vNotifyListeners == nullptr || !m_vNotifyListeners->contains(listener)) {
            continue;
        }
        listener->exec(payloadCopy);
    }
}

Vesk_NotificationMessage_Response* Vesk_App::addListener(const std::string& name, eng::Ref* target,
                                                         Vesk_NotifyHandler handler) {
    if (target == nullptr || handler == nullptr || m_vNotifyListeners == nullptr) {
        return nullptr;
    }
    auto* listener = new Vesk_NotificationMessage_Response();
    listener->set(name, target, handler);
    listener->autorelease();
    m_vNotifyListeners->pushBack(listener);
    return listener;
}

void Vesk_App::addNotifyListener(const std::string& name, eng::Ref* target, Vesk_NotifyHandler handler) {
    addListener(name, target, handler);
}

eng::ScopedHandle Vesk_App::addScopedNotifyListener(const std::string& name, eng::Ref* target,
                                                    Vesk_NotifyHandler handler) {
    const Vesk_NotificationMessage_Response* listener = addListener(name, target, handler);
    if (listener == nullptr) {
        return eng::ScopedHandle();
    }
    // By serial: the listener may be gone (dropped by the tick, removed with
    // its target) and its address taken by another by then.
    const uint64_t serial = listener->getSerial();
    return eng::ScopedHandle([serial] {
        if (Vesk_App::hasInstance()) {
            Vesk_App::getInstance()->removeListenersIf(
                [serial](const Vesk_NotificationMessage_Response& l) { return l.getSerial() == serial; });
        }
    });
}

void Vesk_App::removeNotifyListener(eng::Ref* target) {
    if (target == nullptr) {
        return;
    }
    removeListenersIf(
        [target](const Vesk_NotificationMessage_Response& listener) { return listener.getTarget() == target; });
}

void Vesk_App::removeNotifyListener(const std::string& name) {
    removeListenersIf(
        [&name](const Vesk_NotificationMessage_Response& listener) { return listener.getName() == name; });
}
