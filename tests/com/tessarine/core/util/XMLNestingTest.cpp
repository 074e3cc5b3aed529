#include <gtest/gtest.h>

#include <tinyxml.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "com/tessarine/core/util/XMLNesting.h"

using com::tessarine::core::util::XMLNesting;

namespace {

// What XMLNesting reads: the text and the NUL bytes after it.
std::string padded(const std::string& text) {
    return text + std::string(8, '\0');
}

// How deep TinyXML nested the elements it built, walked without recursion.
std::size_t deepestElement(const TiXmlNode& root) {
    std::size_t deepest = 0;
    std::vector<std::pair<const TiXmlNode*, std::size_t>> open = {{&root, 0}};
    while (!open.empty()) {
        const std::pair<const TiXmlNode*, std::size_t> node = open.back();
        open.pop_back();
        for (const TiXmlNode* child = node.first->FirstChild(); child != nullptr; child = child->NextSibling()) {
            const std::size_t depth = node.second + (child->ToElement() != nullptr ? 1 : 0);
            deepest = std::max(deepest, depth);
            open.emplace_back(child, depth);
        }
    }
    return deepest;
}

// The deepest nesting XMLNesting finds: the least maximum it is not exceeded by.
std::size_t foundDepth(const std::string& text, bool utf8) {
    std::size_t at = 0;
    std::size_t maximum = 0;
    while (XMLNesting::exceeds(text.c_str(), utf8, maximum, at)) {
        ++maximum;
    }
    return maximum;
}

// Texts made of the pieces where TinyXML hides or shows markup: attribute values, character references that span
// markup up to their ';', UTF-8 lead bytes that swallow what follows them, comments, CDATA sections, declarations
// that switch the encoding, unknown nodes, end tags with white space, repeated attributes, and stray bytes (NUL
// bytes among them). Whatever TinyXML builds of them, XMLNesting must find as deep: an element it missed could be the
// first of a nesting deep enough to overflow the stack.
TEST(XMLNestingTest, FindsTheNestingTinyXMLBuildsOfAnyText) {
    const char* const pieces[] = {"<a>",
                                  "</a>",
                                  "<b>",
                                  "</b>",
                                  "<a/>",
                                  "<b x='1'>",
                                  "<b x=\"</b>\">",
                                  "<a y=v>",
                                  "< a>",
                                  "</a >",
                                  "</b\n>",
                                  "<b x=\"1\" x=\"2\">",
                                  "<b/ >",
                                  "<a\n/>",
                                  "<_u>",
                                  "</_u>",
                                  "<\x80>",
                                  "</\x80>",
                                  "<!--",
                                  "-->",
                                  "<![CDATA[",
                                  "]]>",
                                  "<!DOCTYPE x [",
                                  "]>",
                                  "<!>",
                                  "<?pi x?>",
                                  "<?XmL ?>",
                                  "<?xml version='1.0'?>",
                                  "<?xml encoding='UTF-8'?>",
                                  "<?xml encoding='latin1'?>",
                                  "<?xml encoding=UTF-8 ?>",
                                  "<?xml encoding=\"&#341;TF-8\"?>",
                                  "<?xml version=\"<a>\"?>",
                                  "&#x<<x1;",
                                  "&#<#2;",
                                  "&#12;",
                                  "&amp;",
                                  "&",
                                  ";",
                                  "<a b='&#x<a>x3;'>",
                                  "<b x=\"&#<\">",
                                  "\xE0",
                                  "\xF0",
                                  "\xE0<",
                                  "\xF0</a>",
                                  "<b x='\xF0'><a>",
                                  "\xC3\xA9",
                                  "\xEF\xBB\xBF",
                                  "\xEF\xBF\xBE",
                                  " ",
                                  "\n",
                                  "\t",
                                  "text",
                                  "'",
                                  "\"",
                                  "<",
                                  ">",
                                  "/",
                                  "="};
    std::mt19937 random(49);
    for (int run = 0; run < 40000; ++run) {
        std::string text = random() % 3 == 0 ? "<r>" : "";
        for (unsigned count = 1 + random() % 60; count > 0; --count) {
            text += random() % 5 == 0 ? std::string(1, static_cast<char>(random()))
                                      : pieces[random() % (sizeof pieces / sizeof *pieces)];
        }
        const bool utf8 = random() % 2 == 0;
        const std::string read = padded(text);
        TiXmlDocument document;
        document.Parse(read.c_str(), nullptr, utf8 ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_UNKNOWN);
        ASSERT_EQ(deepestElement(document), foundDepth(read, utf8)) << (utf8 ? "in UTF-8: " : "") << text;
    }
}

TEST(XMLNestingTest, TellsWhereTheFirstElementTooDeepStarts) {
    std::string nested = "<?xml version=\"1.0\"?>\n";
    for (int i = 0; i < 1000000; ++i) {
        nested += "<d>";
    }
    std::size_t at = 0;
    EXPECT_TRUE(XMLNesting::exceeds(padded(nested).c_str(), false, 512, at));
    EXPECT_EQ(nested.find("<d>") + 512 * 3, at);
    EXPECT_FALSE(XMLNesting::exceeds(padded(nested.substr(0, nested.find("<d>") + 512 * 3)).c_str(), false, 512, at));
    EXPECT_FALSE(XMLNesting::exceeds(padded("").c_str(), false, 0, at)) << "an empty text has no element";
}

} // namespace
