#pragma once
// ScopedHandle: owns one registration (a bus listener, a scheduler key) and
// undoes it when it goes. It is move-only: exactly one handle undoes a
// registration, once, when it is reset, assigned over or destroyed.
//
//   m_tick = scheduler->scopedKey(ENG_SCHEDULE_SELECTOR(App::run), this);
//   ...
//   m_tick.reset();   // unschedules now (the destructor would too)
//
// dismiss() keeps the registration and forgets how to undo it.

#include <functional>

namespace eng {

class ScopedHandle {
public:
    using Remover = std::function<void()>;

    ScopedHandle() noexcept = default;
    explicit ScopedHandle(Remover remover) noexcept;
    ~ScopedHandle();

    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    ScopedHandle(ScopedHandle&& other) noexcept;
    // Undoes this handle's registration, then takes over the other's.
    ScopedHandle& operator=(ScopedHandle&& other) noexcept;

    // Undoes the registration now; a second reset does nothing.
    void reset();
    void dismiss() noexcept;
    bool isActive() const noexcept { return static_cast<bool>(m_remover); }

private:
    Remover m_remover;
};

}  // namespace eng
