#ifndef TESTS_SUPPORT_GOLDENTRANSCRIPTS_H
#define TESTS_SUPPORT_GOLDENTRANSCRIPTS_H

#include <JavaScriptCore/JavaScript.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "support/BuildPaths.h"

namespace testsupport {

/*!
 Expects lines to equal, line by line, the golden transcript of a script
 fixture: tests/fixtures/script/<name>.transcript. On a difference the
 message shows the whole transcript that was made, ready to review and paste.
 Needs PEVRIXJS_SCRIPT_FIXTURES (the script test program defines it).
*/
inline void ExpectGoldenTranscript(const std::string& name, const std::vector<std::string>& lines) {
    std::ifstream golden(std::string(PEVRIXJS_SCRIPT_FIXTURES) + "/" + name + ".transcript");
    ASSERT_TRUE(golden.good()) << "no golden transcript " << name;
    std::vector<std::string> expected;
    for (std::string line; std::getline(golden, line);) {
        expected.push_back(line);
    }
    std::ostringstream made;
    for (const std::string& line : lines) {
        made << line << "\n";
    }
    EXPECT_EQ(expected, lines) << name << " made:\n" << made.str();
}

/*! The same for the texts of the elements of a script Array (a fixture's global "transcript"). */
inline void ExpectGoldenTranscript(const std::string& name, JSContextRef ctx, JSObjectRef transcript) {
    using com::tessarine::service::js::utils::JSUtilities;
    std::vector<JSValueRef> values;
    JSUtilities::arrayToVector(ctx, transcript, values);
    std::vector<std::string> lines;
    for (const JSValueRef value : values) {
        lines.push_back(JSUtilities::valueToString(ctx, value));
    }
    ExpectGoldenTranscript(name, lines);
}

} // namespace testsupport

#endif
