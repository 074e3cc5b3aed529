#include <gtest/gtest.h>

#include <signal.h>

#include <cstring>
#include <stdexcept>

#include "platform/MainLoop.h"
#include "platform/TerminationSignals.h"

using platform::MainLoop;
using platform::TerminationSignals;

namespace {

const int64 guard = 10LL * 1000000000LL; // against a hang only

extern "C" void previousHandler(int) {
}

TEST(TerminationSignalsTest, EachSignalBecomesATerminateRequestOnTheLoop) {
    MainLoop loop;
    int requests = 0;
    TerminationSignals signals(loop, [&] { ++requests; });
    for (int signal : {SIGTERM, SIGINT}) {
        const int before = requests;
        ASSERT_EQ(0, raise(signal));
        EXPECT_EQ(before, requests) << "never inside the handler";
        EXPECT_TRUE(loop.runUntil([&] { return requests == before + 1; }, guard)) << signal;
    }
    // Two signals before the loop looks make one request.
    raise(SIGTERM);
    raise(SIGTERM);
    EXPECT_TRUE(loop.runUntil([&] { return requests == 3; }, guard));
    loop.runUntilIdle();
    EXPECT_EQ(3, requests);
}

TEST(TerminationSignalsTest, OneAtATimeTouchingNoOtherSignalAndThePreviousHandlersComeBack) {
    const int handled[] = {SIGINT, SIGTERM};
    const int others[] = {SIGSEGV, SIGBUS, SIGUSR1}; // the script engine's
    struct sigaction previous;
    std::memset(&previous, 0, sizeof previous);
    previous.sa_handler = previousHandler;
    struct sigaction saved[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(0, sigaction(handled[i], &previous, &saved[i]));
    }
    struct sigaction othersBefore[3];
    for (int i = 0; i < 3; ++i) {
        sigaction(others[i], nullptr, &othersBefore[i]);
    }
    {
        MainLoop loop;
        TerminationSignals signals(loop, [] {});
        EXPECT_THROW(TerminationSignals(loop, [] {}), std::logic_error);
        for (int signal : handled) {
            struct sigaction current;
            sigaction(signal, nullptr, &current);
            EXPECT_NE(reinterpret_cast<void*>(previousHandler), reinterpret_cast<void*>(current.sa_handler));
        }
        for (int i = 0; i < 3; ++i) {
            struct sigaction current;
            sigaction(others[i], nullptr, &current);
            EXPECT_EQ(reinterpret_cast<void*>(othersBefore[i].sa_handler), reinterpret_cast<void*>(current.sa_handler))
                << others[i];
        }
    }
    for (int signal : handled) {
        struct sigaction current;
        sigaction(signal, nullptr, &current);
        EXPECT_EQ(reinterpret_cast<void*>(previousHandler), reinterpret_cast<void*>(current.sa_handler)) << signal;
    }
    {
        // Another may follow.
        MainLoop loop;
        int requests = 0;
        TerminationSignals again(loop, [&] { ++requests; });
        raise(SIGINT);
        EXPECT_TRUE(loop.runUntil([&] { return requests == 1; }, guard));
    }
    for (int i = 0; i < 2; ++i) {
        sigaction(handled[i], &saved[i], nullptr);
    }
}

} // namespace
