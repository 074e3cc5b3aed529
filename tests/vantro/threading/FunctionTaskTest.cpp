/*
 * Runs the work of a function-made task through two paths: run(), which calls the function and
 * leaves the task unfinished, and execute(), which also catches failures, logs them and marks the
 * task finished.
 */
#include <gtest/gtest.h>

#include <string>

#include "vantro/threading/FunctionTask.h"

using vantro::threading::createFunctionTask;
using vantro::threading::SPTask;

namespace {

TEST(FunctionTaskTest, RunsItsFunctionUnderItsName) {
    std::string ran;
    const SPTask task = createFunctionTask("AudioLoadTask", [&] { ran += "ran"; });
    EXPECT_STREQ("AudioLoadTask", task->name());
    task->run();
    EXPECT_EQ("ran", ran);
    EXPECT_TRUE(task->areDependenciesFinished());
    EXPECT_FALSE(task->isFinished());
}

TEST(FunctionTaskTest, AnEmptyFunctionIsReportedAsAFailureOfTheTask) {
    // The call holds no function, so the failure arises when execute() tries to invoke it. The
    // text after "Error: " is left unchecked.
    const SPTask task = createFunctionTask("Empty", FunctionTask::Call());
    ::testing::internal::CaptureStdout();
    task->execute();
    const std::string written = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, written.find(": Received exception while executing task named \"Empty\". Error: "))
        << written;
    EXPECT_TRUE(task->isFinished());
}

} // namespace
