/*
 * Checks how an inline style string is split into a map of properties and how a transform in that
 * map becomes a matrix. The transform tests go through one helper that fixes the element's size
 * and maps a single point, so each expected value is a plain coordinate pair.
 */
#include "com/tessarine/service/js/utils/CSSStyleParser.h"

#include <gtest/gtest.h>

using com::tessarine::service::js::utils::CSSStyleParser;

namespace {

// Where (x, y) goes under the transform of style on a 100 × 50 element.
std::pair<float, float> mapped(const CSSStyleParser::StyleMap& style, float x, float y) {
    // The style must yield a matrix here; styles that yield none are checked on parseTransform
    // directly.
    const auto matrix = CSSStyleParser::parseTransform(style, 100, 50);
    float outX = 0;
    float outY = 0;
    matrix->mapPoint(x, y, outX, outY);
    return std::make_pair(outX, outY);
}

} // namespace

TEST(CSSStyleParserTest, SplitsInlineStyles) {
    const CSSStyleParser::StyleMap style = CSSStyleParser::parseStyle("left: 10px; top:20px ;width : 5px\t");
    EXPECT_EQ((CSSStyleParser::StyleMap{{"left", "10px"}, {"top", "20px"}, {"width", "5px"}}), style);
    EXPECT_EQ("blue", CSSStyleParser::parseStyle("color: red; color: blue").at("color"));
    EXPECT_TRUE(CSSStyleParser::parseStyle(";;; nothing here").empty());
}

TEST(CSSStyleParserTest, TransformsAboutTheOrigin) {
    // With no origin given the centre (50, 25) is used: scale(2) sends (0, 0) to (-50, -25), and
    // the translation then adds (10, 20).
    EXPECT_EQ(std::make_pair(-40.0f, -5.0f), mapped({{"transform", "translate(10px, 20px) scale(2)"}}, 0, 0));
    EXPECT_EQ(std::make_pair(15.0f, 0.0f), mapped({{"-webkit-transform", "translateX(15px)"}}, 0, 0));
    // The unprefixed property wins when both are present.
    EXPECT_EQ(std::make_pair(0.0f, 5.0f),
              mapped({{"transform", "translateY(5)"}, {"-webkit-transform", "translateX(15px)"}}, 0, 0));
    // Ignored functions leave the identity, not nothing.
    for (const char* ignored : {"translate(10px)", "rotate(45deg)"}) {
        EXPECT_EQ(std::make_pair(3.0f, 4.0f), mapped({{"transform", ignored}}, 3, 4)) << ignored;
    }
    EXPECT_FALSE(CSSStyleParser::parseTransform({{"transform", "translate(50%, 0)"}}, 100, 50));
    EXPECT_FALSE(CSSStyleParser::parseTransform({{"left", "1px"}}, 100, 50));
}

TEST(CSSStyleParserTest, ReadsTheOrigin) {
    // scale(2) about the origin o maps o to itself and (0, 0) to -o.
    const struct {
        const char* origin;
        std::pair<float, float> zeroGoesTo;
    } cases[] = {{"right bottom", {-100, -50}}, {"25% 10", {-25, -10}}, {"left", {0, -25}}};
    for (const auto& test : cases) {
        // "25% 10" gives the origin (25, 10); "left" alone keeps the vertical centre, 25.
        EXPECT_EQ(test.zeroGoesTo, mapped({{"transform", "scale(2)"}, {"transform-origin", test.origin}}, 0, 0))
            << test.origin;
    }
}
