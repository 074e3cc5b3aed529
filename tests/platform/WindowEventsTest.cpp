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
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    // Closing the last window: SDL adds a quit of its own, and the two make one request.
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    pushEvent(SDL_QUIT);
    EXPECT_TRUE(seen.empty());

    ASSERT_TRUE(loop.runUntil([&] { return !seen.empty() && seen.back() == "close"; }, guard));
    loop.runUntilIdle();
    EXPECT_EQ((std::vector<std::string>{"focus lost", "focus gained", "minimised", "restored", "resized", "close"}),
              seen);
    SDL_PumpEvents();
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

} // namespace
