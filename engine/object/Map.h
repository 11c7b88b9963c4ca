/*
 * Wraps an unordered_map of raw pointers in which each stored pointer stands for one reference.
 * Changes to the table are finished before release() runs, because a release may delete the object
 * and its destructor may call back into the same map. Lookups and iteration hand out borrowed
 * pointers without retaining them.
 */
#pragma once
// A retaining map from keys to engine objects: insert retains the value,
// erase, replacement, clear and destruction release it.

#include <cstddef>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "object/Ref.h"

namespace eng {

template <class K, class V>
class Map {
    static_assert(std::is_pointer<V>::value, "Map holds pointers to Ref objects");

public:
    using const_iterator = typename std::unordered_map<K, V>::const_iterator;

    Map() = default;
    ~Map() { clear(); }
    // Copying the table copies only pointers, so the copy needs its own reference to each value.
    Map(const Map& other) : m_data(other.m_data) {
        for (auto& entry : m_data) {
            entry.second->retain();
        }
    }
    Map& operator=(const Map& other) {
        if (this != &other) {
            // After the swap the temporary holds the old table, and its destructor releases those
            // values.
            Map copy(other);
            m_data.swap(copy.m_data);
        }
        return *this;
    }

    // Replaces (and releases) any value already stored under key.
    void insert(const K& key, V object) {
        static_assert(std::is_convertible<V, const Ref*>::value, "Map holds pointers to Ref objects");
        // Null is ignored and an entry already under key stays, so a null from at() can only mean
        // absent.
        if (!object) {
            return;
        }
        // Retaining before the release below keeps an object alive when it is inserted again under
        // its own key: its count goes 1, 2, 1 and never reaches 0.
        object->retain();
        auto it = m_data.find(key);
        if (it != m_data.end()) {
            V old = it->second;
            it->second = object;
            old->release();
        } else {
            m_data.emplace(key, object);
        }
    }
    void erase(const K& key) {
        auto it = m_data.find(key);
        if (it != m_data.end()) {
            V old = it->second;
            m_data.erase(it);
            old->release();
        }
    }
    void clear() {
        // Releasing from a local table lets destructors use this map, which is already empty;
        // anything they insert stays in it.
        std::unordered_map<K, V> old;
        old.swap(m_data);
        for (auto& entry : old) {
            entry.second->release();
        }
    }

    // Null when absent.
    V at(const K& key) const {
        auto it = m_data.find(key);
        return it == m_data.end() ? nullptr : it->second;
    }
    bool contains(const K& key) const { return m_data.find(key) != m_data.end(); }
    size_t size() const { return m_data.size(); }
    bool empty() const { return m_data.empty(); }
    // The keys are a snapshot, so a caller can walk them while erasing entries.
    std::vector<K> keys() const {
        std::vector<K> result;
        result.reserve(m_data.size());
        for (auto& entry : m_data) {
            result.push_back(entry.first);
        }
        return result;
    }

    const_iterator begin() const { return m_data.begin(); }
    const_iterator end() const { return m_data.end(); }

private:
    std::unordered_map<K, V> m_data;
};

}  // namespace eng
