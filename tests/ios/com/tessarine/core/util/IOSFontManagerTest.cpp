#include <gtest/gtest.h>

#include <string>

#include "com/tessarine/core/util/FontManager.h"
#include "ios/com/tessarine/core/util/IOSFontManager.h"
#include "support/LogAssertions.h"

using com::tessarine::core::Dimension2D;
using com::tessarine::core::SPFont;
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

TEST_F(IOSFontManagerTest, RegistersNoFontAndSaysWhich) {
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(fontManager.loadFont(1, "fonts/Title.ttf"));
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(testsupport::Logged(
        output, "QPLX_LOG_WARNING",
        "Fonts cannot be registered in this build; the font file 'fonts/Title.ttf' (storage 1) is not used."));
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
