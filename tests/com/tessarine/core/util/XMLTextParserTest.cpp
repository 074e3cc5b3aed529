#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>

#include "com/tessarine/core/util/XMLTextParser.h"

using com::tessarine::core::util::XMLTextParser;

namespace {

// TinyXML would read, and free, one level of elements per call: a text nesting past the bound never reaches it,
// whichever way it is read, and the reason says where it went too deep.
TEST(XMLTextParserTest, ATextNestingPastTheBoundIsRefusedUnread) {
    std::string deep = "<?xml version=\"1.0\"?>\n";
    for (int i = 0; i < 100000; ++i) {
        deep += "<a>";
    }
    for (const bool markup : {false, true}) {
        TiXmlDocument document;
        std::string error;
        EXPECT_FALSE(markup ? XMLTextParser::parseMarkup(document, deep, error)
                            : XMLTextParser::parse(document, deep, error));
        EXPECT_EQ("its elements nest more than 512 levels deep (line 2, column 1537)", error);
        EXPECT_EQ(nullptr, document.FirstChild());
    }
}

// TinyXML stops, without an error of its own, at a node at the top that is no markup, such as the rest of a document
// type's internal subset: a page read only up to there is refused, with what was read kept; what follows a property
// list is ignored as it always was.
TEST(XMLTextParserTest, MarkupThatTinyXMLStopsReadingIsRefusedUnlikeTheTailOfAList) {
    TiXmlDocument page;
    std::string error;
    EXPECT_FALSE(XMLTextParser::parseMarkup(page, "<!DOCTYPE html [ <!ENTITY x \"y\"> ]>\n<html/>", error));
    EXPECT_EQ("reading stopped at line 1, column 34, before the end of the text", error);
    EXPECT_NE(nullptr, page.FirstChild()) << "what was read stays";
    EXPECT_EQ(nullptr, page.FirstChildElement("html"));

    TiXmlDocument whole;
    EXPECT_TRUE(XMLTextParser::parseMarkup(whole, "<html><body/></html>\n\t \n", error)) << error;
    TiXmlDocument list;
    EXPECT_TRUE(XMLTextParser::parse(list, "<plist><dict/></plist> and words after it", error)) << error;
}

} // namespace
