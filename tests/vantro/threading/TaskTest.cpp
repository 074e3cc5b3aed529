/*
 * Exercises a single task on the test's own thread, with no pool involved: execution, failure
 * logging, dependencies, timed waits and the pool flag. Tasks are made from lambdas and driven by
 * execute(), which is what turns isFinished() true. The logging cases capture standard output,
 * pick out the error line by its fixed start and compare its end, so the line number in between
 * may change freely.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/NullPointerException.h"
#include "support/ExceptionAssertions.h"
#include "vantro/threading/FunctionTask.h"

using com::tessarine::core::IllegalArgumentException;
using com::tessarine::core::NullPointerException;
using vantro::threading::createFunctionTask;
using vantro::threading::SPTask;

namespace {

// The calls must not let an exception out: it would skip the line that ends the capture, and
// googletest permits only one capture of stdout at a time. This is why the caller wraps execute()
// in EXPECT_NO_THROW inside the lambda.
std::string output(const std::function<void()>& calls) {
    ::testing::internal::CaptureStdout();
    calls();
    return ::testing::internal::GetCapturedStdout();
}

// The first line of text that begins with start, or "" when there is none.
std::string lineStartingWith(const std::string& text, const std::string& start) {
    std::string::size_type lineStart = 0;
    while (lineStart < text.size()) {
        std::string::size_type lineEnd = text.find('\n', lineStart);
        // A last line without a newline runs to the end of the text. For "ab\ncd" the lines are 0
        // to 2 and 3 to 5; the next start, 6, is past the size and ends the loop.
        if (lineEnd == std::string::npos) {
            lineEnd = text.size();
        }
        if (text.compare(lineStart, start.size(), start) == 0) {
            return text.substr(lineStart, lineEnd - lineStart);
        }
        lineStart = lineEnd + 1;
    }
    return "";
}

bool endsWith(const std::string& text, const std::string& end) {
    // The size test has to come first: the subtraction is unsigned, so a text shorter than end
    // would wrap to a huge position and compare() would throw std::out_of_range.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

const std::string executeErrorLine = "QPLX_LOG_ERROR: [QPLX] Invoked in vantro::threading::Task::execute line ";

TEST(TaskTest, ExecuteRunsTheWorkOnceAndMarksTheTaskFinished) {
    int runs = 0;
    const SPTask task = createFunctionTask("Counter", [&] { ++runs; });
    EXPECT_FALSE(task->isFinished());
    // A wait of zero seconds only reports the current state, so it can be asked before and after
    // execute() without delaying the test.
    EXPECT_FALSE(task->waitUntilFinished(0.0f));
    task->execute();
    EXPECT_EQ(1, runs);
    EXPECT_TRUE(task->isFinished());
    EXPECT_TRUE(task->waitUntilFinished(0.0f));
}

TEST(TaskTest, FailuresAreLoggedWithTheTaskNameAndStillFinishTheTask) {
    struct Case {
        std::string name;
        FunctionTask::Call work;
        std::string message; // what follows the line number
        bool whole;          // false: the message goes on with the decorated exception's place
    };
    const Case cases[] = {
        {"Thrower", [] { throw std::runtime_error("x"); },
         ": Received exception while executing task named \"Thrower\". Error: x", true},
        {"IntThrower", [] { throw 7; }, ": Received unknown exception while executing task named \"IntThrower\"", true},
        {"Decorated", [] { QPLX_THROW(IllegalArgumentException, "bad"); },
         ": Received exception while executing task named \"Decorated\". Error: IllegalArgumentException: bad at ",
         false},
        // Names and messages are data, never conversions.
        {"100% %s", [] { throw std::runtime_error("%n%s"); },
         ": Received exception while executing task named \"100% %s\". Error: %n%s", true},
    };
    for (const Case& c : cases) {
        const SPTask task = createFunctionTask(c.name, c.work);
        const std::string written = output([&] { EXPECT_NO_THROW(task->execute()); });
        // If nothing was logged the line is "", which fails both checks below, and the whole
        // captured text is printed to help.
        const std::string line = lineStartingWith(written, executeErrorLine);
        if (c.whole) {
            EXPECT_TRUE(endsWith(line, c.message)) << written;
        } else {
            // The decorated message continues after "at ", so the expected text is searched for
            // within the line instead of at its end.
            EXPECT_NE(std::string::npos, line.find(c.message)) << written;
        }
        EXPECT_TRUE(task->isFinished()) << c.name;
    }
}

TEST(TaskTest, DependenciesCountAsFinishedOnceTheyRanOrNoLongerExist) {
    const SPTask task = createFunctionTask("Dependent", [] {});
    EXPECT_TRUE(task->areDependenciesFinished());

    SPTask first = createFunctionTask("First", [] {});
    SPTask second = createFunctionTask("Second", [] {});
    task->addDependency(first);
    task->addDependency(second);
    EXPECT_FALSE(task->areDependenciesFinished());

    first->execute();
    // One of two dependencies has run; the other still exists and is unfinished, so the task stays
    // blocked. Both have to be settled before the answer changes.
    EXPECT_FALSE(task->areDependenciesFinished());

    // Held weakly: the dependent never keeps a dependency alive, and one that is gone no longer holds it up.
    const std::weak_ptr<vantro::threading::Task> secondWatch = second;
    // This drops the only strong reference, as the watch is weak. If the dependent held a strong
    // one, the watch would not have expired on the next line.
    second.reset();
    EXPECT_TRUE(secondWatch.expired());
    EXPECT_TRUE(task->areDependenciesFinished());
}

TEST(TaskTest, RejectsDependenciesItCouldNeverHonour) {
    const SPTask task = createFunctionTask("Task", [] {});
    try {
        task->addDependency(SPTask());
        FAIL() << "an empty dependency was taken";
    } catch (const NullPointerException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "NullPointerException",
                                             "The given dependency cannot be null.", "Task::addDependency"));
    }
    try {
        task->addDependency(task);
        FAIL() << "a task was made to wait for itself";
    } catch (const IllegalArgumentException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalArgumentException",
                                             "A task cannot depend on itself.", "Task::addDependency"));
    }
    // Neither refused dependency was recorded: a stored self-dependency would leave this false,
    // since the task has not run.
    EXPECT_TRUE(task->areDependenciesFinished());
}

TEST(TaskTest, WaitsOfNoLengthReturnAtOnce) {
    const SPTask task = createFunctionTask("Never run", [] {});
    // NaN compares false with everything, so it needs its own case beside zero and a negative
    // length. The task is never executed, so false is the only right answer.
    for (const float32 seconds : {0.0f, -1.0f, std::nanf("")}) {
        EXPECT_FALSE(task->waitUntilFinished(seconds)) << seconds;
    }
}

TEST(TaskTest, RunsInThePoolUnlessToldOtherwise) {
    const SPTask task = createFunctionTask("Task", [] {});
    EXPECT_TRUE(task->getRunsInThreadPool());
    task->setRunsInThreadPool(false);
    EXPECT_FALSE(task->getRunsInThreadPool());
}

} // namespace
