/*
 * Checks how fonts are registered from game storage, looked up by family and style, measured and
 * cached. The first fixture drives a bare font manager through its general interface, for
 * registration and its refusals alone. The second uses the manager of a headless application,
 * where a registered file is then found under its own name. Expected values rest on the DejaVu
 * faces, told apart by their PostScript names or by whether narrow and wide letters measure the
 * same.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <boost/filesystem.hpp>

#include "com/tessarine/core/Font.h"
#include "com/tessarine/core/Texture2D.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/core/util/FontManager.h"
#include "ios/com/tessarine/core/util/IOSFontManager.h"
#include "support/HeadlessGLApplication.h"
#include "support/LogAssertions.h"
#include "support/StorageRoots.h"
#include "support/TestApplication.h"
#include "support/TestFonts.h"

using com::tessarine::core::Dimension2D;
using com::tessarine::core::Font;
using com::tessarine::core::SPFont;
using com::tessarine::core::io::FileSystem;
using com::tessarine::core::util::FontManager;
using com::tessarine::core::util::FontMetrics;
using ios::com::tessarine::core::util::IOSFontManager;

namespace {

class IOSFontManagerTest : public ::testing::Test {
protected:
    IOSFontManager concrete;
    // Tests call through the base interface; the concrete type is needed only to create the
    // manager.
    FontManager& fontManager = concrete;
};

} // namespace

TEST_F(IOSFontManagerTest, RegistersAFontFileOnceAndRefusesWhatIsNoFont) {
    testsupport::useTestFonts();
    testsupport::StorageRoots roots;
    testsupport::PublishedApplication application;
    // The absolute folder is for preparing files; loadFont itself takes the path relative to the
    // storage root.
    const std::string fonts = application->getFileSystem()->getStoragePath(FileSystem::INTERNAL_STORAGE) + "/fonts";
    boost::filesystem::create_directories(fonts);
    boost::filesystem::copy_file(testsupport::dejaVuFolder() + "/DejaVuSansMono.ttf", fonts + "/GameFont.ttf");
    EXPECT_TRUE(fontManager.loadFont(FileSystem::INTERNAL_STORAGE, "fonts/GameFont.ttf"));
    // Registered once: the second call does not even open the file again.
    boost::filesystem::remove(fonts + "/GameFont.ttf");
    EXPECT_TRUE(fontManager.loadFont(FileSystem::INTERNAL_STORAGE, "fonts/GameFont.ttf"));

    // The name ends like a font's, so the refusal has to come from the content.
    std::FILE* file = std::fopen((fonts + "/Notes.ttf").c_str(), "w");
    std::fputs("not a font", file);
    std::fclose(file);
    // Larger than a font may be: refused before a byte of it is read (the file is sparse, of no size on the disk).
    std::fclose(std::fopen((fonts + "/Huge.ttf").c_str(), "w"));
    // One byte past the limit, 67108864 + 1 = 67108865; the log line checked below must show both
    // numbers.
    boost::filesystem::resize_file(fonts + "/Huge.ttf", IOSFontManager::LARGEST_FONT_FILE + 1ull);
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(fontManager.loadFont(FileSystem::INTERNAL_STORAGE, "fonts/Huge.ttf"));
    EXPECT_FALSE(fontManager.loadFont(FileSystem::INTERNAL_STORAGE, "fonts/Notes.ttf"));
    EXPECT_FALSE(fontManager.loadFont(FileSystem::INTERNAL_STORAGE, "fonts/Missing.ttf"));
    // This path was registered above under INTERNAL_STORAGE, but that record must not answer for
    // another storage kind.
    EXPECT_FALSE(fontManager.loadFont(77, "fonts/GameFont.ttf"));
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, output.find("QPLX_LOG_ERROR: [QPLX] Invoked in ios::com::tessarine::core::util::"
                                             "IOSFontManager::registerFontFile"))
        << output;
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR",
                                    "The font file 'fonts/GameFont.ttf' cannot be loaded: 77 is no storage kind."));
    EXPECT_NE(std::string::npos, output.find("Huge.ttf' holds 67108865 bytes, more than a font file may (67108864)."))
        << output;
    // Nothing was recorded for the file that is no font: once it is one, it registers.
    boost::filesystem::copy_file(testsupport::dejaVuFolder() + "/DejaVuSans.ttf", fonts + "/Notes.ttf",
                                 boost::filesystem::copy_option::overwrite_if_exists);
    EXPECT_TRUE(fontManager.loadFont(FileSystem::INTERNAL_STORAGE, "fonts/Notes.ttf"));

    // Fonts are held for the process's life: past what all of them may hold together, a further one is refused.
    boost::filesystem::copy_file(testsupport::dejaVuFolder() + "/DejaVuSans.ttf", fonts + "/OneTooMany.ttf");
    // The limit is read when a font is loaded, not once per process: fonts were accepted before
    // this line, and a sum of one byte leaves no room for another.
    setenv("PEVRIXJS_TEST_LARGEST_FONT_BYTES", "1", 1);
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(fontManager.loadFont(FileSystem::INTERNAL_STORAGE, "fonts/OneTooMany.ttf"));
    const std::string pastTheSum = ::testing::internal::GetCapturedStdout();
    unsetenv("PEVRIXJS_TEST_LARGEST_FONT_BYTES");
    EXPECT_NE(std::string::npos, pastTheSum.find("of the 1 all fonts may hold together.")) << pastTheSum;
    // With the limit back, the same file registers, so the refusal was due to the sum alone and
    // left no record against the file.
    EXPECT_TRUE(fontManager.loadFont(FileSystem::INTERNAL_STORAGE, "fonts/OneTooMany.ttf"));
}

namespace {

class IOSFontManagerLookupTest : public ::testing::Test {
protected:
    // Gives an empty string when no font is found, so that a failed lookup shows as a wrong name
    // instead of a null dereference.
    std::string postScriptNameOf(const std::string& family, int32 style) {
        const auto cached = fontManager().getPlatformFont(std::make_shared<Font>(family, 20.0f, style));
        return cached ? cached->getPostScriptName() : "";
    }

    // The cast is unchecked and holds only while the application creates an IOSFontManager;
    // IOSGLContextTest checks that with a dynamic cast.
    IOSFontManager& fontManager() { return static_cast<IOSFontManager&>(*application->fontManager); }

    testsupport::HeadlessGLApplication application;
};

TEST_F(IOSFontManagerLookupTest, FindsFamiliesFacesAndTheDefault) {
    EXPECT_EQ("DejaVuSans", postScriptNameOf("DejaVu Sans", Font::PLAIN));
    EXPECT_EQ("DejaVuSans-Bold", postScriptNameOf("DejaVu Sans", Font::BOLD));
    EXPECT_EQ("DejaVuSansMono-BoldOblique", postScriptNameOf("DejaVu Sans Mono", Font::BOLD | Font::ITALIC));
    // Italic alone gets the oblique face, not the bold oblique one that sorts first.
    EXPECT_EQ("DejaVuSans-Oblique", postScriptNameOf("DejaVu Sans", Font::ITALIC));
    // fontconfig would answer some near font; a family the machine lacks gets the default sans-serif face.
    EXPECT_EQ("DejaVuSans", postScriptNameOf("Arial", Font::PLAIN));
    // The style is not applied to the fallback: bold still gets the plain default face, although
    // DejaVu Sans has a bold one.
    EXPECT_EQ("DejaVuSans", postScriptNameOf("Arial", Font::BOLD));
}

TEST_F(IOSFontManagerLookupTest, TellsWhichFaceNamesFitAStyle) {
    struct Case {
        const char* name;
        bool bold;
        bool italic;
        bool fits;
    };
    // A style that is asked for must show in the name, in any letter case for bold, and either
    // Italic or Oblique serves for italic. The reverse is looser: a plain request accepts
    // DejaVuSans-Bold, but italic alone rejects it, and bold with italic rejects a name that shows
    // only one of them.
    const Case cases[] = {
        {"DejaVuSans", false, false, true},        {"DejaVuSans-Bold", false, false, true},
        {"DejaVuSans", true, false, false},        {"DejaVuSans-BOLD", true, false, true},
        {"DejaVuSans-Oblique", false, true, true}, {"Serif-Italic", false, true, true},
        {"DejaVuSans-Bold", false, true, false},   {"DejaVuSans-BoldOblique", true, true, true},
        {"DejaVuSans-Oblique", true, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.fits, IOSFontManager::faceNameFits(c.name, c.bold, c.italic))
            << c.name << " bold " << c.bold << " italic " << c.italic;
    }
}

TEST_F(IOSFontManagerLookupTest, ServesARegisteredFileUnderItsFileName) {
    testsupport::StorageRoots roots;
    const std::string fonts = application->getFileSystem()->getStoragePath(FileSystem::INTERNAL_STORAGE);
    boost::filesystem::create_directories(fonts);
    boost::filesystem::copy_file(testsupport::dejaVuFolder() + "/DejaVuSansMono.ttf", fonts + "/GameFont.ttf");
    ASSERT_TRUE(fontManager().loadFont(FileSystem::INTERNAL_STORAGE, "GameFont.ttf"));
    // The family is the file's name without its extension, not the family name stored in the font.
    const auto gameFont = std::make_shared<Font>("GameFont", 20.0f, 0);
    EXPECT_EQ("DejaVuSansMono", postScriptNameOf("GameFont", Font::PLAIN));
    // Equal widths for narrow and wide letters show that the monospaced face was measured; the
    // default face would give different ones.
    EXPECT_EQ(fontManager().measureText(gameFont, "iii").width, fontManager().measureText(gameFont, "WWW").width);
    // Only the regular face's file was registered, so the bold face is found by way of that font's
    // real family.
    EXPECT_EQ("DejaVuSansMono-Bold", postScriptNameOf("GameFont", Font::BOLD));
}

// A font is read as every file a game names: one linked from elsewhere on the machine is refused, logged, and text
// in its name is measured with the default face, while the game's own font beside it serves.
TEST_F(IOSFontManagerLookupTest, ReadsAGamesFontsOnlyFromInsideItsStorage) {
    testsupport::StorageRoots roots;
    const std::string game = application->getFileSystem()->getStoragePath(FileSystem::INTERNAL_STORAGE) + "/game";
    boost::filesystem::create_directories(game);
    const std::string monospace = testsupport::dejaVuFolder() + "/DejaVuSansMono.ttf";
    boost::filesystem::copy_file(monospace, game + "/own.ttf");
    // Both names lead to the same font bytes, and the link itself lies inside the storage; only
    // where it points can cause the refusal.
    boost::filesystem::create_symlink(monospace, game + "/outside.ttf");
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(fontManager().loadFont(FileSystem::INTERNAL_STORAGE, "game/outside.ttf"));
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR",
                                    "The path 'game/outside.ttf' leads out of its storage root through a link."))
        << output;
    ASSERT_TRUE(fontManager().loadFont(FileSystem::INTERNAL_STORAGE, "game/own.ttf"));
    const auto width = [this](const std::string& family, const std::string& text) {
        return fontManager().measureText(std::make_shared<Font>(family, 20.0f, 0), text).width;
    };
    EXPECT_EQ(width("own", "iii"), width("own", "WWW"));
    // Had the link been followed, these widths would be equal as for own.ttf; the default face is
    // proportional, so i is narrower than W.
    EXPECT_LT(width("outside", "iii"), width("outside", "WWW"));
    EXPECT_EQ("DejaVuSans", postScriptNameOf("outside", Font::PLAIN));
}

TEST_F(IOSFontManagerLookupTest, MeasuresAndReportsMetricsInPoints) {
    const auto font = std::make_shared<Font>("DejaVu Sans", 20.0f, 0);
    const Dimension2D hello = fontManager().measureText(font, "Hello");
    // The height is a whole number of points, just above the line height of 23.28 checked below.
    EXPECT_EQ(24.0f, hello.height);
    EXPECT_GT(hello.width, 40.0f);
    const Dimension2D empty = fontManager().measureText(font, "");
    // Empty text has no width but keeps a height, that of the font size, 20, rather than the 24 of
    // a drawn line.
    EXPECT_EQ(0.0f, empty.width);
    EXPECT_EQ(20.0f, empty.height);
    // These bytes can't occur in UTF-8; such text measures like empty text instead of failing.
    const Dimension2D invalid = fontManager().measureText(font, "\xff\xfe");
    EXPECT_EQ(0.0f, invalid.width);
    EXPECT_EQ(20.0f, invalid.height);
    const FontMetrics metrics = fontManager().getFontMetrics(font);
    EXPECT_NEAR(18.56f, metrics.ascender, 0.01f);
    EXPECT_NEAR(-4.72f, metrics.descender, 0.01f);
    // The line height spans from descender to ascender: 18.56 + 4.72 = 23.28. The descender is
    // negative, so it has to be subtracted.
    EXPECT_NEAR(23.28f, metrics.lineHeight, 0.01f);
    EXPECT_GT(metrics.capHeight, metrics.xHeight);
    EXPECT_TRUE(fontManager().createTextTexture(font, "Hello", 0, 0.0f));
    // Empty text gives no texture, so callers must be ready for a null result.
    EXPECT_FALSE(fontManager().createTextTexture(font, "", 0, 0.0f));
}

TEST_F(IOSFontManagerLookupTest, KeepsTheThirtyFontsLookedUpLast) {
    const auto first = fontManager().getPlatformFont(std::make_shared<Font>("DejaVu Sans", 1.0f, 0));
    // Sizes 2 to 30 join size 1, which makes exactly thirty entries, with nothing pushed out yet.
    for (int size = 2; size <= 30; ++size) {
        fontManager().getPlatformFont(std::make_shared<Font>("DejaVu Sans", static_cast<float32>(size), 0));
    }
    // A new Font object of equal family, size and style finds the same entry, so the cache
    // compares values, not objects.
    EXPECT_EQ(first, fontManager().getPlatformFont(std::make_shared<Font>("DejaVu Sans", 1.0f, 0)));
    fontManager().getPlatformFont(std::make_shared<Font>("DejaVu Sans", 31.0f, 0));
    // Being found again just before did not save size 1: the thirty-first font pushes out the one
    // entered first, and this lookup makes a new one.
    EXPECT_NE(first, fontManager().getPlatformFont(std::make_shared<Font>("DejaVu Sans", 1.0f, 0)));
}

} // namespace
