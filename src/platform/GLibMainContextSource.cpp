/*
 * Splits one iteration of GLib's default context into two halves around the caller's own poll. The
 * prepare half collects descriptors and a timeout, and the dispatch half hands the poll results
 * back and runs what is ready. The records, their count and the priority carry over between the
 * halves, so each dispatch needs a prepare before it.
 */
#include "platform/GLibMainContextSource.h"

#include <glib.h>

#include "platform/CurrentGLContextKeeper.h"

namespace platform {

struct GLibMainContextSource::Descriptors {
    std::vector<GPollFD> records = std::vector<GPollFD>(8);
};

// Acquiring fails while another thread owns the context; both halves then do nothing, and the
// destructor releases nothing.
GLibMainContextSource::GLibMainContextSource()
    : descriptors(new Descriptors()), owned(g_main_context_acquire(g_main_context_default()) != FALSE), prepared(false),
      maxPriority(0), descriptorCount(0) {
}

GLibMainContextSource::~GLibMainContextSource() {
    if (owned) {
        g_main_context_release(g_main_context_default());
    }
}

int64 GLibMainContextSource::prepare(std::vector<pollfd>& fds) {
    if (!owned) {
        return -1; // another thread runs the default context
    }
    GMainContext* context = g_main_context_default();
    const bool ready = g_main_context_prepare(context, &maxPriority) != FALSE;
    prepared = true;
    std::vector<GPollFD>& glibDescriptors = descriptors->records;
    int timeoutMilliseconds = -1;
    // The query returns how many records it needs, even when they don't fit. With 8 slots and 11
    // needed, the vector grows to 11 and the second query fills it.
    for (;;) {
        descriptorCount = g_main_context_query(context, maxPriority, &timeoutMilliseconds, glibDescriptors.data(),
                                               static_cast<gint>(glibDescriptors.size()));
        if (descriptorCount <= static_cast<int>(glibDescriptors.size())) {
            break;
        }
        glibDescriptors.resize(static_cast<size_t>(descriptorCount));
    }
    for (int i = 0; i < descriptorCount; ++i) {
        pollfd descriptor;
        descriptor.fd = glibDescriptors[i].fd;
        descriptor.events = static_cast<short>(glibDescriptors[i].events);
        descriptor.revents = 0;
        fds.push_back(descriptor);
    }
    if (ready) {
        return 0;
    }
    // Milliseconds become nanoseconds: 16 gives 16000000, while a negative timeout stays -1,
    // meaning no limit.
    return timeoutMilliseconds < 0 ? -1 : static_cast<int64>(timeoutMilliseconds) * 1000000;
}

void GLibMainContextSource::dispatch(const std::vector<pollfd>& fds) {
    if (!owned || !prepared) {
        return;
    }
    // Cleared before GLib runs anything, so a nested dispatch without its own prepare returns at
    // once.
    prepared = false;
    std::vector<GPollFD>& glibDescriptors = descriptors->records;
    // Results are matched by position: fds must start with the entries prepare appended, in the
    // same order.
    for (int i = 0; i < descriptorCount && static_cast<size_t>(i) < fds.size(); ++i) {
        glibDescriptors[i].revents = static_cast<gushort>(fds[i].revents);
    }
    GMainContext* context = g_main_context_default();
    if (g_main_context_check(context, maxPriority, glibDescriptors.data(), descriptorCount) != FALSE) {
        // What GLib runs (WebKit's and GTK's work among it) may make GL contexts of its own current.
        const CurrentGLContextKeeper keeper;
        g_main_context_dispatch(context);
    }
}

} // namespace platform
