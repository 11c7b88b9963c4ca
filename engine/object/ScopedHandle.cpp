#include "object/ScopedHandle.h"

#include <utility>

namespace eng {

ScopedHandle::ScopedHandle(Remover remover) noexcept : m_remover(std::move(remover)) {}

ScopedHandle::~ScopedHandle() { reset(); }

ScopedHandle::ScopedHandle(ScopedHandle&& other) noexcept : m_remover(std::move(other.m_remover)) {
    other.m_remover = nullptr;
}

ScopedHandle& ScopedHandle::operator=(ScopedHandle&& other) noexcept {
    if (this != &other) {
        reset();
        m_remover = std::move(other.m_remover);
        other.m_remover = nullptr;
    }
    return *this;
}

void ScopedHandle::reset() {
    // Cleared before the call: a remover that reaches this handle again
    // (through the object it removes) finds nothing left to do.
    Remover remover = std::move(m_remover);
    m_remover = nullptr;
    if (remover) {
        remover();
    }
}

void ScopedHandle::dismiss() noexcept { m_remover = nullptr; }

}  // namespace eng
