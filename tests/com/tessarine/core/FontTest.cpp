/*
 * Checks how Font reads CSS-like texts, builds its key and description, and obtains its metrics.
 * Parsing either gives a new font or returns the default pointer itself, so the tests tell the
 * outcomes apart by comparing pointers. Metrics come from the font manager of the published
 * Application and are kept after the first request. A counting manager is installed through a test
 * application to observe this, and the published instance is cleared again afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "com/tessarine/core/Dimension2D.h"
#include "com/tessarine/core/Font.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/FontManager.h"
#include "support/LogAssertions.h"
#include "support/TestApplication.h"

using com::tessarine::core::Dimension2D;
using com::tessarine::core::Font;
using com::tessarine::core::SPFont;
using com::tessarine::core::SPTexture2D;
using com::tessarine::core::framework::Application;
using com::tessarine::core::util::FontManager;
using com::tessarine::core::util::FontMetrics;

namespace {

// Answers fixed metrics and counts the questions.
class CountingFontManager : public com::tessarine::core::Object, public FontManager {
public:
    bool loadFont(int32, const std::string&) override { return true; }
    FontMetrics getFontMetrics(const SPFont& font) override {
        ++questions;
        // Keeping the pointer lets a test check which font object was passed, not just its name.
        askedFor = font;
        FontMetrics metrics;
        // Every field gets a different value, so a mix-up between two of them would show.
        metrics.ascender = 15.0f;
        metrics.descender = -4.0f;
        metrics.capHeight = 12.0f;
        metrics.lineHeight = 20.0f;
        metrics.xHeight = 9.0f;
        return metrics;
    }
    Dimension2D measureText(const SPFont&, const std::string&) override { return Dimension2D(); }
    SPTexture2D createTextTexture(const SPFont&, const std::string&, int32, float32) override { return nullptr; }
    com::tessarine::core::SPClass getClass() const override { return Object::getClass(); }

    int questions = 0;
    SPFont askedFor;
};

// An application whose font manager is the counting one.
class FontTestApplication : public testsupport::TestApplication {
public:
    void createPlatformLayer() override {
        TestApplication::createPlatformLayer();
        // Assigned after the base call, so the counting manager stays in place whatever that call
        // set.
        fontManager = countingFontManager;
    }

    const std::shared_ptr<CountingFontManager> countingFontManager = std::make_shared<CountingFontManager>();
};

} // namespace

TEST(FontTest, ParsesCSSFontTexts) {
    // These texts show what is accepted: up to two style words, in upper or lower case, extra
    // spaces, and px or pt with the number taken over unconverted. Quotes are stripped from the
    // name, but a comma list is kept whole, so "24px Arial, serif" names the font "Arial, serif".
    const struct {
        const char* text;
        const char* name;
        float size;
        bool bold;
        bool italic;
    } cases[] = {
        {"bold 12px Arial", "Arial", 12, true, false},
        {"italic bold 30pt 'Helvetica Neue'", "Helvetica Neue", 30, true, true},
        {"20px \"Marker Felt\"", "Marker Felt", 20, false, false},
        {"16px sans-serif", "sans-serif", 16, false, false},
        {"normal 10px Arial", "Arial", 10, false, false},
        {"BOLD 10PX Arial", "Arial", 10, true, false},
        {"24px Arial, serif", "Arial, serif", 24, false, false},
        {"  italic   9999pt   Courier  ", "Courier", 9999, false, true},
    };
    const SPFont defaultFont = std::make_shared<Font>("Arial", 20.0f, Font::PLAIN);
    for (const auto& c : cases) {
        const SPFont font = Font::parse(c.text, defaultFont);
        // Refused text returns the default pointer, so a different pointer proves that the text
        // was parsed, even when the values happen to match the default.
        ASSERT_NE(defaultFont, font) << c.text;
        EXPECT_EQ(c.name, font->getName()) << c.text;
        EXPECT_EQ(c.size, font->getSize()) << c.text;
        EXPECT_EQ(c.bold, font->isBold()) << c.text;
        EXPECT_EQ(c.italic, font->isItalic()) << c.text;
        EXPECT_EQ(!c.bold && !c.italic, font->isPlain()) << c.text;
    }
}

TEST(FontTest, AnyOtherTextGivesTheDefaultFontItself) {
    const SPFont defaultFont = std::make_shared<Font>("Arial", 20.0f, Font::PLAIN);
    // Near misses, in order: a fraction, an unknown unit, three style words, a size of five digits
    // where 9999 still passes, and texts lacking the size, the name or the digits.
    const char* texts[] = {"12.5px Arial", "12em Arial", "bold bold bold 12px Arial", "12345px Arial", "Arial",
                           "", "bold Arial", "px Arial"};
    for (const char* text : texts) {
        EXPECT_EQ(defaultFont, Font::parse(text, defaultFont)) << text;
    }
}

TEST(FontTest, KeysAndDescriptions) {
    // The key joins the size with two decimals, the style number and the name: 20.00, 0 and Arial
    // here, then 12.50, 3 and Verdana, where 3 is bold and italic combined. Fonts that differ in
    // style alone thus get different keys.
    EXPECT_EQ("20.000Arial", Font("Arial", 20.0f, Font::PLAIN).getKey());
    EXPECT_EQ("12.503Verdana", Font("Verdana", 12.5f, Font::BOLD | Font::ITALIC).getKey());

    // The description cuts the size to a whole number, so 12.9 prints as 12, not 13.
    EXPECT_EQ("bold italic 12pt \"Verdana\"", Font("Verdana", 12.9f, Font::BOLD | Font::ITALIC).toString());
    EXPECT_EQ("underline 10pt \"Arial\"", Font("Arial", 10.0f, Font::UNDERLINE).toString());
    EXPECT_EQ("20pt \"Arial\"", Font("Arial", 20.0f, Font::PLAIN).toString());
    // A size beyond every integer is described, not converted into undefined behaviour.
    EXPECT_EQ("2147483647pt \"Arial\"", Font("Arial", 1e20f, Font::PLAIN).toString());
}

TEST(FontTest, AsksTheFontManagerForMetricsOnce) {
    const std::shared_ptr<FontTestApplication> application = std::make_shared<FontTestApplication>();
    // The font finds its manager through the published instance, so the application must be
    // published and its platform layer created before the first getMetrics().
    Application::setInstance(application);
    application->createPlatformLayer();

    const SPFont font = std::make_shared<Font>("Arial", 20.0f, Font::PLAIN);
    EXPECT_EQ(15.0f, font->getMetrics().ascender);
    EXPECT_EQ(-4.0f, font->getMetrics().descender);
    EXPECT_EQ(9.0f, font->getMetrics().xHeight);
    // Three getMetrics() calls caused one question, so the answer is kept in the font.
    EXPECT_EQ(1, application->countingFontManager->questions);
    EXPECT_EQ(font, application->countingFontManager->askedFor);

    // A font that no shared pointer holds is measured through a copy.
    Font plain("Verdana", 10.0f, Font::BOLD);
    EXPECT_EQ(20.0f, plain.getMetrics().lineHeight);
    EXPECT_EQ("Verdana", application->countingFontManager->askedFor->getName());

    // The instance is global; left in place, it would carry this manager into later tests.
    Application::setInstance(nullptr);
}

TEST(FontTest, WithoutAFontManagerTheMetricsStayZero) {
    Application::setInstance(nullptr);
    // A new font is needed, since one that has been measured would answer from its kept metrics.
    Font font("Arial", 20.0f, Font::PLAIN);
    testing::internal::CaptureStdout();
    // Read while output is captured, because the error is logged during this call.
    const float ascender = font.getMetrics().ascender;
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(0.0f, ascender);
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR", "No font manager to measure the font 20pt \"Arial\"."));
}
