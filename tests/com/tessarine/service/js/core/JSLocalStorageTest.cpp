#include "com/tessarine/service/js/core/JSLocalStorage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <boost/filesystem.hpp>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/util/Cipher.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/core/LocalStorageManager.h"
#include "ios/com/tessarine/core/io/IOSFileSystem.h"
#include "platform/Clock.h"
#include "platform/MainLoop.h"
#include "platform/SaveTemporaryFile.h"
#include "support/FileSizeLimit.h"
#include "support/GoldenTranscripts.h"
#include "support/LogAssertions.h"
#include "support/ResourceTestApplication.h"
#include "support/ScriptTestHost.h"
#include "support/VirtualTime.h"

using com::tessarine::core::Data;
using com::tessarine::core::SPData;
using com::tessarine::core::io::FileSystem;
using com::tessarine::core::util::Cipher;
using com::tessarine::service::js::core::LocalStorageManager;

namespace {

const std::string password = LocalStorageManager::PASSWORD;
const std::string plistHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE plist PUBLIC \"-//Apple//DTD "
                                "PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"><plist "
                                "version=\"1.0\">";

// The platform's file system, counting the files it saves. While held, a save off the main thread waits (at most
// a minute) until it is let go: what a frame would wait for if saves were the main thread's.
class CountingFileSystem : public ios::com::tessarine::core::io::IOSFileSystem {
public:
    void saveFile(StorageType storage, const std::string& path, const SPData& data) const override {
        ++saves;
        IOSFileSystem::saveFile(storage, path, data);
    }

    void saveFileWith(StorageType storage, const std::string& path, const FileWriter& write) const override {
        ++saves;
        if (!platform::MainLoop::getMain().isLoopThread()) {
            std::unique_lock<std::mutex> guard(lock);
            released.wait_for(guard, std::chrono::minutes(1), [this]() { return !holding; });
        }
        IOSFileSystem::saveFileWith(storage, path, write);
    }

    void hold() {
        std::lock_guard<std::mutex> guard(lock);
        holding = true;
    }

    void letGo() {
        {
            std::lock_guard<std::mutex> guard(lock);
            holding = false;
        }
        released.notify_all();
    }

    mutable std::atomic<int> saves{0};

private:
    mutable std::mutex lock;
    mutable std::condition_variable released;
    bool holding = false;
};

std::string fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string enciphered(const std::string& text, const std::string& key) {
    return Cipher::cipher(Data::New(text), key)->toString();
}

// Script contexts over one internal storage folder: each new host is a new run of the same game.
class JSLocalStorageTest : public ::testing::Test {
protected:
    JSLocalStorageTest() : files(std::make_shared<CountingFileSystem>()) {
        app.application->fileSystem = files;
        // The storage folder is made when first asked for.
        folder = boost::filesystem::path(files->getFullPath(FileSystem::INTERNAL_STORAGE, "ls.cdf")).parent_path();
        boost::filesystem::create_directories(folder);
    }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    // The deciphered store file.
    std::string storeText() const {
        return Cipher::decipher(Data::New(fileBytes(path("ls.cdf"))), password)->toString();
    }

    testsupport::PublishedResourceApplication app;
    std::shared_ptr<CountingFileSystem> files;
    boost::filesystem::path folder;
};

TEST_F(JSLocalStorageTest, ASecondRunReadsWhatTheFirstStoredExactly) {
    {
        testsupport::ScriptTestHost firstRun;
        firstRun.evaluateFixture("local-storage-first-run.js");
        firstRun.runMainLoop();
    }
    // The file is the bare cipher output of the one-line list, as the command-line tool reads it.
    const std::string command = "openssl enc -d -aes-128-ecb -K " + std::string("6877626552523832376a6b7133") +
                                "2e0000 -in '" + path("ls.cdf") + "'";
    std::string deciphered;
    if (FILE* tool = popen(command.c_str(), "r")) {
        char buffer[256];
        for (size_t got; (got = fread(buffer, 1, sizeof buffer, tool)) > 0;) {
            deciphered.append(buffer, got);
        }
        pclose(tool);
    }
    EXPECT_EQ(plistHeader +
                  "<dict><key>B</key><string>&#32;&#32;three&#32;&#32;&#32;spaces&#32;&#32;</string><key>a</key>"
                  "<string>line one&#10;line two</string><key>b</key><string>&lt;tag&gt; &amp; "
                  "entity</string><key>five</key><string>5</"
                  "string><key>written</key><string>true</string></dict></plist>",
              deciphered);

    testsupport::ScriptTestHost secondRun;
    secondRun.evaluateFixture("local-storage-second-run.js");
    testsupport::ExpectGoldenTranscript("local-storage-second-run", secondRun.context(),
                                        secondRun.globalAsObject("transcript"));
}

TEST_F(JSLocalStorageTest, AllChangesOfOnePassMakeOneWriteEvenAnEmptyOne) {
    testsupport::ScriptTestHost host;
    const struct {
        const char* script;
        int writes;
    } cases[] = {
        {"localStorage.setItem('x', 1); localStorage.setItem('y', 2); localStorage.z = 3;", 1},
        {"localStorage.removeItem('absent')", 1},
        {"localStorage.clear(); localStorage.clear()", 1},
        {"localStorage.getItem('x'); localStorage.key(0); localStorage.length", 0},
    };
    for (const auto& c : cases) {
        files->saves = 0;
        host.evaluate(c.script);
        host.runMainLoop();
        EXPECT_EQ(c.writes, files->saves) << c.script;
    }
}

TEST_F(JSLocalStorageTest, AnUnreadableFileIsSetAsideByteForByteAndAFreshOneWritten) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"truncated",
         enciphered(plistHeader + "<dict><key>k</key><string>v</string></dict></plist>", password).substr(0, 48)},
        {"wrongly keyed", enciphered(plistHeader + "<dict></dict></plist>", "another password")},
        {"no property list", enciphered("hello, world", password)},
        {"an array at the root", enciphered(plistHeader + "<array><string>v</string></array></plist>", password)},
        {"empty", ""},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path("ls.cdf"), c.bytes);
        const std::string aside = "ls.cdf.unreadable-" + std::to_string(++number);
        ::testing::internal::CaptureStdout();
        testsupport::ScriptTestHost host;
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_TRUE(testsupport::Logged(
            log, "QPLX_LOG_ERROR", "The unreadable local storage dictionary file was set aside as '" + aside + "'"));
        EXPECT_TRUE(
            testsupport::Logged(log, "QPLX_LOG_ERROR", "The local storage dictionary file 'ls.cdf' is unreadable: "));
        EXPECT_EQ(c.bytes, fileBytes(path(aside)));
        EXPECT_FALSE(boost::filesystem::exists(path("ls.cdf")));
        EXPECT_EQ("0", host.text(host.evaluate("localStorage.length")));
        host.evaluate("localStorage.setItem('fresh', 'start')");
        host.runMainLoop();
        EXPECT_EQ(plistHeader + "<dict><key>fresh</key><string>start</string></dict></plist>", storeText());
    }
}

TEST_F(JSLocalStorageTest, AFailedSaveKeepsTheItemsAndTheNextChangeSavesAgain) {
    testsupport::ScriptTestHost host;
    host.evaluate("localStorage.setItem('kept', 'before')");
    host.runMainLoop();
    // Where the temporary file should go there is a folder: the save cannot write it.
    boost::filesystem::create_directories(path("ls_tmp.cdf"));
    host.beginLogCapture();
    host.evaluate("localStorage.setItem('new', 'item')");
    host.runMainLoop();
    const std::string log = host.endLogCapture();
    EXPECT_TRUE(testsupport::Logged(log, "QPLX_LOG_ERROR", "Failed to save local storage dictionary file: "));
    EXPECT_EQ("item", host.text(host.evaluate("localStorage.getItem('new')")));
    EXPECT_EQ(plistHeader + "<dict><key>kept</key><string>before</string></dict></plist>", storeText());

    boost::filesystem::remove(path("ls_tmp.cdf"));
    host.evaluate("localStorage.setItem('third', '3')");
    host.runMainLoop();
    EXPECT_EQ(plistHeader +
                  "<dict><key>kept</key><string>before</string><key>new</key><string>item</string><key>third</"
                  "key><string>3</string></dict></plist>",
              storeText());
}

TEST_F(JSLocalStorageTest, AReloadInThePassOfAChangeKeepsTheChange) {
    testsupport::ScriptTestHost host;
    host.evaluate("localStorage.setItem('set', 'just now')");
    com::tessarine::service::js::WebKitContext::getInstance()->resetGlobalContext();
    EXPECT_EQ("just now", host.text(host.evaluate("localStorage.getItem('set')")));
    host.runMainLoop();
    EXPECT_EQ(plistHeader + "<dict><key>set</key><string>just now</string></dict></plist>", storeText());
}

// The property list cannot carry a NUL character: such an item is left out of the file, with one ERROR naming its
// key, and kept whole in memory through reloads until it is removed; the items around it are saved.
TEST_F(JSLocalStorageTest, AnItemTheFileCannotHoldIsKeptInMemoryAndTheOthersAreSaved) {
    const struct {
        const char* what;
        const char* key;   // as a script writes it
        const char* shown; // as the log shows it
        const char* value;
    } cases[] = {
        {"a text with a NUL", "'save'", "save", "'binary\\u0000data'"},
        {"a key with a NUL", "'a\\u0000b'", "a\\u0000b", "'x'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScriptTestHost host;
        host.evaluate("localStorage.clear(); localStorage.setItem('kept', 'before')");
        host.runMainLoop();
        host.beginLogCapture();
        host.evaluate(std::string("localStorage.setItem(") + c.key + ", " + c.value + ")");
        host.runMainLoop();
        host.evaluate("localStorage.setItem('later', 'after')");
        host.runMainLoop();
        const std::string log = host.endLogCapture();
        const std::string error = std::string("The local storage item '") + c.shown + "' cannot be saved";
        EXPECT_TRUE(testsupport::Logged(log, "QPLX_LOG_ERROR", error)) << log;
        EXPECT_EQ(log.find(error), log.rfind(error)) << "once: " << log;
        EXPECT_FALSE(testsupport::Logged(log, "QPLX_LOG_ERROR", "Failed to save")) << log;
        EXPECT_EQ(plistHeader +
                      "<dict><key>kept</key><string>before</string><key>later</key><string>after</string></dict>"
                      "</plist>",
                  storeText());

        const std::string readBack = std::string("(localStorage.getItem(") + c.key + ") === " + c.value + ")";
        com::tessarine::service::js::WebKitContext::getInstance()->resetGlobalContext();
        EXPECT_EQ("true 3", host.text(host.evaluate(readBack + " + ' ' + localStorage.length")));
        host.evaluate(std::string("localStorage.removeItem(") + c.key + ")");
        host.runMainLoop();
        com::tessarine::service::js::WebKitContext::getInstance()->resetGlobalContext();
        EXPECT_EQ("null 2", host.text(host.evaluate(std::string("localStorage.getItem(") + c.key +
                                                    ") + ' ' + localStorage.length")));
    }
}

// A script string may hold half a surrogate pair, which no UTF-8 text can: the store keeps it as it was given, in
// memory and in the file, for keys and texts alike.
TEST_F(JSLocalStorageTest, ALoneSurrogateIsKeptThroughARestart) {
    const char* const texts[] = {
        "'a\\ud800b'", "'\\udc00'", "'x\\ud83d'", "'\\ude00\\ud83d'", "'\\ud83d\\ude00 a pair'",
        "'<\\udbff&'", "String.fromCharCode(0xd800).repeat(3000)",
    };
    const auto same = [](const std::string& text) {
        return "localStorage.getItem('v' + " + text + ") === " + text + " && localStorage.v === undefined";
    };
    {
        testsupport::ScriptTestHost firstRun;
        for (const char* text : texts) {
            firstRun.evaluate(std::string("localStorage.setItem('v' + ") + text + ", " + text + ")");
            EXPECT_EQ("true", firstRun.text(firstRun.evaluate(same(text)))) << text;
        }
        firstRun.runMainLoop();
    }
    testsupport::ScriptTestHost secondRun;
    for (const char* text : texts) {
        EXPECT_EQ("true", secondRun.text(secondRun.evaluate(same(text)))) << text;
    }
    // Keys in byte order: the surrogates' three-byte forms after every ASCII key, before a pair's four bytes.
    EXPECT_EQ("7 true true", secondRun.text(secondRun.evaluate(
                                 "localStorage.length + ' ' + (localStorage.key(3) === 'v' + "
                                 "String.fromCharCode(0xd800).repeat(3000)) + ' ' + "
                                 "(localStorage.key(6) === 'v\\ud83d\\ude00 a pair')")));
}

// The changes that come while a save runs wait for it and go into the next save together: a store changed every
// frame is saved as often as a save takes, and no frame waits for one.
TEST_F(JSLocalStorageTest, ChangesMadeWhileASaveRunsMakeOneSaveAfterIt) {
    testsupport::ScriptTestHost host;
    files->hold();
    files->saves = 0;
    host.evaluate("for (var i = 0; i < 20000; ++i) localStorage.setItem('key' + i, 'value ' + i);");
    for (int frame = 0; frame < 30; ++frame) {
        // A frame's pass hands its change over; the save that holds the first pass's has not finished.
        platform::MainLoop::getMain().runUntilIdle();
        host.evaluate("localStorage.setItem('key' + " + std::to_string(frame) + ", 'frame " +
                      std::to_string(frame) + "')");
    }
    EXPECT_GT(platform::SaveTemporaryFile::countInProgress(), 0) << "a forced end lets the held save finish";
    files->letGo();
    host.runMainLoop();
    EXPECT_LE(files->saves.load(), 2);
    EXPECT_EQ(0, platform::SaveTemporaryFile::countInProgress());
    const std::string text = storeText();
    EXPECT_NE(std::string::npos, text.find("<key>key29</key><string>frame 29</string>"));
    EXPECT_NE(std::string::npos, text.find("<key>key30</key><string>value 30</string>"));
}

TEST_F(JSLocalStorageTest, TheChangesOfAContextThatEndsBeforeItsNextPassAreSaved) {
    {
        testsupport::ScriptTestHost host;
        host.evaluate("localStorage.setItem('last', 'words')");
    }
    EXPECT_EQ(plistHeader + "<dict><key>last</key><string>words</string></dict></plist>", storeText());
}

// A disk too full for one large item: each failed save is an ERROR, the old file stays whole, the item stays in
// memory for the run, and what fits, the changes made before and after it, reaches the disk.
TEST_F(JSLocalStorageTest, AnItemTheDiskHasNoRoomForIsKeptInMemoryAndTheOthersAreSaved) {
    testsupport::ScriptTestHost host;
    host.evaluate("localStorage.setItem('kept', 'before'); localStorage.setItem('big', 'old')");
    host.runMainLoop();
    const std::string before = storeText();
    std::string log;
    {
        const testsupport::FileSizeLimit fullDisk(1024 * 1024);
        host.beginLogCapture();
        host.evaluate("localStorage.setItem('small', 'first'); localStorage.setItem('big', 'x'.repeat(4 << 20))");
        host.runMainLoop();
        EXPECT_EQ(plistHeader +
                      "<dict><key>big</key><string>old</string><key>kept</key><string>before</string><key>small</"
                      "key><string>first</string></dict></plist>",
                  storeText());
        host.evaluate("localStorage.setItem('later', 'after')");
        host.runMainLoop();
        log = host.endLogCapture();
    }
    EXPECT_NE(before, storeText());
    EXPECT_TRUE(testsupport::Logged(log, "QPLX_LOG_ERROR", "Failed to save local storage dictionary file: ")) << log;
    EXPECT_TRUE(testsupport::Logged(log, "QPLX_LOG_ERROR", "The local storage item 'big' does not fit on the disk"))
        << log;
    EXPECT_EQ(plistHeader +
                  "<dict><key>big</key><string>old</string><key>kept</key><string>before</string><key>later</"
                  "key><string>after</string><key>small</key><string>first</string></dict></plist>",
              storeText());
    // Kept for the run, through a reload of the game.
    com::tessarine::service::js::WebKitContext::getInstance()->resetGlobalContext();
    EXPECT_EQ("4194304 after", host.text(host.evaluate("localStorage.big.length + ' ' + localStorage.later")));
    // Set again where there is room, it is saved.
    host.evaluate("localStorage.setItem('big', 'smaller')");
    host.runMainLoop();
    EXPECT_NE(std::string::npos, storeText().find("<key>big</key><string>smaller</string>"));
}

// An item the disk had no room for is tried again at every later save: a disk full for a moment keeps it out of
// the file only until the next save with room.
TEST_F(JSLocalStorageTest, AnItemLeftOutForWantOfRoomReachesTheDiskAtTheNextSaveWithRoom) {
    testsupport::ScriptTestHost host;
    host.evaluate("localStorage.setItem('kept', 'before')");
    host.runMainLoop();
    host.beginLogCapture();
    {
        // Room for the small items, not for the score.
        const testsupport::FileSizeLimit fullDisk(512);
        host.evaluate("localStorage.setItem('score', 'x'.repeat(1000))");
        host.runMainLoop();
        EXPECT_EQ(std::string::npos, storeText().find("score"));
        // Tried again while the disk is still full: still out, and not told again.
        host.evaluate("localStorage.setItem('level', '2')");
        host.runMainLoop();
        EXPECT_NE(std::string::npos, storeText().find("<key>level</key><string>2</string>"));
    }
    const std::string log = host.endLogCapture();
    const std::string told = "The local storage item 'score' does not fit on the disk";
    EXPECT_TRUE(testsupport::Logged(log, "QPLX_LOG_ERROR", told)) << log;
    EXPECT_EQ(log.find(told), log.rfind(told)) << "once: " << log;
    EXPECT_EQ(std::string::npos, storeText().find("score"));
    // Room again: the next save takes it.
    host.evaluate("localStorage.setItem('level', '3')");
    host.runMainLoop();
    EXPECT_EQ(plistHeader + "<dict><key>kept</key><string>before</string><key>level</key><string>3</string>"
                            "<key>score</key><string>" + std::string(1000, 'x') + "</string></dict></plist>",
              storeText());
}

// No change of the game is needed for that: an item the disk had no room for is tried again after a back-off on the
// main loop's clock, which grows while the disk stays full, and at the end of the run, whichever comes first once
// there is room. No frame waits for those saves.
TEST_F(JSLocalStorageTest, AnItemLeftOutForWantOfRoomReachesTheDiskWithNothingSetAfter) {
    const testsupport::VirtualTime virtualTime;
    // The saver's thread is let finish without finishSaves, which would try the item itself.
    const auto waitForTheSaver = []() {
        for (int i = 0; i < 10000 && platform::SaveTemporaryFile::countInProgress() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    // The tries of saving that the main loop makes in that many more milliseconds of its clock.
    const auto triesIn = [&](uint64 milliseconds) {
        files->saves = 0;
        platform::Clock::advance(static_cast<int64>(milliseconds) * 1000000);
        platform::MainLoop::getMain().runUntilIdle();
        waitForTheSaver();
        return files->saves.load();
    };
    const uint64 first = LocalStorageManager::FIRST_RETRY_DELAY;
    const std::string saved =
        plistHeader + "<dict><key>score</key><string>" + std::string(1000, 'x') + "</string></dict></plist>";
    for (const bool once : {true, false}) {
        SCOPED_TRACE(once ? "once there is room" : "at the end");
        boost::filesystem::remove(path("ls.cdf"));
        {
            testsupport::ScriptTestHost host;
            {
                const testsupport::FileSizeLimit fullDisk(512);
                host.evaluate("localStorage.setItem('score', 'x'.repeat(1000))");
                platform::MainLoop::getMain().runUntilIdle();
                waitForTheSaver();
                EXPECT_EQ(plistHeader + "<dict></dict></plist>", storeText());
                if (once) {
                    // The disk stays full: each try waits twice as long as the one before.
                    EXPECT_EQ(0, triesIn(first - 1));
                    EXPECT_LT(0, triesIn(1));
                    EXPECT_EQ(0, triesIn(2 * first - 1));
                    EXPECT_LT(0, triesIn(1));
                    EXPECT_EQ(plistHeader + "<dict></dict></plist>", storeText());
                }
            }
            if (once) {
                EXPECT_EQ(0, triesIn(4 * first - 1));
                EXPECT_LT(0, triesIn(1));
                EXPECT_EQ(saved, storeText());
                // Saved, it is not tried again.
                EXPECT_EQ(0, triesIn(60 * first));
            }
        }
        EXPECT_EQ(saved, storeText());
    }
}

// The item left out is the one that takes the most of the file, not the longest text: a text of "&" takes five
// bytes a character. Every other item that fits reaches the disk.
TEST_F(JSLocalStorageTest, TheItemLeftOutIsTheOneThatTakesTheMostOfTheFile) {
    testsupport::ScriptTestHost host;
    {
        const testsupport::FileSizeLimit fullDisk(1024 * 1024);
        // 310 KB of text that takes as much in the file, and 250 KB of text that takes 1.25 MB.
        host.evaluate("localStorage.setItem('b', 'x'.repeat(310 * 1024)); "
                      "localStorage.setItem('a', '&'.repeat(250000))");
        host.runMainLoop();
        EXPECT_EQ("250000", host.text(host.evaluate("localStorage.a.length")));
    }
    const std::string text = storeText();
    EXPECT_NE(std::string::npos, text.find("<key>b</key><string>" + std::string(310 * 1024, 'x') + "</string>"));
    EXPECT_EQ(std::string::npos, text.find("<key>a</key>"));
    host.evaluate("localStorage.clear()");
    host.runMainLoop();
}

TEST_F(JSLocalStorageTest, ALeftoverTemporaryFileIsNeverRead) {
    writeBytes(path("ls_tmp.cdf"),
               enciphered(plistHeader + "<dict><key>stale</key><string>x</string></dict></plist>", password));
    testsupport::ScriptTestHost host;
    EXPECT_EQ("0 null", host.text(host.evaluate("localStorage.length + ' ' + localStorage.getItem('stale')")));
}

} // namespace
