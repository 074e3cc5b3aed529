#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>

#include "com/tessarine/service/js/utils/HTMLTidy.h"

namespace {

using com::tessarine::service::js::utils::HTMLTidy;

// The XHTML parses as XML, which is what the page builder needs.
::testing::AssertionResult parsesAsXML(const std::string& xhtml) {
    TiXmlDocument document;
    document.Parse(xhtml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error()) {
        return ::testing::AssertionFailure() << document.ErrorDesc() << " in:\n" << xhtml;
    }
    return ::testing::AssertionSuccess();
}

TEST(HTMLTidyTest, NamedEntitiesBecomeNumericSoThatTheXMLParserReadsThem) {
    const std::string xhtml = HTMLTidy::toXHTML("<html><body><div>a&nbsp;b &eacute;</div></body></html>");
    EXPECT_EQ(std::string::npos, xhtml.find("&nbsp;")) << xhtml;
    EXPECT_NE(std::string::npos, xhtml.find("&#160;")) << xhtml;
    EXPECT_TRUE(parsesAsXML(xhtml));
}

TEST(HTMLTidyTest, MarkupWithErrorsIsStillConverted) {
    // An unknown element is an error to Tidy: without forced output it would write nothing.
    const std::string xhtml =
        HTMLTidy::toXHTML("<html><body><blinky>x</blinky><div id=\"kept\">é<p>open</body></html>");
    EXPECT_NE(std::string::npos, xhtml.find("id=\"kept\"")) << xhtml;
    EXPECT_NE(std::string::npos, xhtml.find("é")) << "UTF-8 in and out: " << xhtml;
    EXPECT_TRUE(parsesAsXML(xhtml));
}

TEST(HTMLTidyTest, ScriptsKeepTheirTextThroughTheConversion) {
    const std::string xhtml =
        HTMLTidy::toXHTML("<html><head><script>if (1 < 2 && true) console.log('x');</script></head></html>");
    TiXmlDocument document;
    document.Parse(xhtml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(document.Error()) << xhtml;
    const TiXmlElement* script = TiXmlHandle(&document).FirstChild("html").FirstChild("head").FirstChild("script").ToElement();
    ASSERT_NE(nullptr, script) << xhtml;
    ASSERT_NE(nullptr, script->GetText()) << xhtml;
    EXPECT_NE(std::string::npos, std::string(script->GetText()).find("1 < 2 && true")) << xhtml;
}

} // namespace
