#include "com/tessarine/service/js/core/JSXMLHttpRequest.h"

#include <gtest/gtest.h>

#include <string>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/net/AbstractXMLHttpRequest.h"
#include "com/tessarine/core/util/Cipher.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "platform/BodyMemory.h"
#include "platform/GrowingBlock.h"
#include "platform/HttpTransfer.h"
#include "platform/MainLoop.h"
#include "platform/Sha1.h"
#include "support/GoldenTranscripts.h"
#include "support/LogAssertions.h"
#include "support/LoopbackServer.h"
#include "support/ResourceTestApplication.h"
#include "support/ScriptTestHost.h"

extern "C" void JSSynchronousGarbageCollectForDebugging(JSContextRef ctx);

using com::tessarine::core::Data;
using com::tessarine::core::io::FileSystem;
using com::tessarine::service::js::WebKitContext;

namespace {

const long long fiveSeconds = 5000000000LL;

// Requests from the real global context to the loopback server, the page being the package folder's "www".
class JSXMLHttpRequestTest : public ::testing::Test {
protected:
    JSXMLHttpRequestTest() : context(WebKitContext::getInstance()) {
        context->setBaseLocation(FileSystem::APP_STORAGE, "www");
        host.evaluateFixture("xhr-helpers.js");
        host.evaluate("var base = '" + server.url("") + "';");
    }

    ~JSXMLHttpRequestTest() override {
        context->setDecipherKey("");
        context->setBaseLocation(FileSystem::APP_STORAGE, "");
    }

    std::string evaluate(const std::string& script) { return host.text(host.evaluate(script)); }

    /*! limit: how long the requests may take; a guard against a run that never ends, not a measure of speed. */
    bool runUntilDone(long long limit = fiveSeconds) {
        return platform::MainLoop::getMain().runUntil([this]() { return evaluate("done") == "true"; }, limit);
    }

    testsupport::PublishedResourceApplication app;
    testsupport::ScriptTestHost host;
    testsupport::LoopbackServer server;
    WebKitContext* context;
};

TEST_F(JSXMLHttpRequestTest, EventsComeInTheirOrderWithTheReadyStateOfEachMoment) {
    ASSERT_TRUE(server.isRunning());
    host.evaluateFixture("xhr-events.js");
    host.beginLogCapture();
    const int cases = std::stoi(evaluate("cases.length"));
    for (int n = 0; n < cases; ++n) {
        host.evaluate("runCase(" + std::to_string(n) + ")");
        if (n == cases - 1) {
            // Nothing but the transfer holds the last request now.
            JSSynchronousGarbageCollectForDebugging(host.context());
        }
        EXPECT_TRUE(runUntilDone()) << "case " << n;
    }
    const std::string log = host.endLogCapture();
    testsupport::ExpectGoldenTranscript("xhr-events", host.context(), host.globalAsObject("transcript"));
    EXPECT_TRUE(testsupport::Logged(log, "QPLX_LOG_ERROR",
                                    "GET RESOURCE XHR '" + server.url("/status/404") +
                                        "': The server responded with status 404 (NOT_FOUND)"));
    EXPECT_TRUE(testsupport::Logged(log, "QPLX_LOG_ERROR",
                                    "GET RESOURCE XHR '" + server.url("/slow?ms=4000") + "': Timeout (1.50 seconds)"));
    EXPECT_TRUE(testsupport::Logged(log, "QPLX_LOG_ERROR", "GET RESOURCE XHR 'http://127.0.0.1:1/': "));
    EXPECT_EQ(std::string::npos, log.find("JavaScript Exception")) << log;
}

TEST_F(JSXMLHttpRequestTest, MembersReadAndRefuseAsScriptsExpect) {
    const struct {
        const char* script;
        const char* expected;
    } cases[] = {
        {"new XMLHttpRequest().DONE + ' ' + new XMLHttpRequest().UNSENT", "4 0"},
        {"typeof XMLHttpRequest.DONE", "undefined"},
        {"new XMLHttpRequest().readyState", "0"},
        {"var x = new XMLHttpRequest(); x.withCredentials = false; x.withCredentials", "true"},
        {"try { new XMLHttpRequest().open('GET'); 'no throw' } catch (e) { e }", "TypeError: Not enough arguments"},
        {"try { new XMLHttpRequest().open(5, 'a'); 'no throw' } catch (e) { e }",
         "Illegal argument: The argument is not a string"},
        {"var x = new XMLHttpRequest(); x.timeout = 2500.9; x.timeout", "2500"},
        {"var x = new XMLHttpRequest(); x.timeout = true; x.timeout", "1"},
        {"var x = new XMLHttpRequest(); x.timeout = '2500'; x.timeout", "0"},
        {"var x = new XMLHttpRequest(); x.responseType = 'json'; x.responseType", "json"},
        {"var x = new XMLHttpRequest(); x.responseType = 'json'; try { x.response; 'no throw' } catch (e) { e }",
         "Not implemented XHR response type json"},
        {"var x = new XMLHttpRequest(); x.responseType = 'arraybuffer'; x.response", "null"},
        {"new XMLHttpRequest() instanceof XMLHttpRequest", "true"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, evaluate(c.script)) << c.script;
    }
}

TEST_F(JSXMLHttpRequestTest, BodiesReachTheServerByteForByte) {
    ASSERT_TRUE(server.isRunning());
    const auto echo = [](const std::string& bytes) {
        return "length " + std::to_string(bytes.size()) + " sha1 " + platform::Sha1::hexDigest(bytes);
    };
    const struct {
        const char* body;
        std::string bytes;
    } cases[] = {
        {"'a\\u00e9'", "a\xc3\xa9"},
        {"new Uint8Array([1, 2, 3, 250]).buffer", std::string("\x01\x02\x03\xfa")},
        {"new Uint8Array([9, 8, 7, 6, 5]).subarray(1, 4)", std::string("\x08\x07\x06")},
        {"new DataView(new Uint8Array([1, 2, 3, 4, 5, 6]).buffer, 2, 3)", std::string("\x03\x04\x05")},
        {"({ a: 1 })", ""},
        {"null", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(echo(c.bytes), evaluate(std::string("var x = new XMLHttpRequest();"
                                                      "x.open('POST', base + '/echo-body', false);"
                                                      "x.send(") +
                                          c.body + "); x.responseText"))
            << c.body;
    }
}

TEST_F(JSXMLHttpRequestTest, BinaryAndEncipheredFilesReadAsTheirBytesAndText) {
    std::string binary;
    for (int i = 0; i < 100 * 1024; ++i) {
        binary += static_cast<char>((i * 7 + i / 256) & 0xff);
    }
    app.writePackageFile("www/blob.bin", binary);
    const std::string key = "game key";
    const std::string secret = "secret <text>\n";
    app.writePackageFile("www/data.txt", "the plain file beside its twin");
    app.writePackageFile("www/data.txt.cdf",
                         com::tessarine::core::util::Cipher::cipher(Data::New(secret), key)->toString());
    app.writePackageFile("www/plain.txt", "no twin");
    app.writePackageFile("www/bad.txt.cdf", "not sixteen bytes");
    context->setDecipherKey(key);
    host.evaluate("function read(name, type) {"
                  "  var x = new XMLHttpRequest(); x.responseType = type || '';"
                  "  x.open('GET', name, false); x.send(); return x;"
                  "}"
                  "function bytes(x) { return Array.prototype.join.call(new Uint8Array(x.response), ','); }");

    EXPECT_EQ(std::to_string(binary.size()), evaluate("read('blob.bin', 'arraybuffer').response.byteLength"));
    std::string expected;
    for (const char c : binary) {
        expected += (expected.empty() ? "" : ",") + std::to_string(static_cast<unsigned char>(c));
    }
    EXPECT_EQ(expected, evaluate("bytes(read('blob.bin', 'arraybuffer'))"));

    EXPECT_EQ(secret, evaluate("read('data.txt').responseText"));
    EXPECT_EQ("115,101,99,114,101,116,32,60,116,101,120,116,62,10", evaluate("bytes(read('data.txt', 'arraybuffer'))"))
        << "the bytes are deciphered like the text";
    EXPECT_EQ("no twin", evaluate("var x = read('data.txt'); x.open('GET', 'plain.txt', false); x.send();"
                                  "x.responseText"));
    EXPECT_EQ("not sixteen bytes", evaluate("read('bad.txt').responseText")) << "bytes that do not decipher";
}

TEST_F(JSXMLHttpRequestTest, TextIsUTF8UnlessDeclaredOrDetectedAndNeverCut) {
    ASSERT_TRUE(server.isRunning());
    // Each text is read twice, through both members, and must come back the same.
    host.evaluate("function text(path) {"
                  "  var x = new XMLHttpRequest(); x.open('GET', base + path, false); x.send();"
                  "  return x.responseText === x.response ? escape(x.responseText) : 'the two reads differ';"
                  "}");
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/bytes?hex=e282ac00f09f988041", "%u20AC%00%uD83D%uDE00A"}, // a zero byte does not end the text
        {"/bytes?hex=00&charset=utf-8", "%00"},
        {"/bytes?hex=efbbbf41", "%uFEFFA"},                          // a UTF-8 mark is a character
        // Bytes that are no UTF-8 are read in the encoding detected from them (here MacOSRoman).
        {"/bytes?hex=4100e942", "A%00%C8B"},
        {"/bytes?hex=41eda08042", "A%CC%u2020%C4B"},                 // a surrogate's form
        {"/bytes?hex=c0af", "%BF%D8"},                                // an overlong form
        {"/bytes?hex=41e282", "A%u201A%C7"},                          // a character cut by the end
        {"/bytes?hex=fffe4100e900", "A%E9"},                          // UTF-16 by its mark
        {"/bytes?hex=41e9&charset=ISO-8859-1", "A%E9"},
        {"/bytes?hex=80&charset=windows-1252", "%u20AC"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, evaluate(std::string("text('") + c.path + "')")) << c.path;
    }

    // Megabytes come back whole: lines of UTF-8, the same lines with one stray byte near the end (read as
    // MacOSRoman, one character a byte), and bytes 0 to 250 over and over.
    host.evaluate("function large(query, at) {"
                  "  var x = new XMLHttpRequest(); x.open('GET', base + '/large?mb=2' + query, false); x.send();"
                  "  var t = x.responseText;"
                  "  return [t.length].concat(at.map(function (i) { return t.charCodeAt(i < 0 ? t.length + i : i); }))"
                  "    .join(' ');"
                  "}");
    EXPECT_EQ("1900544 233 55357 99 10", evaluate("large('&text=utf8', [3, 13, -58, -1])"));
    EXPECT_EQ("2097152 8730 711 10", evaluate("large('&text=stray', [3, -64, -1])"));
    EXPECT_EQ("2097152 3 196 0 46", evaluate("large('', [3, 128, 251, -1])"));

    // The text of a finished response outlives a collection, and is not the next response's.
    host.evaluate("var x = new XMLHttpRequest(); x.open('GET', base + '/bytes?hex=666972737400', false); x.send();"
                  "var first = escape(x.responseText);");
    JSSynchronousGarbageCollectForDebugging(host.context());
    EXPECT_EQ("first%00 first%00 second",
              evaluate("var again = escape(x.responseText);"
                       "x.open('GET', base + '/bytes?hex=7365636f6e64', false); x.send();"
                       "[first, again, x.responseText].join(' ')"));
}

// A text read at every change while its body arrives is decoded only where it grew: each read is the start of the
// final text (a character cut between two blocks waits for its rest), and the final text is the one a single read
// of the whole body gives, also when the body turns out to be no UTF-8 near its end.
TEST_F(JSXMLHttpRequestTest, TextReadWhileItArrivesIsAlwaysTheStartOfTheWhole) {
    ASSERT_TRUE(server.isRunning());
    host.evaluate("function whole(path) {"
                  "  var x = new XMLHttpRequest(); x.open('GET', base + path, false); x.send(); return x.responseText;"
                  "}"
                  "var outcome = {};"
                  "function progressive(path) {"
                  "  var x = new XMLHttpRequest(), reads = [];"
                  "  x.onreadystatechange = function () { if (x.readyState === 3) { reads.push(x.responseText); } };"
                  "  x.onloadend = function () {"
                  "    var last = x.responseText, expected = whole(path), wrong = reads.filter(function (t) {"
                  "      return last.lastIndexOf(t, 0) !== 0; }).length;"
                  "    outcome[path] = [reads.length > 1 ? 'several reads' : 'one read', wrong + ' not a start',"
                  "      last === expected ? 'the whole' : 'not the whole (' + last.length + ')'].join(', ');"
                  "  };"
                  "  x.open('GET', base + path); x.send();"
                  "}"
                  "['/split', '/large?mb=2&text=utf8', '/large?mb=2&text=stray'].forEach(progressive);");
    ASSERT_TRUE(platform::MainLoop::getMain().runUntil(
        [this]() { return evaluate("Object.keys(outcome).length") == "3"; }, 6 * fiveSeconds))
        << evaluate("JSON.stringify(outcome)");
    EXPECT_EQ("several reads, 0 not a start, the whole", evaluate("outcome['/split']"));
    EXPECT_EQ("several reads, 0 not a start, the whole", evaluate("outcome['/large?mb=2&text=utf8']"));
    // Read in the encoding detected once the stray byte came: the earlier reads were of UTF-8, the last one not.
    EXPECT_EQ("the whole", evaluate("outcome['/large?mb=2&text=stray'].split(', ')[2]"));
    EXPECT_EQ("true", evaluate("whole('/split') === 'caf\\u00e9 au lait'"));
}

// Text responses that no script reads: one without a length that never ends is not decoded ahead of a reader and
// fails at its body's bound holding no more than it; the text decoded ahead of a reader of those with a length is
// charged beside their bodies, so that once texts and bodies together would pass the bound of all bodies the next
// bodies fail. Everything is given back when the requests open again.
TEST_F(JSXMLHttpRequestTest, TextsNoScriptReadsShareTheBoundOfAllBodies) {
    ASSERT_TRUE(server.isRunning());
    const int64 mebibyte = 1024 * 1024;
    setenv(platform::HttpTransfer::LARGEST_BODY_VARIABLE, std::to_string(4 * mebibyte).c_str(), 1);
    setenv(platform::BodyMemory::LARGEST_SUM_VARIABLE, std::to_string(26 * mebibyte).c_str(), 1);
    const int64 heldBefore = platform::BodyMemory::heldInSum();
    platform::BodyMemory::resetPeak();
    host.beginLogCapture();
    host.evaluate("var outcomes = [], kept = [];"
                  "function fetchText(path, then) {"
                  "  var x = new XMLHttpRequest(); kept.push(x);"
                  "  x.onload = function () { outcomes.push('load'); };"
                  "  x.onerror = function () { outcomes.push('error'); };"
                  "  x.onloadend = then;"
                  "  x.open('GET', base + path); x.send();"
                  "}"
                  "function chain(left) {"
                  "  if (left === 0) { done = true; return; }"
                  "  fetchText('/large?mb=4&text=utf8', function () { chain(left - 1); });"
                  "}"
                  "done = false; fetchText('/endless?text=utf8', function () { done = true; });");
    const bool endlessEnded = runUntilDone();
    const int64 endlessPeak = platform::BodyMemory::peakInSum() - heldBefore;
    // Six bodies of 4 MiB, each read as text, one after another: under the thread sanitizer on a busy machine they
    // take more than five seconds.
    host.evaluate("outcomes.push('|'); done = false; chain(6);");
    const bool finished = runUntilDone(6 * fiveSeconds);
    host.endLogCapture();
    unsetenv(platform::HttpTransfer::LARGEST_BODY_VARIABLE);
    unsetenv(platform::BodyMemory::LARGEST_SUM_VARIABLE);
    ASSERT_TRUE(endlessEnded && finished) << evaluate("outcomes.join(' ')");
    EXPECT_LE(endlessPeak, 4 * mebibyte + static_cast<int64>(platform::GrowingBlock::STEP));
    EXPECT_EQ("error | load load error error error error", evaluate("outcomes.join(' ')"));
    evaluate("kept.forEach(function (x) { x.open('GET', base + '/status/200'); })");
    EXPECT_EQ(heldBefore, platform::BodyMemory::heldInSum());
}

TEST_F(JSXMLHttpRequestTest, EachArrayBufferReadIsACopyOfItsOwn) {
    ASSERT_TRUE(server.isRunning());
    host.evaluate("var x = new XMLHttpRequest(); x.responseType = 'arraybuffer';"
                  "x.open('GET', base + '/large?mb=3', false); x.send();"
                  "var a = new Uint8Array(x.response);");
    EXPECT_EQ("3145728 250 0 195", evaluate("[a.length, a[250], a[251], a[a.length - 1]].join(' ')"));
    // What a script writes into one buffer shows neither in the next read nor in the text.
    EXPECT_EQ("7 0 0 195 0",
              evaluate("a[0] = 7; a[a.length - 1] = 7; var b = new Uint8Array(x.response);"
                       "var same = x.response === x.response ? 1 : 0; x.responseType = '';"
                       "[a[0], b[0], same, b[b.length - 1], x.responseText.charCodeAt(0)].join(' ')"));
}

TEST_F(JSXMLHttpRequestTest, AFailingListenerOrAnEndedContextCostsNothingElse) {
    ASSERT_TRUE(server.isRunning());
    host.beginLogCapture();
    host.evaluate("var failing = watch(new XMLHttpRequest(), 'failing');"
                  "failing.addEventListener('load', function () { throw 'a load listener fails'; });"
                  "failing.open('GET', base + '/status/200'); failing.send();");
    EXPECT_TRUE(runUntilDone());
    EXPECT_EQ("failing load (4)|failing loadend (4) status 200 \"OK\"", evaluate("transcript.slice(-2).join('|')"));

    // The context ends while a transfer runs: the transfer stops and reaches no script.
    host.evaluate("var late = new XMLHttpRequest(); late.onloadend = function () { note('late'); };"
                  "late.open('GET', base + '/slow?ms=300'); late.send();");
    context->resetGlobalContext();
    platform::MainLoop::getMain().runUntil([]() { return false; }, 800000000LL);
    const std::string log = host.endLogCapture();
    EXPECT_NE(std::string::npos, log.find("a load listener fails")) << log;
    EXPECT_EQ(0u, com::tessarine::core::net::AbstractXMLHttpRequest::getInFlightRequestCount());
}

} // namespace
