#include "platform/AlsaErrors.h"

#include <dlfcn.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> sunk;

void sinkLine(const char* line) {
    sunk.push_back(line);
}

// An output the sound library asks ALSA for, as it does on a machine without one: ALSA tells its error itself.
TEST(AlsaErrorsTest, ALineOfALookForAMissingOutputGoesToTheSinkNotToStandardError) {
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        GTEST_SKIP() << "no ALSA here: nothing prints its lines";
    }
    typedef int (*OpenOutput)(void** output, const char* name, int stream, int mode);
    const auto openOutput = reinterpret_cast<OpenOutput>(dlsym(library, "snd_pcm_open"));
    ASSERT_NE(openOutput, nullptr);
    platform::AlsaErrors::sendTo(sinkLine);

    void* output = nullptr;
    ::testing::internal::CaptureStderr();
    const int opened = openOutput(&output, "nosuchoutput", 0, 0);
    const std::string printed = ::testing::internal::GetCapturedStderr();

    EXPECT_LT(opened, 0);
    EXPECT_EQ(printed, "");
    ASSERT_FALSE(sunk.empty());
    // Where in ALSA it rose, then what went wrong.
    EXPECT_NE(sunk.back().find("(snd_pcm_open_noupdate) Unknown PCM nosuchoutput"), std::string::npos) << sunk.back();

    // A null sink drops them.
    platform::AlsaErrors::sendTo(nullptr);
    sunk.clear();
    ::testing::internal::CaptureStderr();
    EXPECT_LT(openOutput(&output, "nosuchoutput", 0, 0), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(sunk.empty());
    dlclose(library);
}

} // namespace
