#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>

#include "com/tessarine/core/IllegalArgumentException.h"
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

// Tidy reads and cleans a page one call deeper for each level of its elements. A page nesting past the bound is
// refused whatever its elements, however deep (Tidy is stopped while it reads one that would overflow the stack),
// and Tidy converts the next page as well as ever; a page within the bound converts whole.
TEST(HTMLTidyTest, APageNestingPastTheBoundIsRefused) {
    const auto nested = [](const std::string& tag, int count) {
        std::string page = "<html><body>";
        for (int i = 0; i < count; ++i) {
            page += tag;
        }
        return page + "deep</body></html>";
    };
    const struct {
        std::string page;
        bool refused;
    } cases[] = {
        {nested("<span>", 510), false},   {nested("<span>", 511), true},           {nested("<div>", 100000), true},
        {nested("<span>", 400000), true}, {nested("<table><tr><td>", 2000), true}, {nested("<ul><li>", 300), true},
        {nested("<p>", 100000), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page.substr(0, 40) + "... of " + std::to_string(c.page.size()) + " bytes");
        if (c.refused) {
            EXPECT_THROW(HTMLTidy::toXHTML(c.page), com::tessarine::core::IllegalArgumentException);
        } else {
            const std::string xhtml = HTMLTidy::toXHTML(c.page);
            EXPECT_NE(std::string::npos, xhtml.find("deep")) << xhtml.substr(0, 2000);
            EXPECT_TRUE(parsesAsXML(xhtml));
        }
        EXPECT_NE(std::string::npos, HTMLTidy::toXHTML("<p>after</p>").find("<p>after</p>"));
    }
}

} // namespace
