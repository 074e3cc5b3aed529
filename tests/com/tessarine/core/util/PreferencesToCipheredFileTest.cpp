/*
 * Tests preferences that are kept in memory and written to an enciphered file in internal storage
 * after each successful set. The fixture publishes an application over its own storage roots;
 * started() gives an initialised object that reads whatever file is there, so calling it again
 * stands for a restart. An object has to be initialised once before its sets can save, and end()
 * closes it again. Values of a kind the file cannot hold are refused and leave the settings
 * unchanged, and a file that cannot be read gives empty settings and a log line.
 */
#include <gtest/gtest.h>

#include <functional>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/core/util/Cipher.h"
#include "com/tessarine/core/util/Passwords.h"
#include "com/tessarine/core/util/PreferencesToCipheredFile.h"
#include "support/StorageRoots.h"
#include "support/TestApplication.h"

using namespace com::tessarine::core;
using com::tessarine::core::io::FileSystem;
using com::tessarine::core::util::PreferencesToCipheredFile;

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    // The calls must not throw: the capture would stay open, and GoogleTest allows one capture of
    // standard output at a time.
    static std::string output(const std::function<void()>& calls) {
        ::testing::internal::CaptureStdout();
        calls();
        return ::testing::internal::GetCapturedStdout();
    }

    std::shared_ptr<PreferencesToCipheredFile> started() {
        const auto preferences = std::make_shared<PreferencesToCipheredFile>();
        preferences->init();
        return preferences;
    }

    bool fileExists() const {
        return application->getFileSystem()->exists(FileSystem::INTERNAL_STORAGE, "QPLXPreferences.cf");
    }

    // Declared before application, so the roots are built first and are still there while the
    // application is destroyed.
    testsupport::StorageRoots roots;
    testsupport::PublishedApplication application;
};

TEST_F(PreferencesTest, FirstStartLogsTheMissingFileAndTheFirstSetCreatesIt) {
    PreferencesToCipheredFile preferences;
    const std::string log = output([&] { preferences.init(); });
    EXPECT_NE(std::string::npos, log.find("QPLX_LOG_INFO: "));
    EXPECT_NE(std::string::npos, log.find(": Could not load the preferences file. "));
    EXPECT_EQ("Dictionary = [ ]", preferences.toString());
    EXPECT_FALSE(fileExists());
    preferences.setBool("sound", true);
    EXPECT_TRUE(fileExists());
}

TEST_F(PreferencesTest, SettingsSurviveARestart) {
    {
        const auto preferences = started();
        preferences->setInt32("level", 7);
        // The blanks at both ends would be lost if reading the file trimmed text.
        preferences->setString("name", "  Ada  ");
        preferences->setFloat32("volume", 0.25f);
        // Above 2147483647, the largest int32, so it comes back right only if the file keeps the
        // full unsigned range.
        preferences->setUInt32("coins", 4000000000u);
        preferences->setBool("muted", false);
        preferences->end();
    }
    const auto preferences = started();
    EXPECT_EQ(7, preferences->getInt32("level", -1));
    // The stored 7 is a number, and getString does not turn it into text.
    EXPECT_EQ("default", preferences->getString("level", "default"));
    EXPECT_EQ("  Ada  ", preferences->getString("name", ""));
    EXPECT_EQ(0.25f, preferences->getFloat32("volume", 1.0f));
    EXPECT_EQ(4000000000u, preferences->getUInt32("coins", 0));
    EXPECT_FALSE(preferences->getBool("muted", true));
    EXPECT_TRUE(preferences->getNumber("level", SPNumber()));
    EXPECT_EQ(7, preferences->getNumber("level", SPNumber())->int32Value());
}

TEST_F(PreferencesTest, GettersAnswerTheDefaultForOtherKinds) {
    const auto preferences = started();
    preferences->setString("text", "yes");
    preferences->setInt32("zero", 0);
    EXPECT_TRUE(preferences->getBool("text", true));
    // Zero reads as false; the default of true shows that the stored number was used.
    EXPECT_FALSE(preferences->getBool("zero", true));
    EXPECT_EQ(5, preferences->getInt32("text", 5));
    EXPECT_EQ(5, preferences->getInt32("absent", 5));
    const SPNumber fallback = Int32::New(1);
    EXPECT_EQ(fallback, preferences->getNumber("text", fallback));
    const SPObject fallbackObject = String::New("x");
    EXPECT_EQ(fallbackObject, preferences->getObject("absent", fallbackObject));
    // An empty value has no form in the file: it is refused and nothing is stored.
    EXPECT_THROW(preferences->setObject("empty", SPObject()), IllegalArgumentException);
    EXPECT_EQ(fallbackObject, preferences->getObject("empty", fallbackObject));
}

TEST_F(PreferencesTest, ARefusedValueLeavesTheSettingsAsTheyWere) {
    const auto preferences = started();
    preferences->setString("kept", "before");
    EXPECT_THROW(preferences->setObject("kept", Data::New("bytes")), std::exception);
    EXPECT_THROW(preferences->setObject("new", Data::New("bytes")), std::exception);
    EXPECT_EQ("before", preferences->getString("kept", ""));
    EXPECT_FALSE(preferences->getObject("new", SPObject()));
    preferences->setInt32("after", 1); // later saves still work
    // Read by a new object, so the value has to have gone through the file.
    EXPECT_EQ(1, started()->getInt32("after", 0));
}

TEST_F(PreferencesTest, ARefusedValueSetBeforeInitIsNotKept) {
    PreferencesToCipheredFile preferences;
    // The value is checked before the state: a good value set this early would throw
    // IllegalStateException and still be kept in memory.
    EXPECT_THROW(preferences.setObject("early", Data::New("bytes")), IllegalArgumentException);
    EXPECT_FALSE(preferences.getObject("early", SPObject()));
    preferences.init();
    preferences.setInt32("after", 1); // would fail for as long as the refused value stayed
    EXPECT_EQ(1, started()->getInt32("after", 0));
}

// Counts the saves, then saves as its base does.
class CountingPreferences : public PreferencesToCipheredFile {
public:
    void save() override {
        ++saves;
        PreferencesToCipheredFile::save();
    }

    int saves = 0;
};

TEST_F(PreferencesTest, EverySetSavesThroughTheObjectsOwnSave) {
    CountingPreferences preferences;
    preferences.init();
    // Goes through the setters one by one after init, since a set before it would throw. The count
    // must rise by exactly one for each, so a setter that built on another and saved twice would
    // fail.
    const std::function<void()> sets[] = {
        [&] { preferences.setObject("object", String::New("x")); },
        [&] { preferences.setBool("bool", true); },
        [&] { preferences.setString("string", "x"); },
        [&] { preferences.setInt32("int32", -1); },
        [&] { preferences.setUInt32("uint32", 1); },
        [&] { preferences.setNumber("number", Int32::New(1)); },
        [&] { preferences.setFloat32("float32", 0.5f); },
    };
    int expected = 0;
    for (const auto& set : sets) {
        set();
        EXPECT_EQ(++expected, preferences.saves);
    }
    EXPECT_THROW(preferences.setObject("refused", Data::New("bytes")), IllegalArgumentException);
    EXPECT_EQ(expected, preferences.saves); // nothing to save
    EXPECT_EQ(1, started()->getInt32("uint32", 0));
}

TEST_F(PreferencesTest, UnreadableFilesStartEmpty) {
    // The cases fail at different steps: two cannot be deciphered, and the third is deciphered
    // with the right password but its text is not a property list.
    const struct {
        std::string name;
        SPData content;
    } cases[] = {
        {"garbage", Data::New("not enciphered at all")},
        {"wrong password", util::Cipher::cipher(Data::New("<plist><dict/></plist>"), "another password")},
        {"not a property list", util::Cipher::cipher(Data::New("{}"), util::PREFERENCES_PASSWORD)},
    };
    for (const auto& c : cases) {
        application->getFileSystem()->saveFile(FileSystem::INTERNAL_STORAGE, "QPLXPreferences.cf", c.content);
        std::shared_ptr<PreferencesToCipheredFile> preferences;
        EXPECT_NE(std::string::npos,
                  output([&] { preferences = started(); }).find("Could not load the preferences file. "))
            << c.name;
        EXPECT_EQ("Dictionary = [ ]", preferences->toString()) << c.name;
    }
}

TEST_F(PreferencesTest, TheLifeCycleIsChecked) {
    PreferencesToCipheredFile preferences;
    EXPECT_THROW(preferences.end(), IllegalStateException);
    // Throws because nothing can be saved yet, but the value has already been put in memory, as
    // the next line reads it back.
    EXPECT_THROW(preferences.setInt32("early", 1), IllegalStateException);
    EXPECT_EQ(1, preferences.getInt32("early", 0));
    preferences.init();
    EXPECT_THROW(preferences.init(), IllegalStateException);
    EXPECT_EQ(1, preferences.getInt32("early", 0)); // no file yet: what was set before init stays
    preferences.setInt32("late", 2);
    preferences.end();
    try {
        preferences.setInt32("after", 3);
        FAIL() << "a set after end was taken";
    } catch (const IllegalStateException& e) {
        EXPECT_NE(std::string::npos, e.getMessage().find("Preferences are not initialized."));
    }
    // Init reads the file that the last good save left: late is in it, while after was refused
    // once the object had ended.
    const auto reread = started();
    EXPECT_EQ(2, reread->getInt32("late", 0));
    EXPECT_EQ(0, reread->getInt32("after", 0));
}

TEST_F(PreferencesTest, IsCreatedByName) {
    // Asks for the base type, so the named class must be known to Class and derive from
    // Preferences.
    EXPECT_TRUE(Class::newTypedInstance<util::Preferences>("com::tessarine::core::util::PreferencesToCipheredFile"));
}

} // namespace
