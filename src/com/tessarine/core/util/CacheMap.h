#ifndef COM_TESSARINE_CORE_UTIL_CACHEMAP_H
#define COM_TESSARINE_CORE_UTIL_CACHEMAP_H

#include <deque>
#include <map>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class CacheMap
 A cache of at most a fixed number of entries that forgets the oldest one
 first: once adding a new key makes it hold more than its capacity, the key
 added longest ago goes, however recently it was found. Keys are ordered by
 operator<. Not thread-safe: each cache belongs to one thread.
*/
template <typename K, typename V> class CacheMap {
public:
    explicit CacheMap(uint32 capacity) : capacity(capacity) {}

    /*! On a hit, copies the key's value into value and answers true; the entry keeps its place. */
    bool find(const K& key, V& value) const {
        const auto entry = entries.find(key);
        if (entry == entries.end()) {
            return false;
        }
        value = entry->second;
        return true;
    }

    /*!
     Stores value under key. A key already held only gets the new value and
     keeps its place; a new key goes last, and the oldest keys go while there
     are more than the capacity (with a capacity of 0 nothing stays).
    */
    void add(const K& key, const V& value) {
        const auto inserted = entries.insert(std::make_pair(key, value));
        if (!inserted.second) {
            inserted.first->second = value;
            return;
        }
        order.push_back(key);
        while (order.size() > capacity) {
            entries.erase(order.front());
            order.pop_front();
        }
    }

    /*! Forgets every entry. */
    void clear() {
        entries.clear();
        order.clear();
    }

private:
    uint32 capacity;
    std::map<K, V> entries;
    // The keys in the order they were first added.
    std::deque<K> order;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
