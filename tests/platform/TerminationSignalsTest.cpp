#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/MainLoop.h"
#include "platform/MainThreadWatchdog.h"
#include "platform/TerminationSignals.h"

using platform::MainLoop;
using platform::MainThreadWatchdog;
using platform::TerminationSignals;

namespace {

const int64 guard = 10LL * 1000000000LL; // against a hang only

extern "C" void previousHandler(int) {
}

// The three signals at their defaults for a test's length, whatever the test program was started with: one it
// started with ignored would stay ignored.
class DefaultEndingSignals {
public:
    DefaultEndingSignals() {
        struct sigaction defaults;
        std::memset(&defaults, 0, sizeof defaults);
        defaults.sa_handler = SIG_DFL;
        for (int i = 0; i < 3; ++i) {
            sigaction(signals[i], &defaults, &saved[i]);
        }
    }
    ~DefaultEndingSignals() {
        for (int i = 0; i < 3; ++i) {
            sigaction(signals[i], &saved[i], nullptr);
        }
    }

private:
    const int signals[3] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction saved[3];
};

TEST(TerminationSignalsTest, EachSignalBecomesATerminateRequestOnTheLoop) {
    const DefaultEndingSignals defaults;
    MainLoop loop;
    int requests = 0;
    TerminationSignals signals(loop, [&] { ++requests; });
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        const int before = requests;
        ASSERT_EQ(0, raise(signal));
        EXPECT_EQ(before, requests) << "never inside the handler";
        EXPECT_TRUE(loop.runUntil([&] { return requests == before + 1; }, guard)) << signal;
    }
    // Two signals before the loop looks make one request.
    raise(SIGTERM);
    raise(SIGTERM);
    EXPECT_TRUE(loop.runUntil([&] { return requests == 4; }, guard));
    loop.runUntilIdle();
    EXPECT_EQ(4, requests);
}

TEST(TerminationSignalsTest, OneAtATimeTouchingNoOtherSignalAndThePreviousHandlersComeBack) {
    const int handled[] = {SIGINT, SIGTERM, SIGHUP};
    const int others[] = {SIGSEGV, SIGBUS, SIGUSR1}; // the script engine's
    struct sigaction previous;
    std::memset(&previous, 0, sizeof previous);
    previous.sa_handler = previousHandler;
    struct sigaction saved[3];
    for (int i = 0; i < 3; ++i) {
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
    for (int i = 0; i < 3; ++i) {
        sigaction(handled[i], &saved[i], nullptr);
    }
}

// A run started with a signal ignored (nohup ignores SIGHUP, a shell's background job SIGINT) keeps ignoring it:
// it asks for no end, the handler stays SIG_IGN while the instance lives and after, and the others still end.
TEST(TerminationSignalsTest, ASignalIgnoredAtTheStartStaysIgnored) {
    const DefaultEndingSignals defaults;
    for (int ignored : {SIGHUP, SIGINT, SIGTERM}) {
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = SIG_IGN;
        ASSERT_EQ(0, sigaction(ignored, &action, nullptr));
        {
            MainLoop loop;
            int requests = 0;
            TerminationSignals signals(loop, [&] { ++requests; });
            struct sigaction current;
            sigaction(ignored, nullptr, &current);
            EXPECT_EQ(SIG_IGN, current.sa_handler) << ignored;
            ASSERT_EQ(0, raise(ignored));
            loop.runUntilIdle();
            EXPECT_EQ(0, requests) << ignored;
            const int other = ignored == SIGTERM ? SIGHUP : SIGTERM;
            ASSERT_EQ(0, raise(other));
            EXPECT_TRUE(loop.runUntil([&] { return requests == 1; }, guard)) << other;
        }
        struct sigaction after;
        sigaction(ignored, nullptr, &after);
        EXPECT_EQ(SIG_IGN, after.sa_handler) << ignored;
        action.sa_handler = SIG_DFL;
        sigaction(ignored, &action, nullptr);
    }
}

// Signals keep arriving on other threads while the instance, then its watchdog, go, again and again. Once the
// instance is gone no handler may still be about to use its pipe or the watchdog: the address sanitizer reports a
// handler that reaches the freed watchdog.
TEST(TerminationSignalsTest, NoHandlerStillRunsOnAnotherThreadOnceTheInstanceIsGone) {
    struct sigaction quiet;
    std::memset(&quiet, 0, sizeof quiet);
    quiet.sa_handler = previousHandler; // what the signals meet between two instances
    struct sigaction saved;
    ASSERT_EQ(0, sigaction(SIGTERM, &quiet, &saved));
    MainLoop loop;
    std::atomic<bool> done(false);
    std::vector<std::thread> senders;
    // More threads than cores, so that some are preempted inside the handler.
    const unsigned senderCount = std::thread::hardware_concurrency() + 4;
    for (unsigned i = 0; i < senderCount; ++i) {
        senders.emplace_back([&done] {
            while (!done.load()) {
                pthread_kill(pthread_self(), SIGTERM);
            }
        });
    }
    MainThreadWatchdog::Settings watching;
    watching.end = [](int) {}; // a forced end only tells
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int rounds = 0;
    while (std::chrono::steady_clock::now() < until) {
        std::unique_ptr<MainThreadWatchdog> watchdog(new MainThreadWatchdog(loop, watching));
        {
            const TerminationSignals signals(loop, [] {}, watchdog.get());
        }
        watchdog.reset();
        ++rounds;
    }
    done.store(true);
    for (std::thread& sender : senders) {
        sender.join();
    }
    sigaction(SIGTERM, &saved, nullptr);
    EXPECT_GT(rounds, 10);
}

} // namespace
