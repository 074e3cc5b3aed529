/*
 * Checks how URI references behave as text: resolving them against a base, splitting and joining
 * them, and telling whether they carry a scheme. Each test walks a table and parses the text of
 * every row anew, so rows do not depend on each other. Resolution is compared through toString(),
 * so a row passes only if parsing, merging and joining all come out right.
 */
#include <gtest/gtest.h>

#include "ios/com/tessarine/core/util/URIReference.h"

using ios::com::tessarine::core::util::URIReference;

namespace {

// The examples of RFC 3986, section 5.4, all against one base.
TEST(URIReferenceTest, ResolvesTheStandardExamples) {
    const URIReference base("http://a/b/c/d;p?q");
    const struct {
        const char* reference;
        const char* expected;
    } cases[] = {
        {"g:h", "g:h"},
        {"g", "http://a/b/c/g"},
        {"./g", "http://a/b/c/g"},
        {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"},
        {"//g", "http://g"},
        {"?y", "http://a/b/c/d;p?y"},
        {"g?y", "http://a/b/c/g?y"},
        {"#s", "http://a/b/c/d;p?q#s"},
        {"g#s", "http://a/b/c/g#s"},
        {"g?y#s", "http://a/b/c/g?y#s"},
        {";x", "http://a/b/c/;x"},
        {"g;x", "http://a/b/c/g;x"},
        {"g;x?y#s", "http://a/b/c/g;x?y#s"},
        {"", "http://a/b/c/d;p?q"},
        {".", "http://a/b/c/"},
        {"./", "http://a/b/c/"},
        {"..", "http://a/b/"},
        {"../", "http://a/b/"},
        {"../g", "http://a/b/g"},
        {"../..", "http://a/"},
        {"../../", "http://a/"},
        {"../../g", "http://a/g"},
        {"../../../g", "http://a/g"},
        {"../../../../g", "http://a/g"},
        {"/./g", "http://a/g"},
        {"/../g", "http://a/g"},
        {"g.", "http://a/b/c/g."},
        {".g", "http://a/b/c/.g"},
        {"g..", "http://a/b/c/g.."},
        {"..g", "http://a/b/c/..g"},
        {"./../g", "http://a/b/g"},
        {"./g/.", "http://a/b/c/g/"},
        {"g/./h", "http://a/b/c/g/h"},
        {"g/../h", "http://a/b/c/h"},
        {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
        {"g;x=1/../y", "http://a/b/c/y"},
        {"g?y/./x", "http://a/b/c/g?y/./x"},
        {"g?y/../x", "http://a/b/c/g?y/../x"},
        {"g#s/./x", "http://a/b/c/g#s/./x"},
        {"g#s/../x", "http://a/b/c/g#s/../x"},
        {"http:g", "http:g"},
    };
    for (const auto& c : cases) {
        // "http:g" names the same scheme as the base, yet it counts as absolute and is not merged
        // with it.
        EXPECT_EQ(c.expected, URIReference(c.reference).resolvedAgainst(base).toString()) << c.reference;
    }
}

TEST(URIReferenceTest, SplitsAndJoinsWithoutChangingTheText) {
    for (const char* text : {"http://user@host:80/p/a/t/h?query=1#frag", "file:///tmp/a b", "mailto:x@y.z",
                             "relative/path?q", "//host", "?", "#", "", "a:", "http://h?#"}) {
        EXPECT_EQ(text, URIReference(text).toString());
    }
}

TEST(URIReferenceTest, OnlyAWellFormedSchemeMakesAnAbsoluteURI) {
    // A scheme starts with a letter and goes on with letters, digits, "+", "-" or "." up to the
    // first colon. So "1a:x" fails on its digit, "my file:x" on the space, ":x" on having no
    // letter, and "path/with:colon" because a slash comes before the colon.
    const struct {
        const char* text;
        bool hasScheme;
    } cases[] = {
        {"http://a", true}, {"svn+ssh://a", true},      {"a1.-+:x", true}, {"1a:x", false}, {"my file:x", false},
        {":x", false},      {"path/with:colon", false}, {"--help", false}, {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.hasScheme, URIReference(c.text).hasScheme()) << c.text;
    }
}

} // namespace
