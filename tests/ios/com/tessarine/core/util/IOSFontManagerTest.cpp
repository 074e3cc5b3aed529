#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <boost/filesystem.hpp>

#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/core/util/FontManager.h"
#include "ios/com/tessarine/core/util/IOSFontManager.h"
#include "support/LogAssertions.h"
#include "support/StorageRoots.h"
#include "support/TestApplication.h"
#include "support/TestFonts.h"

using com::tessarine::core::Dimension2D;
using com::tessarine::core::SPFont;
using com::tessarine::core::io::FileSystem;
using com::tessarine::core::util::FontManager;
using com::tessarine::core::util::FontMetrics;
using ios::com::tessarine::core::util::IOSFontManager;

namespace {

class IOSFontManagerTest : public ::testing::Test {
protected:
    IOSFontManager concrete;
    FontManager& fontManager = concrete;
};

} // namespace

TEST_F(IOSFontManagerTest, RegistersAFontFileOnceAndRefusesWhatIsNoFont) {
    testsupport::useTestFonts();
    testsupport::StorageRoots roots;
    testsupport::PublishedApplication application;
    const std::string fonts = application->getFileSystem()->getStoragePath(FileSystem::INTERNAL_STORAGE) + "/fonts";
    boost::filesystem::create_directories(fonts);
    boost::filesystem::copy_file(testsupport::dejaVuFolder() + "/DejaVuSansMono.ttf", fonts + "/GameFont.ttf");
    EXPECT_TRUE(fontManager.loadFont(FileSystem::INTERNAL_STORAGE, "fonts/GameFont.ttf"));
    // Registered once: the second call does not even open the file again.
    boost::filesystem::remove(fonts + "/GameFont.ttf");
    EXPECT_TRUE(fontManager.loadFont(FileSystem::INTERNAL_STORAGE, "fonts/GameFont.ttf"));

    std::FILE* file = std::fopen((fonts + "/Notes.ttf").c_str(), "w");
    std::fputs("not a font", file);
    std::fclose(file);
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(fontManager.loadFont(FileSystem::INTERNAL_STORAGE, "fonts/Notes.ttf"));
    EXPECT_FALSE(fontManager.loadFont(FileSystem::INTERNAL_STORAGE, "fonts/Missing.ttf"));
    EXPECT_FALSE(fontManager.loadFont(77, "fonts/GameFont.ttf"));
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, output.find("QPLX_LOG_ERROR: [QPLX] Invoked in ios::com::tessarine::core::util::"
                                             "IOSFontManager::registerFontFile"))
        << output;
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR",
                                    "The font file 'fonts/GameFont.ttf' cannot be loaded: 77 is no storage kind."));
    // Nothing was recorded for the file that is no font: once it is one, it registers.
    boost::filesystem::copy_file(testsupport::dejaVuFolder() + "/DejaVuSans.ttf", fonts + "/Notes.ttf",
                                 boost::filesystem::copy_option::overwrite_if_exists);
    EXPECT_TRUE(fontManager.loadFont(FileSystem::INTERNAL_STORAGE, "fonts/Notes.ttf"));
}

TEST_F(IOSFontManagerTest, MeasuresEverythingAsNothing) {
    const FontMetrics metrics = fontManager.getFontMetrics(SPFont());
    EXPECT_EQ(0.0f, metrics.ascender);
    EXPECT_EQ(0.0f, metrics.descender);
    EXPECT_EQ(0.0f, metrics.capHeight);
    EXPECT_EQ(0.0f, metrics.lineHeight);
    EXPECT_EQ(0.0f, metrics.xHeight);

    for (const std::string text : {"", "Score: 100", "\xff\xfe not UTF-8"}) {
        const Dimension2D size = fontManager.measureText(SPFont(), text);
        EXPECT_EQ(0.0f, size.width) << text;
        EXPECT_EQ(0.0f, size.height) << text;
    }
}

// Games draw text every frame: the missing texts are explained once, not sixty times a second.
TEST_F(IOSFontManagerTest, MakesNoTextTextureAndWarnsOnlyOnce) {
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(fontManager.createTextTexture(SPFont(), "Hello", 0, 0.0f));
    EXPECT_FALSE(fontManager.createTextTexture(SPFont(), "World", 1, 2.0f));
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_WARNING",
                                    "Text cannot be rendered in this build; texts are not drawn (first: 'Hello')."));
    EXPECT_TRUE(
        testsupport::Logged(output, "QPLX_LOG_DEBUG", "Text cannot be rendered in this build; 'World' is not drawn."));
    EXPECT_EQ(output.find("QPLX_LOG_WARNING"), output.rfind("QPLX_LOG_WARNING")) << "more than one warning";
}
