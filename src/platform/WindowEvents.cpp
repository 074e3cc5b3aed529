#include "platform/WindowEvents.h"

#include <SDL.h>

#include "platform/MainLoop.h"
#include "platform/SDLLibrary.h"

namespace platform {

namespace {

// How long the loop may sleep before the queue is looked at again: short enough for a restore or a close to be
// handled at once while no frames run.
const int64 pollIntervalNanoseconds = 10000000LL;

void call(const std::function<void()>& callback) {
    if (callback) {
        callback();
    }
}

} // namespace

namespace {

bool startEvents() {
    std::string error;
    return SDLLibrary::startEvents(error);
}

} // namespace

WindowEvents::WindowEvents(MainLoop& loop, const Callbacks& callbacks)
    : loop(loop), callbacks(callbacks), started(startEvents()), minimised(false) {
    loop.addSource(this);
}

WindowEvents::~WindowEvents() {
    loop.removeSource(this);
}

int64 WindowEvents::prepare(std::vector<pollfd>&) {
    return pollIntervalNanoseconds;
}

void WindowEvents::dispatch(const std::vector<pollfd>&) {
    if (!started) {
        return;
    }
    // A close button also makes SDL post a quit when it was the last window: one request, not two.
    bool closeRequested = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
        if (event.type == SDL_QUIT) {
            closeRequested = true;
            continue;
        }
        if (event.type != SDL_WINDOWEVENT) {
            continue;
        }
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            call(callbacks.focusLost);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            call(callbacks.focusGained);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!minimised) {
                minimised = true;
                call(callbacks.minimised);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
            // Also sent when a maximised window returns to its size: only a minimised window is restored.
            if (minimised) {
                minimised = false;
                call(callbacks.restored);
            }
            break;
        case SDL_WINDOWEVENT_CLOSE:
            closeRequested = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            call(callbacks.resized);
            break;
        default:
            break;
        }
    }
    if (closeRequested) {
        call(callbacks.closeRequested);
    }
}

} // namespace platform
