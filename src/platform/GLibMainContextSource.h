#ifndef PLATFORM_GLIBMAINCONTEXTSOURCE_H
#define PLATFORM_GLIBMAINCONTEXTSOURCE_H

#include <memory>
#include <vector>

#include "platform/MainLoopSource.h"

namespace platform {

/*!
 @class GLibMainContextSource
 Runs GLib's default main context inside the main loop: libraries built on
 GLib (the script engine keeps its garbage collector's timers there) get
 their descriptors watched and their timeouts honoured on every pass, as if
 a GLib loop were running. The source owns the default context for as long
 as it lives.

 Made, used and destroyed on the main loop's thread; add it with
 MainLoop::addSource and remove it before it is destroyed.
*/
class GLibMainContextSource : public MainLoopSource {
public:
    /*! Takes ownership of GLib's default main context for the calling thread. */
    GLibMainContextSource();

    /*! Gives the default main context back. */
    ~GLibMainContextSource() override;

    GLibMainContextSource(const GLibMainContextSource&) = delete;
    GLibMainContextSource& operator=(const GLibMainContextSource&) = delete;

    /*! GLib's prepare and query: its descriptors, and no wait at all when a source is ready. */
    int64 prepare(std::vector<pollfd>& fds) override;

    /*! GLib's check, then dispatch of what became ready. */
    void dispatch(const std::vector<pollfd>& fds) override;

private:
    struct Descriptors; // GLib's own descriptor records, between prepare and dispatch

    std::unique_ptr<Descriptors> descriptors;
    bool owned;
    bool prepared;
    int maxPriority;
    int descriptorCount;
};

} // namespace platform

#endif
