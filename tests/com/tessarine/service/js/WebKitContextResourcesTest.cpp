/*
 * Checks how a context turns the addresses a page uses into local paths or URLs, and how it loads
 * bytes and text from them. The fixture gives the shared context a local base, and a derived
 * fixture swaps it for a page on a loopback server. Synchronous loads answer by return value or
 * exception; asynchronous ones answer through a callback, so those tests run the main loop before
 * they look at the outcome. Since the context outlives a test, changed settings have to be put
 * back.
 */
#include "com/tessarine/service/js/WebKitContext.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <fstream>

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/util/Cipher.h"
#include "platform/MainLoop.h"
#include "support/LogAssertions.h"
#include "platform/BodyMemory.h"
#include "platform/HttpTransfer.h"
#include "support/LoopbackServer.h"
#include "support/ResourceTestApplication.h"

using com::tessarine::core::Data;
using com::tessarine::core::SPData;
using com::tessarine::core::SPError;
using com::tessarine::core::io::FileSystem;
using com::tessarine::core::util::StringEncoding;
using com::tessarine::core::util::stringEncodingName;
using com::tessarine::service::js::WebKitContext;

namespace {

// How often text occurs in output.
size_t countOf(const std::string& output, const std::string& text) {
    size_t count = 0;
    // The search goes on one character past each hit, so overlapping occurrences count too: "aa"
    // in "aaa" gives 2.
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) {
        ++count;
    }
    return count;
}

const char* const encodingWarning = "It's recommended to use utf8 or utf16 encoding.";

class WebKitContextResourcesTest : public ::testing::Test {
protected:
    // app is declared before context and is therefore built first, so the application exists when
    // the context instance is asked for. The level is set to 0 because tests look for warning and
    // error lines in the captured output.
    WebKitContextResourcesTest() : context(WebKitContext::getInstance()) {
        com::tessarine::core::Logger::setMinimumLevel(0);
        context->setDecipherKey("");
        context->setBaseLocation(FileSystem::APP_STORAGE, "www");
    }

    // Runs before app is destroyed, and sets the key and base again because the next test gets the
    // same context from getInstance.
    ~WebKitContextResourcesTest() override {
        context->setDecipherKey("");
        context->setBaseLocation(FileSystem::APP_STORAGE, "");
    }

    std::string appRoot() const { return app.application->getFileSystem()->getStoragePath(FileSystem::APP_STORAGE); }

    // Uses the application's own cipher, so that a twin written from the result can be read back
    // by the context under the same key.
    std::string enciphered(const std::string& text, const std::string& key) const {
        return app.application->getCipher()->cipherWithPassword(Data::New(text), key)->toString();
    }

    // The outcome of a synchronous load: its text, or the message it threw.
    std::string loadText(const std::string& address, StringEncoding* encoding = nullptr) {
        // Only IllegalStateException becomes text; another exception leaves this helper and fails
        // the test. The prefix keeps a failure apart from a file's content.
        try {
            return context->loadResourceString(address, true, encoding);
        } catch (const com::tessarine::core::IllegalStateException& failure) {
            return std::string("threw ") + failure.what();
        }
    }

    testsupport::PublishedResourceApplication app;
    WebKitContext* context;
};

// An address is placed beneath the base, and its query, the local host name and a doubled slash
// are dropped. A leading slash goes back to the base's first folder: under "games/x", "/img/a.png"
// gives "games/img/a.png", while "img/a.png" gives "games/x/img/a.png". Under "www", which is one
// folder, both forms give "www/img/a.png".
TEST_F(WebKitContextResourcesTest, AddressesResolveAgainstALocalBase) {
    const std::string inBase = appRoot() + "/www/img/a.png";
    const struct {
        const char* base;
        const char* address;
        std::string resolved;
        const char* local; // the path inside the storage kind
    } cases[] = {
        {"www", "img/a.png", inBase, "www/img/a.png"},
        {"www", "/img/a.png", inBase, "www/img/a.png"},
        {"www", "img/a.png?v=3", inBase, "www/img/a.png"},
        {"www", "http://rodudedudiradoziz/img/a.png", inBase, "www/img/a.png"},
        {"www/", "img//a.png", inBase, "www/img/a.png"},
        {"games/x", "img/a.png", appRoot() + "/games/x/img/a.png", "games/x/img/a.png"},
        {"games/x", "/img/a.png", appRoot() + "/games/img/a.png", "games/img/a.png"},
        {"", "img/a.png", appRoot() + "/img/a.png", "/img/a.png"},
    };
    for (const auto& test : cases) {
        context->setBaseLocation(FileSystem::APP_STORAGE, test.base);
        EXPECT_EQ(test.resolved, context->resolveResourcePath(test.address)) << test.base << " " << test.address;
        // Starts as a kind that no case expects, so the check below shows that
        // resolveLocalResource wrote it. The path is both input and output.
        FileSystem::StorageType storage = FileSystem::TEMPORARY_STORAGE;
        std::string path = test.address;
        context->resolveLocalResource(storage, path);
        EXPECT_EQ(FileSystem::APP_STORAGE, storage);
        EXPECT_EQ(test.local, path) << test.base << " " << test.address;
    }
    // For a local base the type is 0, and the location's path leaves out the base's first folder
    // and ends in a slash: "games/x" gives "/x/".
    context->setBaseLocation(FileSystem::APP_STORAGE, "games/x");
    EXPECT_EQ(0, context->getBaseLocationType());
    EXPECT_EQ("/x/", context->getLocationPathname());
}

// With a URL base, a relative address replaces the page's file name, and a leading slash starts
// again at the origin. An address on another host is kept whole, but the local host name is
// exchanged for the base's origin.
TEST_F(WebKitContextResourcesTest, AddressesResolveAgainstAURLBase) {
    const struct {
        const char* base;
        const char* address;
        const char* resolved;
    } cases[] = {
        {"http://server/games/x/index.html", "img/a.png", "http://server/games/x/img/a.png"},
        {"http://server/games/x/index.html", "/img/a.png", "http://server/img/a.png"},
        {"http://server/games/x/index.html", "https://other.org/lib.js", "https://other.org/lib.js"},
        {"http://server/games/x/index.html", "http://rodudedudiradoziz/img/a.png", "http://server/img/a.png"},
        {"http://server", "img/a.png", "http://server/img/a.png"},
        {"http://server", "/img/a.png", "http://server/img/a.png"},
    };
    for (const auto& test : cases) {
        context->setBaseLocation(FileSystem::APP_STORAGE, test.base);
        EXPECT_EQ(test.resolved, context->resolveResourcePath(test.address)) << test.base << " " << test.address;
        FileSystem::StorageType storage = FileSystem::APP_STORAGE;
        std::string path = test.address;
        context->resolveLocalResource(storage, path);
        EXPECT_EQ(FileSystem::EXTERNAL_STORAGE, storage);
        EXPECT_EQ(test.resolved, path);
    }
    // The loop ended on a base without a page path, and the location and copy name checks below
    // depend on the page.
    context->setBaseLocation(FileSystem::APP_STORAGE, "http://server/games/x/index.html");
    EXPECT_EQ(1, context->getBaseLocationType());
    context->setLocationURL("http://server/games/x/index.html");
    EXPECT_EQ("/games/x/index.html", context->getLocationPathname());
    // The copy is named by the URL's part below the page's folder, without the query: "games/x/"
    // and "?v=1" are both gone.
    EXPECT_EQ(app.application->getFileSystem()->getStoragePath(FileSystem::INTERNAL_STORAGE) + "/webcopier/img/a.png",
              context->cookWebCopyFileName("http://server/games/x/img/a.png?v=1"));
    // A location shorter than, or outside, the base's origin has no path there.
    context->setLocationURL("http:");
    EXPECT_EQ("", context->getLocationPathname());
    // The fixture's destructor sets the key and the base but not the location, so the test does
    // that itself.
    context->setLocationURL("");
}

// The path is changed in place. In "a//b//c" the first doubled slash is joined and the second
// stays, and a path that is nothing but a query ends up empty.
TEST_F(WebKitContextResourcesTest, LocalPathsLoseTheirQueryAndOnlyTheFirstDoubledSlash) {
    const struct {
        const char* path;
        const char* normal;
    } cases[] = {
        {"a//b//c", "a/b//c"}, {"a/b?x//y", "a/b"}, {"a/b", "a/b"}, {"?only", ""}, {"//", "/"},
    };
    for (const auto& test : cases) {
        std::string path = test.path;
        WebKitContext::normalizeLocalPath(path);
        EXPECT_EQ(test.normal, path) << test.path;
    }
    // The host name is taken off at the start alone. Its second occurrence is an ordinary folder
    // name and has to survive.
    std::string address = "http://rodudedudiradoziz/a/rodudedudiradoziz/b";
    WebKitContext::stripLocalHost(address);
    EXPECT_EQ("/a/rodudedudiradoziz/b", address);
}

// Each case is written to the package, loaded as text and judged by the encoding reported through
// the out parameter. In invalid.js the byte C3 opens a two-byte UTF-8 sequence that "(" can't
// continue, so the file isn't UTF-8 and a warning is expected.
TEST_F(WebKitContextResourcesTest, TextsLoadInTheDetectedEncodingAndWarnOnceForOthers) {
    const struct {
        const char* file;
        // A string and not a character pointer, because the UTF-16 case holds NULs: its six bytes
        // are given with their length, where a plain literal would end at the first NUL.
        std::string bytes;
        const char* text; // null: not compared
        StringEncoding encoding;
    } cases[] = {
        {"utf8.js", "var s = \"caf\xc3\xa9\";", "var s = \"caf\xc3\xa9\";",
         com::tessarine::core::util::STRING_ENCODING_UTF8},
        {"bom.js", "\xef\xbb\xbfvar s = 1;", nullptr, com::tessarine::core::util::STRING_ENCODING_UTF8},
        // Latin-1 bytes that are no UTF-8: the detector names the first 8-bit encoding it tries.
        {"latin1.js", "var s = \"caf\xe9\";", nullptr, com::tessarine::core::util::STRING_ENCODING_MAC_OS_ROMAN},
        {"invalid.js", "ab\xc3(cd", nullptr, com::tessarine::core::util::STRING_ENCODING_MAC_OS_ROMAN},
        // UTF-16 without a byte-order mark reads as UTF-8 holding NULs.
        {"utf16.js", std::string("v\0a\0r\0", 6), nullptr, com::tessarine::core::util::STRING_ENCODING_UTF8},
        {"empty.js", "", "", com::tessarine::core::util::STRING_ENCODING_UTF8},
    };
    for (const auto& test : cases) {
        app.writePackageFile(std::string("www/") + test.file, test.bytes);
        // No case expects this value, so an encoding that the load didn't report shows up as a
        // mismatch.
        StringEncoding encoding = com::tessarine::core::util::STRING_ENCODING_PROPRIETARY;
        ::testing::internal::CaptureStdout();
        const std::string text = loadText(test.file, &encoding);
        const std::string log = ::testing::internal::GetCapturedStdout();
        if (test.text != nullptr) {
            EXPECT_EQ(test.text, text);
        }
        EXPECT_EQ(stringEncodingName(test.encoding), stringEncodingName(encoding)) << test.file;
        // UTF-8 is the one encoding here that loads without a warning. For the others the count
        // must be exactly one, so a repeated warning fails too.
        const bool warns = test.encoding != com::tessarine::core::util::STRING_ENCODING_UTF8;
        EXPECT_EQ(warns ? 1u : 0u, countOf(log, encodingWarning)) << test.file << log;
        if (warns) {
            EXPECT_TRUE(testsupport::Logged(log, "QPLX_LOG_WARNING",
                                            std::string(encodingWarning) + " Loaded '" + test.file + "' with '" +
                                                stringEncodingName(test.encoding) + "' encoding."));
        }
    }
}

// A twin has the script's name with ".cdf" added. Before the test sets its key the plain text is
// served; with the key both text loaders serve the twin, while loadResource still gives the plain
// bytes.
TEST_F(WebKitContextResourcesTest, CipheredTwinsServeTextsOnlyWithAKey) {
    app.writePackageFile("www/game.js", "plain");
    app.writePackageFile("www/game.js.cdf", enciphered("twin", "the key"));
    EXPECT_EQ("plain", loadText("game.js"));
    context->setDecipherKey("the key");
    EXPECT_EQ("twin", loadText("game.js"));
    EXPECT_EQ("plain", context->loadResource("game.js")->toString());
    bool called = false;
    context->loadResourceStringAsync(
        "game.js",
        [&](const std::string& text, StringEncoding, const SPError& error) {
            called = true;
            EXPECT_EQ("twin", text);
            EXPECT_FALSE(error);
        },
        false);
    // The callback runs from the main loop and writes to the local variable called, so the loop is
    // run before the flag is checked and while the variable still lives.
    platform::MainLoop::getMain().runUntilIdle();
    EXPECT_TRUE(called);

    // Under the wrong key the twin is logged and used as read.
    context->setDecipherKey("another key");
    ::testing::internal::CaptureStdout();
    const std::string text = loadText("game.js");
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE("twin", text);
    EXPECT_NE(std::string::npos, log.find("Error deciphering 'game.js': ")) << log;
}

// A script's or an image's file is looked up beneath the package and nowhere else: a ciphered twin that links out is
// refused alike whether what it leads to is there or not, since nothing outside is looked at to tell, and nothing
// outside is opened; ordinary files and twins still load.
TEST_F(WebKitContextResourcesTest, LoadsLookAtNothingOutsideThePackage) {
    // Beside the package.
    const std::string outside = appRoot() + "/../outside";
    boost::filesystem::create_directories(outside);
    app.writePackageFile("www/plain.js", "plain");
    app.writePackageFile("www/twinned.js", "plain");
    app.writePackageFile("www/twinned.js.cdf", enciphered("twin", "the key"));
    app.writePackageFile("www/picture.png", "picture");
    // Each temporary stream closes at the end of its statement, so the files are complete, and the
    // test's own opens are over, before the watch is added.
    std::ofstream(outside + "/secret.cdf") << enciphered("SECRET", "the key");
    std::ofstream(outside + "/secret.png") << "SECRET";
    // Both scripts have a plain file, so a refusal has to come from the linked twin and not from a
    // missing script.
    for (const char* script : {"there.js", "gone.js"}) {
        app.writePackageFile(std::string("www/") + script, "plain");
    }
    boost::filesystem::create_symlink(outside + "/secret.cdf", appRoot() + "/www/there.js.cdf");
    boost::filesystem::create_symlink(outside + "/missing.cdf", appRoot() + "/www/gone.js.cdf");
    boost::filesystem::create_symlink(outside + "/secret.png", appRoot() + "/www/out.png");
    // Whatever is opened in the outside folder, even unread, is told here.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_LE(0, watch);
    // A negative result means failure. The watch follows the writing of the outside files, so that
    // its events come from the loads and not from the setup.
    ASSERT_LE(0, inotify_add_watch(watch, outside.c_str(), IN_OPEN | IN_ACCESS));
    context->setDecipherKey("the key");
    const std::string refused = "leads out of its storage root through a link.";

    ::testing::internal::CaptureStdout();
    const std::string texts[] = {loadText("plain.js"), loadText("twinned.js"), loadText("there.js"),
                                 loadText("gone.js")};
    const std::string picture = context->loadResource("picture.png")->toString();
    // Stays "read" if nothing is thrown, which makes the check for the refusal fail and print that
    // word.
    std::string outsidePicture = "read";
    try {
        context->loadResource("out.png");
    } catch (const com::tessarine::core::IllegalStateException& failure) {
        outsidePicture = failure.what();
    }
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ("plain", texts[0]);
    EXPECT_EQ("twin", texts[1]);
    EXPECT_NE(std::string::npos, texts[2].find(refused)) << texts[2];
    EXPECT_NE(std::string::npos, texts[3].find(refused)) << texts[3];
    EXPECT_EQ("picture", picture);
    EXPECT_NE(std::string::npos, outsidePicture.find(refused)) << outsidePicture;
    EXPECT_EQ(std::string::npos, log.find("SECRET")) << log;
    char events[4096];
    // The descriptor doesn't block, so read gives -1 when no event is waiting. A positive count
    // means that something in the outside folder was opened or read.
    EXPECT_GT(0, read(watch, events, sizeof events)) << "a file outside the package was opened";
    close(watch);
}

TEST_F(WebKitContextResourcesTest, MissingLocalFilesThrowOrReportFileNotFound) {
    const std::string missingLine = "GET RESOURCE 'missing.js': File not found";
    ::testing::internal::CaptureStdout();
    EXPECT_THROW(context->loadResource("missing.js"), com::tessarine::core::IllegalStateException);
    std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(1u, countOf(log, missingLine)) << log;
    EXPECT_TRUE(testsupport::Logged(log, "QPLX_LOG_ERROR", missingLine));

    ::testing::internal::CaptureStdout();
    // The address carries the local host name, yet the expected log line says '/missing.js': the
    // host is stripped before the message is made.
    const std::string text = loadText("http://rodudedudiradoziz/missing.js");
    log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, text.find("threw IllegalStateException: File not found at ")) << text;
    EXPECT_EQ(1u, countOf(log, "GET RESOURCE '/missing.js': File not found")) << log;

    // A path that leads out of the storage is no file there.
    EXPECT_THROW(context->loadResource("../../../../../../../../etc/hostname"),
                 com::tessarine::core::IllegalStateException);

    std::vector<std::string> answers;
    ::testing::internal::CaptureStdout();
    // Both callbacks add to one list, so the comparison below also checks that they run in the
    // order of the requests. They use error without testing it, since a missing file has to bring
    // one.
    context->loadResourceAsync("missing.js", [&](const SPData& data, const SPError& error) {
        answers.push_back(std::string(data ? "data" : "no data") + ", " + std::to_string(error->getCode()) + " " +
                          error->getMessage());
    });
    context->loadResourceStringAsync(
        "missing.js",
        [&](const std::string& text, StringEncoding encoding, const SPError& error) {
            answers.push_back("'" + text + "' " + stringEncodingName(encoding) + ", " +
                              std::to_string(error->getCode()) + " " + error->getMessage());
        },
        true);
    EXPECT_TRUE(answers.empty()); // called back on a later pass
    platform::MainLoop::getMain().runUntilIdle();
    log = ::testing::internal::GetCapturedStdout();
    // The encoding is reported as Proprietary when nothing was read. Each of the two loads logs
    // its own line.
    EXPECT_EQ((std::vector<std::string>{"no data, 0 File not found", "'' Proprietary, 0 File not found"}), answers);
    EXPECT_EQ(2u, countOf(log, missingLine)) << log;
}

TEST_F(WebKitContextResourcesTest, LocalFilesLoadAsynchronouslyOnALaterPass) {
    // The fifth of the six bytes is a NUL, so a load that treated the file as a C string would
    // come back short.
    app.writePackageFile("www/img/a.bin", std::string("\x89PNG\0\1", 6));
    SPData loaded;
    context->loadResourceAsync("img/a.bin?v=2", [&](const SPData& data, const SPError& error) {
        EXPECT_FALSE(error);
        loaded = data;
    });
    // Still empty right after the call, which shows that the callback waits for the main loop.
    EXPECT_FALSE(loaded);
    platform::MainLoop::getMain().runUntilIdle();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(std::string("\x89PNG\0\1", 6),
              std::string(reinterpret_cast<const char*>(loaded->getBytes()), loaded->getLength()));
    EXPECT_EQ(6u, context->loadResource("/img/a.bin")->getLength());
}

// Loads over HTTP from the loopback server; the base is the server's page.
class WebKitContextNetworkResourcesTest : public WebKitContextResourcesTest {
protected:
    // The inherited constructor has set the local base and server is already built when this body
    // runs, so the server's page replaces that base. A relative "200" then becomes "/status/200"
    // on the server. The inherited destructor sets the base again.
    WebKitContextNetworkResourcesTest() {
        context->setBaseLocation(FileSystem::APP_STORAGE, server.url("/status/index"));
    }

    // Takes the flag by reference, so the loop sees the change a callback makes; a copy would stay
    // false until the limit. Callers assert the result before they read the answer.
    bool runUntil(const bool& done) {
        return platform::MainLoop::getMain().runUntil([&done]() { return done; }, 10000000000LL);
    }

    testsupport::LoopbackServer server;
};

TEST_F(WebKitContextNetworkResourcesTest, SynchronousLoadsAnswer200OrThrowTheStatus) {
    ASSERT_TRUE(server.isRunning());
    StringEncoding encoding = com::tessarine::core::util::STRING_ENCODING_PROPRIETARY;
    // "200" resolves against the page's folder and "/status/200" against the origin, so the text
    // and byte loads reach the same body.
    EXPECT_EQ("status 200", loadText("200", &encoding));
    EXPECT_EQ("UTF-8", stringEncodingName(encoding));
    EXPECT_EQ("status 200", context->loadResource("/status/200")->toString());
    ::testing::internal::CaptureStdout();
    EXPECT_NE(std::string::npos, loadText("404").find("The server responded with status 404 (NOT_FOUND)"));
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(testsupport::Logged(log, "QPLX_LOG_ERROR",
                                    "GET RESOURCE '404': The server responded with status 404 (NOT_FOUND)"));
}

// A failed status doesn't throw here: the callback gets the body the server sent together with an
// error whose code is the status, hence "status 404, 404".
TEST_F(WebKitContextNetworkResourcesTest, AsynchronousLoadsReportTheirStatusWithTheAnswer) {
    ASSERT_TRUE(server.isRunning());
    bool done = false;
    std::string answer;
    context->loadResourceStringAsync(
        "404",
        [&](const std::string& text, StringEncoding, const SPError& error) {
            done = true;
            answer = text + ", " + (error ? std::to_string(error->getCode()) : "no error");
        },
        true);
    ASSERT_TRUE(runUntil(done));
    EXPECT_EQ("status 404, 404", answer);

    // Without this the wait below would end at once on the first load's flag and compare the old
    // answer.
    done = false;
    context->loadResourceAsync("/chunked", [&](const SPData& data, const SPError& error) {
        done = true;
        answer = (data ? data->toString() : "no data") + ", " + (error ? error->getMessage() : "no error");
    });
    ASSERT_TRUE(runUntil(done));
    EXPECT_EQ("alphabetagamma, no error", answer);
}

// Whatever loads a URL (images and sounds as bytes, scripts as text, synchronously or not) keeps at most the
// requests' largest body in memory: a body that never ends fails its load at that bound, with a logged error.
TEST_F(WebKitContextNetworkResourcesTest, AnEndlessBodyFailsEveryLoaderAtTheBodyBound) {
    ASSERT_TRUE(server.isRunning());
    // Has to be set before the loads. The message below repeats the number, so the two must change
    // together.
    setenv(platform::HttpTransfer::LARGEST_BODY_VARIABLE, "1048576", 1);
    const std::string tooLarge = "The response is larger than the 1048576 bytes a request keeps in memory";
    const std::string endless = server.url("/endless");
    ::testing::internal::CaptureStdout();
    bool done = false;
    std::string answer;
    context->loadResourceAsync(endless, [&](const SPData& data, const SPError& error) {
        done = true;
        answer = std::string(data ? "data" : "no data") + ", " + (error ? error->getMessage() : "no error");
    });
    const bool bytesEnded = runUntil(done);
    const std::string bytesAnswer = answer;
    done = false;
    context->loadResourceStringAsync(
        endless,
        [&](const std::string& text, StringEncoding, const SPError& error) {
            done = true;
            answer = std::to_string(text.size()) + " characters, " + (error ? error->getMessage() : "no error");
        },
        true);
    const bool textEnded = runUntil(done);
    const std::string synchronousAnswer = loadText(endless);
    const std::string log = ::testing::internal::GetCapturedStdout();
    // Comes before the assertions, since a failing ASSERT leaves the test at once and the variable
    // would stay set for later tests.
    unsetenv(platform::HttpTransfer::LARGEST_BODY_VARIABLE);
    ASSERT_TRUE(bytesEnded);
    ASSERT_TRUE(textEnded);
    EXPECT_EQ("no data, " + tooLarge, bytesAnswer);
    EXPECT_EQ("0 characters, " + tooLarge, answer);
    EXPECT_NE(std::string::npos, synchronousAnswer.find(tooLarge)) << synchronousAnswer;
    // One error line for each load: bytes and text asynchronously, then text synchronously.
    EXPECT_EQ(3u, countOf(log, "GET RESOURCE '" + endless + "': " + tooLarge)) << log;
}

// Bodies that never end, loaded at once by several loaders (bytes as images and sounds load, text as scripts do),
// hold no more than the bound of all bodies together: each fails its load naming that bound, and once they have
// failed nothing of them is held.
TEST_F(WebKitContextNetworkResourcesTest, EndlessBodiesOfSeveralLoadersFailAtTheBoundOfAllBodies) {
    ASSERT_TRUE(server.isRunning());
    // The bound is 4 MiB for all bodies together, which endless loads must reach whatever share
    // each one has.
    setenv(platform::BodyMemory::LARGEST_SUM_VARIABLE, "4194304", 1);
    const std::string pastTheSum =
        "The responses kept in memory would pass 4194304 bytes, the most that all requests may hold together";
    const std::string endless = server.url("/endless");
    ::testing::internal::CaptureStdout();
    int ended = 0;
    std::vector<std::string> answers;
    // Three rounds of two loads make six, the number the wait below looks for. All are started
    // before the loop is run, so that they compete for the same sum.
    for (int i = 0; i < 3; ++i) {
        context->loadResourceAsync(endless, [&](const SPData& data, const SPError& error) {
            ++ended;
            answers.push_back(std::string(data ? "data" : "no data") + ", " + (error ? error->getMessage() : ""));
        });
        context->loadResourceStringAsync(
            endless,
            [&](const std::string& text, StringEncoding, const SPError& error) {
                ++ended;
                answers.push_back(std::to_string(text.size()) + " characters, " + (error ? error->getMessage() : ""));
            },
            true);
    }
    const bool allEnded =
        platform::MainLoop::getMain().runUntil([&ended]() { return ended == 6; }, 30000000000LL);
    ::testing::internal::GetCapturedStdout();
    unsetenv(platform::BodyMemory::LARGEST_SUM_VARIABLE);
    ASSERT_TRUE(allEnded) << ended;
    // The order of the answers isn't fixed, so each may have the byte loader's or the text
    // loader's form.
    for (const std::string& answer : answers) {
        EXPECT_TRUE(answer == "no data, " + pastTheSum || answer == "0 characters, " + pastTheSum) << answer;
    }
    // Checked after all six callbacks, so a body that kept its share past its failure would show
    // up here.
    EXPECT_EQ(0, platform::BodyMemory::heldInSum());
}

TEST_F(WebKitContextNetworkResourcesTest, BrokenConnectionsAreReportedNotThrownAsynchronously) {
    ASSERT_TRUE(server.isRunning());
    // Nothing is expected to listen on port 1 of the local machine, so the connection is refused.
    const std::string refused = "http://127.0.0.1:1/script.js";
    EXPECT_THROW(context->loadResource(refused), com::tessarine::core::IllegalStateException);
    // The refused connection and the server's "/truncated" answer must end alike: with an error
    // and no data, rather than with part of a body.
    for (const std::string& address : {refused, server.url("/truncated")}) {
        bool done = false;
        SPError reported;
        context->loadResourceAsync(address, [&](const SPData& data, const SPError& error) {
            done = true;
            reported = error;
            EXPECT_FALSE(data);
        });
        ASSERT_TRUE(runUntil(done)) << address;
        EXPECT_TRUE(reported) << address;
    }
}

} // namespace
