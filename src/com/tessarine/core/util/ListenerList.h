#ifndef COM_TESSARINE_CORE_UTIL_LISTENERLIST_H
#define COM_TESSARINE_CORE_UTIL_LISTENERLIST_H

#include <algorithm>
#include <memory>
#include <vector>

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class ListenerList
 The listeners of one kind that an object tells, in the order they came,
 each object once. Listeners are told over a copy (getCopy), so a listener
 may add or remove listeners, itself too, while it is told. Not locked.
*/
template <typename Listener> class ListenerList {
public:
    typedef std::shared_ptr<Listener> SPListener;

    /*! Appends listener unless the same object is there already. */
    void add(const SPListener& listener) {
        if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) {
            listeners.push_back(listener);
        }
    }

    /*! Removes the first entry that is listener; nothing when it is not there. */
    void remove(const SPListener& listener) {
        const auto found = std::find(listeners.begin(), listeners.end(), listener);
        if (found != listeners.end()) {
            listeners.erase(found);
        }
    }

    void clear() { listeners.clear(); }

    /*! The listeners as they are now: what a notification walks. */
    std::vector<SPListener> getCopy() const { return listeners; }

private:
    std::vector<SPListener> listeners;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
