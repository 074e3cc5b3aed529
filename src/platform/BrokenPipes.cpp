/*
 * Installs an empty SIGPIPE handler, but only where the default action is still in place.
 */
#include "platform/BrokenPipes.h"

#include <signal.h>

#include <cstring>

namespace platform {

namespace {

extern "C" void onBrokenPipe(int) {
}

} // namespace

void BrokenPipes::neverEndTheProgram() {
    struct sigaction current;
    if (sigaction(SIGPIPE, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) {
        return;
    }
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onBrokenPipe;
    sigemptyset(&action.sa_mask);
    // System calls that the signal interrupts are restarted where possible, not failed with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &action, nullptr);
}

} // namespace platform
