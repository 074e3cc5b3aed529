/*
 * Checks that idle and timeout calls given to GLib run while the program's own MainLoop turns.
 */
#include "platform/GLibMainContextSource.h"

#include <gtest/gtest.h>
#include <glib.h>

#include "platform/MainLoop.h"

namespace {

gboolean countCall(gpointer data) {
    ++*static_cast<int*>(data);
    return G_SOURCE_REMOVE;
}

} // namespace

TEST(GLibMainContextSourceTest, RunsGLibsTimeoutsAndIdleCallsInTheMainLoop) {
    platform::MainLoop& loop = platform::MainLoop::getMain();
    platform::GLibMainContextSource source;
    loop.addSource(&source);
    int idleCalls = 0;
    int timeoutCalls = 0;
    g_idle_add(countCall, &idleCalls);
    g_timeout_add(20, countCall, &timeoutCalls);
    EXPECT_TRUE(loop.runUntil([&] { return idleCalls == 1 && timeoutCalls == 1; }, 5000000000LL));
    // The loop holds the address of a local, so the source is taken out before it goes.
    loop.removeSource(&source);
}
