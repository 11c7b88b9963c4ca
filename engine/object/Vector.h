#pragma once
// A retaining array of engine objects: every element added (push, insert,
// copy of the array) is retained, every element removed (erase, clear,
// destruction) is released. Iterating over a copy is the safe way to call
// code that may change the original.

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "object/Ref.h"

namespace eng {

template <class T>
class Vector {
    static_assert(std::is_pointer<T>::value, "Vector holds pointers to Ref objects");

public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    Vector() = default;
    explicit Vector(size_t capacity) { m_data.reserve(capacity); }
    ~Vector() { clear(); }

    Vector(const Vector& other) : m_data(other.m_data) { retainAll(); }
    Vector(Vector&& other) noexcept : m_data(std::move(other.m_data)) { other.m_data.clear(); }
    Vector& operator=(const Vector& other) {
        if (this != &other) {
            Vector copy(other);
            swap(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept {
        if (this != &other) {
            clear();
            m_data = std::move(other.m_data);
            other.m_data.clear();
        }
        return *this;
    }

    void swap(Vector& other) noexcept { m_data.swap(other.m_data); }
    void reserve(size_t n) { m_data.reserve(n); }

    size_t size() const { return m_data.size(); }
    bool empty() const { return m_data.empty(); }

    // Null pointers are not stored.
    void pushBack(T object) {
        static_assert(std::is_convertible<T, const Ref*>::value, "Vector holds pointers to Ref objects");
        if (!object) {
            return;
        }
        m_data.push_back(object);
        object->retain();
    }
    void pushBack(const Vector& other) {
        for (T object : other.m_data) {
            pushBack(object);
        }
    }
    // Inserts before index; an index past the end appends.
    void insert(size_t index, T object) {
        if (!object) {
            return;
        }
        index = std::min(index, m_data.size());
        m_data.insert(m_data.begin() + static_cast<std::ptrdiff_t>(index), object);
        object->retain();
    }

    // Removes the first occurrence (or every one) of object.
    void eraseObject(T object, bool removeAll = false) {
        for (auto it = m_data.begin(); it != m_data.end();) {
            if (*it == object) {
                it = m_data.erase(it);
                object->release();
                if (!removeAll) {
                    return;
                }
            } else {
                ++it;
            }
        }
    }
    // Removes the element at index; out of range does nothing.
    void erase(size_t index) {
        if (index >= m_data.size()) {
            return;
        }
        T object = m_data[index];
        m_data.erase(m_data.begin() + static_cast<std::ptrdiff_t>(index));
        object->release();
    }
    iterator erase(iterator position) {
        T object = *position;
        auto next = m_data.erase(position);
        object->release();
        return next;
    }
    void popBack() {
        if (!m_data.empty()) {
            erase(m_data.size() - 1);
        }
    }
    void clear() {
        std::vector<T> old;
        old.swap(m_data);
        for (T object : old) {
            object->release();
        }
    }

    bool contains(T object) const { return std::find(m_data.begin(), m_data.end(), object) != m_data.end(); }
    // Index of the first occurrence, or -1.
    long getIndex(T object) const {
        auto it = std::find(m_data.begin(), m_data.end(), object);
        return it == m_data.end() ? -1 : static_cast<long>(it - m_data.begin());
    }

    // Null when out of range.
    T at(size_t index) const { return index < m_data.size() ? m_data[index] : nullptr; }
    T front() const { return m_data.empty() ? nullptr : m_data.front(); }
    T back() const { return m_data.empty() ? nullptr : m_data.back(); }

    iterator begin() { return m_data.begin(); }
    iterator end() { return m_data.end(); }
    const_iterator begin() const { return m_data.begin(); }
    const_iterator end() const { return m_data.end(); }

    const std::vector<T>& data() const { return m_data; }

private:
    void retainAll() {
        for (T object : m_data) {
            object->retain();
        }
    }

    std::vector<T> m_data;
};

}  // namespace eng
