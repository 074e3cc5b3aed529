#ifndef TESTS_SUPPORT_GOLDENIMAGES_H
#define TESTS_SUPPORT_GOLDENIMAGES_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "com/tessarine/core/Types.h"
#include "platform/PngWriter.h"
#include "support/BuildPaths.h"
#include "support/PngFiles.h"

namespace testsupport {

/*!
 Compares pictures with PNG files kept in tests/goldens/, named after what
 they show ("hello-dejavu-sans-20.png").

 Antialiased and filtered output moves a little between Mesa and FreeType
 updates, so a picture matches when at most 0.5% of its pixels differ from
 the golden by more than 8 in some channel. On a mismatch the actual picture
 and a difference picture (red where a pixel is off) are left in the build
 folder's golden-failures/ for a look.

 With PEVRIXJS_UPDATE_GOLDENS=1 in the environment every compared picture is
 written as its golden instead, and the comparison passes: review the new
 files by eye before committing them.
*/
class GoldenImages {
public:
    static constexpr double DIFFERING_SHARE = 0.005;
    static constexpr int CHANNEL_TOLERANCE = 8;

    /*! How far a picture may be from its golden. */
    struct Tolerance {
        double differingShare;
        int channelTolerance;
    };

    /*!
     How far OpenGL ES 1.1's picture of a scene both pipelines draw alike may be
     from the OpenGL ES 2.0 golden: the fixed-function pipeline filters, blends
     and rounds a little differently from the shaders (at most 2% of pixels off
     by more than 24 in a channel).
    */
    static constexpr Tolerance ES1_TOLERANCE = {0.02, 24};

    /*! rgba: height rows of width pixels, 4 bytes each, the top row first. */
    static ::testing::AssertionResult matches(const std::string& name, uint32 width, uint32 height,
                                              const std::vector<uint8>& rgba) {
        return matches(name, width, height, rgba, Tolerance{DIFFERING_SHARE, CHANNEL_TOLERANCE}, name, true);
    }

    /*!
     Compares with the golden name within tolerance; a mismatch is kept under
     the name actual. A picture that is not the golden's own (another
     pipeline's, within a wider tolerance) is never written as the golden:
     mayUpdate false.
    */
    static ::testing::AssertionResult matches(const std::string& name, uint32 width, uint32 height,
                                              const std::vector<uint8>& rgba, const Tolerance& tolerance,
                                              const std::string& actual, bool mayUpdate) {
        const std::string golden = std::string(PEVRIXJS_TEST_GOLDENS) + "/" + name;
        std::string error;
        const char* update = std::getenv("PEVRIXJS_UPDATE_GOLDENS");
        if (mayUpdate && update != nullptr && std::string(update) == "1") {
            if (!platform::PngWriter::write(golden, width, height, rgba, error)) {
                return ::testing::AssertionFailure() << error;
            }
            std::printf("Rewrote the golden image %s: check it by eye.\n", golden.c_str());
            return ::testing::AssertionSuccess();
        }
        const PngImage expected = readPng(golden);
        if (expected.width == 0) {
            keepFailure(actual, width, height, rgba, nullptr);
            return ::testing::AssertionFailure() << "no golden image " << golden
                                                 << " (PEVRIXJS_UPDATE_GOLDENS=1 writes it)";
        }
        if (expected.width != width || expected.height != height) {
            keepFailure(actual, width, height, rgba, nullptr);
            return ::testing::AssertionFailure() << name << " is " << width << "x" << height << ", its golden "
                                                 << expected.width << "x" << expected.height;
        }
        std::size_t differing = 0;
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            differing += differs(&rgba[i], &expected.rgba[i], tolerance.channelTolerance) ? 1 : 0;
        }
        const std::size_t allowed = static_cast<std::size_t>(tolerance.differingShare * width * height);
        if (differing > allowed) {
            keepFailure(actual, width, height, rgba, &expected, tolerance.channelTolerance);
            return ::testing::AssertionFailure() << differing << " pixels of " << name << " differ from the golden ("
                                                 << allowed << " may); see " << failureFolder();
        }
        return ::testing::AssertionSuccess();
    }

private:
    static bool differs(const uint8* actual, const uint8* expected, int channelTolerance) {
        for (int c = 0; c < 4; ++c) {
            if (std::abs(static_cast<int>(actual[c]) - static_cast<int>(expected[c])) > channelTolerance) {
                return true;
            }
        }
        return false;
    }

    static std::string failureFolder() { return PEVRIXJS_TEST_GOLDEN_FAILURES; }

    static void keepFailure(const std::string& name, uint32 width, uint32 height, const std::vector<uint8>& rgba,
                            const PngImage* expected, int channelTolerance = CHANNEL_TOLERANCE) {
        boost::system::error_code ignored;
        boost::filesystem::create_directories(failureFolder(), ignored);
        const std::string stem = failureFolder() + "/" + boost::filesystem::path(name).stem().string();
        std::string error;
        platform::PngWriter::write(stem + "-actual.png", width, height, rgba, error);
        if (expected == nullptr) {
            return;
        }
        std::vector<uint8> difference(rgba.size());
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            const bool off = differs(&rgba[i], &expected->rgba[i], channelTolerance);
            const uint8 faint = static_cast<uint8>(rgba[i + 3] / 4);
            difference[i] = off ? 255 : faint;
            difference[i + 1] = off ? 0 : faint;
            difference[i + 2] = off ? 0 : faint;
            difference[i + 3] = 255;
        }
        platform::PngWriter::write(stem + "-difference.png", width, height, difference, error);
    }
};

} // namespace testsupport

#endif
