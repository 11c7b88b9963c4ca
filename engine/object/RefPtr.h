#pragma once
// RefPtr<T>: a retained member in one field. The handle holds exactly one
// reference to its object while it points at it, so the object's count is
// what it would be with a hand-paired retain() and release():
//
//   RefPtr<Sprite> m_icon;            // null
//   m_icon.reset(sprite);             // retains sprite, releases the old one
//   m_icon = nullptr;                 // releases
//
// reset() retains the new object before it releases the old one and stores
// the new pointer first, so setting the same object again changes nothing
// and the old object's destructor already sees the new value.
// adopt() takes over a reference the caller owns (a new object at count 1)
// without retaining; detach() hands the reference back without releasing.

#include <cstddef>
#include <type_traits>
#include <utility>

namespace eng {

template <class T>
class RefPtr {
public:
    RefPtr() noexcept = default;
    RefPtr(std::nullptr_t) noexcept {}  // so that "= nullptr" and "return nullptr" read as for a pointer
    // Retains object (when not null).
    explicit RefPtr(T* object) : m_object(object) {
        if (m_object) {
            m_object->retain();
        }
    }
    RefPtr(const RefPtr& other) : RefPtr(other.m_object) {}
    RefPtr(RefPtr&& other) noexcept : m_object(other.m_object) { other.m_object = nullptr; }
    template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
    RefPtr(RefPtr<U>&& other) noexcept : m_object(other.detach()) {}
    ~RefPtr() { reset(); }

    // Takes over one reference that the caller holds.
    static RefPtr adopt(T* object) noexcept {
        RefPtr handle;
        handle.m_object = object;
        return handle;
    }

    // reset() retains the new object before it releases the old one, so a
    // handle assigned to itself keeps its reference.
    RefPtr& operator=(const RefPtr& other) {  // NOLINT(bugprone-unhandled-self-assignment)
        reset(other.m_object);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            T* old = m_object;
            m_object = other.m_object;
            other.m_object = nullptr;
            if (old) {
                old->release();
            }
        }
        return *this;
    }
    RefPtr& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    // Points at object (retained), then releases the previous object.
    void reset(T* object = nullptr) {
        if (object) {
            object->retain();
        }
        T* old = m_object;
        m_object = object;
        if (old) {
            old->release();
        }
    }
    // Gives up the reference without releasing it; the handle is null after.
    T* detach() noexcept {
        T* object = m_object;
        m_object = nullptr;
        return object;
    }

    T* get() const noexcept { return m_object; }
    T* operator->() const noexcept { return m_object; }
    T& operator*() const noexcept { return *m_object; }
    explicit operator bool() const noexcept { return m_object != nullptr; }

    void swap(RefPtr& other) noexcept { std::swap(m_object, other.m_object); }

private:
    T* m_object = nullptr;
};

template <class T, class U>
bool operator==(const RefPtr<T>& a, const RefPtr<U>& b) {
    return a.get() == b.get();
}
template <class T, class U>
bool operator!=(const RefPtr<T>& a, const RefPtr<U>& b) {
    return a.get() != b.get();
}
template <class T, class U>
bool operator==(const RefPtr<T>& a, const U* b) {
    return a.get() == b;
}
template <class T, class U>
bool operator!=(const RefPtr<T>& a, const U* b) {
    return a.get() != b;
}
template <class T, class U>
bool operator==(const U* a, const RefPtr<T>& b) {
    return a == b.get();
}
template <class T, class U>
bool operator!=(const U* a, const RefPtr<T>& b) {
    return a != b.get();
}
template <class T>
bool operator==(const RefPtr<T>& a, std::nullptr_t) {
    return !a;
}
template <class T>
bool operator!=(const RefPtr<T>& a, std::nullptr_t) {
    return static_cast<bool>(a);
}

}  // namespace eng
