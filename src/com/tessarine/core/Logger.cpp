#include "com/tessarine/core/Logger.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/OutputWithoutWaiting.h"
#include "platform/SystemLog.h"

namespace com {
namespace tessarine {
namespace core {

namespace {

// Written at start-up, read by every thread that logs.
std::atomic<int32> minimumLevel(0);
// Set once standard output has turned out to be a pipe that nobody reads any more.
std::atomic<bool> standardOutputClosed(false);

int32 levelOfTheEnvironment() {
    const char* const name = std::getenv("PEVRIXJS_LOG_LEVEL");
    int32 level = Logger::LEVEL_DEBUG;
    return name != nullptr && Logger::levelNamed(name, level) ? level : Logger::LEVEL_DEBUG;
}

// Made on first use, not with the program's other statics: classes log while they load, in no set order.
std::atomic<int32>& userMinimumLevel() {
    static std::atomic<int32> level(levelOfTheEnvironment());
    return level;
}

} // namespace

void Logger::setMinimumLevel(int32 level) {
    minimumLevel.store(level, std::memory_order_relaxed);
}

int32 Logger::getMinimumLevel() {
    return minimumLevel.load(std::memory_order_relaxed);
}

void Logger::setUserMinimumLevel(int32 level) {
    userMinimumLevel().store(level, std::memory_order_relaxed);
}

int32 Logger::getUserMinimumLevel() {
    return userMinimumLevel().load(std::memory_order_relaxed);
}

bool Logger::levelNamed(const std::string& name, int32& level) {
    static const struct {
        const char* name;
        int32 level;
    } levels[] = {{"debug", LEVEL_DEBUG}, {"info", LEVEL_INFO}, {"warning", LEVEL_WARNING}, {"error", LEVEL_ERROR}};
    for (const auto& named : levels) {
        if (name == named.name) {
            level = named.level;
            return true;
        }
    }
    return false;
}

std::string Logger::shortenFunctionName(const std::string& function) {
    std::string name = function.substr(0, function.find('('));
    const std::string::size_type blank = name.rfind(' ');
    if (blank != std::string::npos) {
        name.erase(0, blank + 1);
    }
    return name;
}

int Logger::systemLogPriority(int32 level) {
    switch (level) {
    case LEVEL_INFO:
        return 6;
    case LEVEL_WARNING:
        return 4;
    case LEVEL_ERROR:
        return 3;
    default:
        return 7;
    }
}

std::string Logger::lineText(const std::string& tag, const std::string& module, const std::string& function,
                             uint32 line, const std::string& message) {
    return tag + ": [" + module + "] Invoked in " + shortenFunctionName(function) + " line " + std::to_string(line) +
           ": " + message;
}

void Logger::write(int32 level, const std::string& tag, const std::string& module, const std::string& function,
                   uint32 line, const std::string& message) {
    std::string text = lineText(tag, module, function, line, message);
    platform::SystemLog::write(systemLogPriority(level), text);
    if (standardOutputClosed.load(std::memory_order_relaxed)) {
        return;
    }
    // One write per line, so that lines of several threads never interleave.
    text += '\n';
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) {
        return;
    }
    // The reader of the pipe has gone (the program runs with SIGPIPE handled, so the write fails instead of ending
    // the program): later lines are not even tried. Any other failure leaves the output to the next line.
    if (errno == EPIPE) {
        standardOutputClosed.store(true, std::memory_order_relaxed);
    }
    std::clearerr(stdout);
}

void Logger::writeWithoutWaiting(const std::string& tag, const std::string& module, const std::string& function,
                                 uint32 line, const std::string& message) {
    if (!standardOutputClosed.load(std::memory_order_relaxed)) {
        platform::OutputWithoutWaiting::write(1, lineText(tag, module, function, line, message) + '\n');
    }
}

} // namespace core
} // namespace tessarine
} // namespace com
