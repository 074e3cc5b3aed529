#include "com/tessarine/service/js/engine/UnhandledRejections.h"

#include <gtest/gtest.h>

#include <string>

#include "support/ScriptTestHost.h"

namespace {

const std::string tag = "Tag: 'unhandled promise rejection'";

// Each way a promise ends rejected with nothing to handle it is logged at ERROR, module "JS", with its text, and its
// line and file when the reason is an error; a rejection handled before the script's microtasks are done is not.
TEST(UnhandledRejectionsTest, EveryRejectionNothingHandlesIsLoggedAsAnError) {
    const struct {
        const char* kind;
        const char* script;
        const char* logged; // empty: nothing
    } cases[] = {
        {"an executor that throws", "\nnew Promise(function () { throw new Error('in the executor'); });",
         "QPLX_LOG_ERROR: [JS] JavaScript Exception (Line: 2 File: 'inline.js' Tag: 'unhandled promise rejection'): "
         "Error: in the executor"},
        {"a then that throws", "Promise.all([1, Promise.resolve(2)]).then(function () {\n\n"
                               "    throw new TypeError('in the then');\n});",
         "QPLX_LOG_ERROR: [JS] JavaScript Exception (Line: 3 File: 'inline.js' Tag: 'unhandled promise rejection'): "
         "TypeError: in the then"},
        {"Promise.reject of a text", "Promise.reject('no game today');",
         "QPLX_LOG_ERROR: [JS] JavaScript Exception ( Tag: 'unhandled promise rejection'): no game today"},
        {"a rejection caught", "Promise.reject(new Error('caught')).catch(function () {});", ""},
        {"a rejection caught in a later microtask",
         "var late = Promise.reject(new Error('caught late'));\n"
         "Promise.resolve().then(function () { late.catch(function () {}); });",
         ""},
    };
    for (const auto& each : cases) {
        testsupport::ScriptTestHost host;
        host.beginLogCapture();
        host.evaluate(each.script);
        const std::string log = host.endLogCapture();
        std::string rejections;
        for (const std::string& line : testsupport::ScriptTestHost::consoleTranscript(log)) {
            if (line.find(tag) != std::string::npos) {
                rejections += line;
            }
        }
        EXPECT_EQ(each.logged, rejections) << each.kind << "\n" << log;
    }
}

// A rejection is told once the script that made it is done: a catch added by a later script (a later frame) comes
// too late, as in browsers, and is not told again.
TEST(UnhandledRejectionsTest, ACatchAddedByALaterScriptComesTooLate) {
    testsupport::ScriptTestHost host;
    host.beginLogCapture();
    host.evaluate("var rejected = Promise.reject(new Error('caught next frame'));");
    host.evaluate("rejected.catch(function () {});");
    const std::string log = host.endLogCapture();
    size_t told = 0;
    for (const std::string& line : testsupport::ScriptTestHost::consoleTranscript(log)) {
        told += line.find(tag) != std::string::npos && line.find("Error: caught next frame") != std::string::npos;
    }
    EXPECT_EQ(1u, told) << log;
}

} // namespace
