/*
 * Queues made-up SDL events and checks which callbacks WindowEvents makes of them once a MainLoop
 * runs. Each test fills in its callbacks, constructs WindowEvents on the loop, pushes events
 * through the helpers and only then runs the loop, comparing what the callbacks noted in a local
 * list or counter. Those locals are captured by reference, so they are declared before the
 * WindowEvents and outlive it. SDL's event queue is shared by the whole process, so events one
 * test leaves behind could reach the next.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/MainLoop.h"
#include "platform/WindowEvents.h"

using platform::MainLoop;
using platform::WindowEvents;

namespace {

const int64 guard = 10LL * 1000000000LL; // against a hang only

void pushWindowEvent(Uint8 kind) {
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    event.window.windowID = 1;
    // SDL_PushEvent gives 1 only when the event was queued, 0 when a filter dropped it. A failed
    // ASSERT returns from this helper alone; the calling test goes on.
    ASSERT_EQ(1, SDL_PushEvent(&event));
}

void pushEvent(Uint32 type) {
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    ASSERT_EQ(1, SDL_PushEvent(&event));
}

// The window system's events, made up and queued as SDL queues real ones: no display is needed.
TEST(WindowEventsTest, LifeCycleEventsReachTheirCallbacksOnTheLoopAndOthersAreDropped) {
    MainLoop loop;
    std::vector<std::string> seen;
    WindowEvents::Callbacks callbacks;
    callbacks.focusLost = [&] { seen.push_back("focus lost"); };
    callbacks.focusGained = [&] { seen.push_back("focus gained"); };
    callbacks.minimised = [&] { seen.push_back("minimised"); };
    callbacks.restored = [&] { seen.push_back("restored"); };
    callbacks.closeRequested = [&] { seen.push_back("close"); };
    callbacks.resized = [&] { seen.push_back("resized"); };
    WindowEvents events(loop, callbacks);

    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED); // from maximised: not a restore from minimised
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushEvent(SDL_KEYDOWN);
    // The same event as three pushes earlier, but now a minimise has come before it, so it counts.
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    // Closing the last window: SDL adds a quit of its own, and the two make one request.
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    pushEvent(SDL_QUIT);
    // Pushing alone must call nothing: callbacks run only from the loop.
    EXPECT_TRUE(seen.empty());

    ASSERT_TRUE(loop.runUntil([&] { return !seen.empty() && seen.back() == "close"; }, guard));
    // Gives a second close, made from the SDL_QUIT, the chance to show up before the list is
    // compared.
    loop.runUntilIdle();
    EXPECT_EQ((std::vector<std::string>{"focus lost", "focus gained", "minimised", "restored", "resized", "close"}),
              seen);
    SDL_PumpEvents();
    // With a null buffer SDL_PeepEvents only counts, so 0 means that the dropped key and expose
    // events have left the queue too.
    EXPECT_EQ(0, SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT));
}

TEST(WindowEventsTest, MissingCallbacksIgnoreTheirEventsAndAQuitAloneAsksToClose) {
    MainLoop loop;
    int closes = 0;
    WindowEvents::Callbacks callbacks;
    callbacks.closeRequested = [&] { ++closes; };
    WindowEvents events(loop, callbacks);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushEvent(SDL_QUIT);
    ASSERT_TRUE(loop.runUntil([&] { return closes == 1; }, guard));
    loop.runUntilIdle();
    EXPECT_EQ(1, closes);
}

void pushMouse(Uint32 type, Uint8 button, int32 x, int32 y, Uint32 which = 0) {
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    // SDL_Event is a union, so only the member that matches the type is filled in; button is
    // unused for a motion.
    if (type == SDL_MOUSEMOTION) {
        event.motion.which = which;
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.which = which;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
    }
    ASSERT_EQ(1, SDL_PushEvent(&event));
}

TEST(WindowEventsTest, TheLeftMouseButtonIsOnePointerFromItsPressToItsRelease) {
    MainLoop loop;
    std::vector<std::string> seen;
    WindowEvents::Callbacks callbacks;
    callbacks.pointer = [&](const WindowEvents::Pointer& pointer) {
        // Indexed by the phase's value, so the order must match the enumeration: 0 down, 1 move, 2
        // up.
        static const char* const phases[] = {"down", "move", "up"};
        seen.push_back(std::string(phases[pointer.phase]) + " " + std::to_string(pointer.device) + "/" +
                       std::to_string(pointer.id) + " " + std::to_string(static_cast<int>(pointer.x)) + "," +
                       std::to_string(static_cast<int>(pointer.y)));
    };
    WindowEvents events(loop, callbacks);
    pushMouse(SDL_MOUSEMOTION, 0, 1, 1); // no button down
    pushMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, 2);
    pushMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6);
    pushMouse(SDL_MOUSEMOTION, 0, 7, 8);
    pushMouse(SDL_MOUSEMOTION, 0, 50, 50, SDL_TOUCH_MOUSEID); // a finger's mouse: the finger comes itself
    pushMouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 2, 2);
    pushMouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 9, 10);
    pushMouse(SDL_MOUSEMOTION, 0, 11, 11);
    pushMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 12, 13, SDL_TOUCH_MOUSEID);
    // At least three, not exactly three: one turn of the loop may add several entries, and a
    // surplus should fail the comparison below rather than use up the wait.
    ASSERT_TRUE(loop.runUntil([&] { return seen.size() >= 3; }, guard));
    loop.runUntilIdle();
    EXPECT_EQ((std::vector<std::string>{"down -1/0 5,6", "move -1/0 7,8", "up -1/0 9,10"}), seen);
}

} // namespace
