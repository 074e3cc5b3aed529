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

} // namespace
