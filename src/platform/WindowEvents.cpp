#include "platform/WindowEvents.h"

#include <SDL.h>

#include "platform/MainLoop.h"
#include "platform/SDLFunctions.h"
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

// Reads event as a change of a pointer; false for any other event, and for pointer events the program leaves.
bool readPointer(const SDLFunctions& sdl, const SDL_Event& event, bool& mouseDown, WindowEvents::Pointer& pointer) {
    using Pointer = WindowEvents::Pointer;
    pointer = Pointer();
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // SDL also makes mouse events of a touch screen's fingers, which come as fingers already.
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || down == mouseDown) {
            return false;
        }
        mouseDown = down;
        pointer.phase = down ? Pointer::DOWN : Pointer::UP;
        pointer.device = Pointer::MOUSE;
        pointer.x = static_cast<float32>(event.button.x);
        pointer.y = static_cast<float32>(event.button.y);
        break;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) {
            return false;
        }
        pointer.phase = Pointer::MOVE;
        pointer.device = Pointer::MOUSE;
        pointer.x = static_cast<float32>(event.motion.x);
        pointer.y = static_cast<float32>(event.motion.y);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // And touch events of the mouse, when asked to: the mouse comes as the mouse already.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) {
            return false;
        }
        // A finger's position is a fraction of the window it is on.
        SDL_Window* window = sdl.GetWindowFromID(event.tfinger.windowID);
        if (window == nullptr) {
            window = sdl.GetMouseFocus();
        }
        if (window == nullptr) {
            return false;
        }
        int width = 0;
        int height = 0;
        sdl.GetWindowSize(window, &width, &height);
        pointer.phase = event.type == SDL_FINGERDOWN ? Pointer::DOWN
                        : event.type == SDL_FINGERUP ? Pointer::UP
                                                     : Pointer::MOVE;
        pointer.device = event.tfinger.touchId;
        pointer.id = event.tfinger.fingerId;
        pointer.x = event.tfinger.x * static_cast<float32>(width);
        pointer.y = event.tfinger.y * static_cast<float32>(height);
        break;
    }
    default:
        return false;
    }
    return true;
}

} // namespace

WindowEvents::WindowEvents(MainLoop& loop, const Callbacks& callbacks)
    : loop(loop), callbacks(callbacks), started(startEvents()), minimised(false), mouseDown(false) {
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
    const SDLFunctions& sdl = SDLLibrary::functions();
    // A close button also makes SDL post a quit when it was the last window: one request, not two.
    bool closeRequested = false;
    SDL_Event event;
    while (sdl.PollEvent(&event) == 1) {
        if (event.type == SDL_QUIT) {
            closeRequested = true;
            continue;
        }
        if (event.type != SDL_WINDOWEVENT) {
            Pointer pointer;
            if (readPointer(sdl, event, mouseDown, pointer) && callbacks.pointer) {
                callbacks.pointer(pointer);
            }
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
