// The program entry: reads the command line and runs the application package.

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "ios/ProgramOptions.h"
#include "ios/com/tessarine/core/framework/QPLXUIApplication.h"
#include "platform/BrokenPipes.h"
#include "platform/GtkWebPage.h"
#include "platform/OpenALOutputs.h"
#include "platform/TerminationSignals.h"

namespace {

using com::tessarine::core::Logger;

// The system's classes log a line each as they load, with the program's other statics, before main. So that the
// command line decides those lines too, it is read first here: a constructor of the highest priority runs before
// every static of the program's libraries, and the dynamic loader hands the program's constructors the arguments
// it hands main. Asking for the usage, or a command line that is wrong, shows the usage alone; --log-level holds
// from the first line on.
__attribute__((constructor(101))) void readTheLogLevelBeforeTheClassesLoad(int argc, char** argv, char**) {
    if (argc <= 0 || argv == nullptr) {
        return;
    }
    const ios::ProgramOptions options = ios::ProgramOptions::parse(argc, argv);
    if (options.request != ios::ProgramOptions::RUN) {
        Logger::setUserMinimumLevel(Logger::LEVEL_ERROR + 1);
    } else if (options.logLevel >= 0) {
        Logger::setUserMinimumLevel(options.logLevel);
    }
}

// The user's choice of lines: the option over the environment, which the logger has read by now.
void useLogLevels(const ios::ProgramOptions& options) {
    const char* const named = std::getenv("PEVRIXJS_LOG_LEVEL");
    int32 level = Logger::LEVEL_DEBUG;
    if (named != nullptr && !Logger::levelNamed(named, level)) {
        QPLX_LOG_WARNING("PEVRIXJS_LOG_LEVEL is '%s', not debug, info, warning or error: it is ignored.", named);
    }
    if (options.logLevel >= 0) {
        Logger::setUserMinimumLevel(options.logLevel);
    }
}

// GCC names the sanitizers with macros, Clang as features.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define PEVRIXJS_SANITIZED
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define PEVRIXJS_SANITIZED
#endif
#endif

// Ends the process after a run that ended in order: the listeners were told, the services ended, the files saved
// and the run's objects are gone. What exit would add, the libraries' exit handlers (the GL driver stopping and
// joining its threads, destructors of their static objects), only frees what the system takes back with the
// process, and took longer than the rest of the end. Under the sanitizers the exit handlers check for leaks and
// give the status: those runs end through exit.
int endRun(int status) {
#ifndef PEVRIXJS_SANITIZED
    std::fflush(nullptr);
    std::_Exit(status);
#endif
    return status;
}

// A reader of the output that goes away (`pevrixjs | head`) must not cut the run short: the log goes on without
// it, and the run ends in order. Set before anything else of the program runs: classes log as they register while
// the program loads, before main, and the reader may be gone by then.
__attribute__((constructor(101))) void keepBrokenPipesFromEndingTheProgram() {
    platform::BrokenPipes::neverEndTheProgram();
}

} // namespace

int main(int argc, char** argv) {
    // Before any thread starts, so that every thread starts with the ending signals held back but the two that wait
    // for them (see TerminationSignals): one sent while some thread exits then never goes to that thread and is lost.
    platform::TerminationSignals::holdBackFromEveryThread();
    try {
        com::tessarine::core::framework::Application::setCommandLineArguments(argc, argv);
        const ios::ProgramOptions options = ios::ProgramOptions::parse(argc, argv);
        switch (options.request) {
        case ios::ProgramOptions::HELP:
            std::fputs(ios::ProgramOptions::usage().c_str(), stdout);
            return 0;
        case ios::ProgramOptions::MISTAKE:
            std::fprintf(stderr, "pevrixjs: %s\n\n%s", options.mistake.c_str(), ios::ProgramOptions::usage().c_str());
            return 2;
        case ios::ProgramOptions::RUN:
            break;
        }
        useLogLevels(options);
        // The sound library's lines tell nothing the program's own warning of a silent output does not; ALSA's,
        // which tell why, go to the log. Set before any thread starts, as below.
        platform::OpenALOutputs::printNothing();
        if (options.headless) {
            // The program renders a headless run's sound itself: the sound library need not look for outputs to
            // play it on. Set before any thread starts, as the environment is not safe to change beside readers.
            platform::OpenALOutputs::lookForNone();
        } else {
            // A run in a window may show pages, and WebKit's threads, and the window's, read the environment: how
            // WebKit draws them is set while this is the only thread.
            platform::GtkWebPage::drawPagesInSoftware();
        }
        const int status = ios::com::tessarine::core::framework::QPLXUIApplication(options).run();
        return endRun(status);
    } catch (const std::exception& e) {
        QPLX_LOG_ERROR("Exception thrown: %s", e.what());
        return 1;
    } catch (...) {
        // Nothing may end the program without a word and a failing status, whatever it throws.
        QPLX_LOG_ERROR("Exception thrown: %s", "an exception of an unknown type");
        return 1;
    }
}
