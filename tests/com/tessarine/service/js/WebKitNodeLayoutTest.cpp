#include "com/tessarine/service/js/WebKitNode.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/core/input/Touch.h"
#include "com/tessarine/service/js/core/JSDiv.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "support/PageTestHost.h"

using com::tessarine::core::Dimension2D;
using com::tessarine::core::Rectangle;
using com::tessarine::service::js::SPWebKitNode;
using com::tessarine::service::js::WebKitNode;

namespace {

// A node with a content size of its own, as images and canvases have.
class SizedNode : public WebKitNode {
public:
    SizedNode(const std::string& tag, Dimension2D size) : WebKitNode(tag), size(size) { setLayoutEnabled(true); }
    Dimension2D getIntrinsicSize() const override { return size; }
    Dimension2D size;
};

// A div that counts its layouts.
class CountingNode : public WebKitNode {
public:
    CountingNode() : WebKitNode("div") { setLayoutEnabled(true); }
    void updateLayout() override {
        ++layouts;
        WebKitNode::updateLayout();
    }
    int layouts = 0;
};

class WebKitNodeLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!page.ready()) {
            GTEST_SKIP() << "no OpenGL ES 2.0 renderer";
        }
    }

    // A div in the body (or in a div of parentStyle) with style, laid out.
    SPWebKitNode place(const std::string& style, const std::string& parentStyle = "") {
        const std::string script = parentStyle.empty()
                                       ? "var d = document.createElement('div'); document.body.appendChild(d); "
                                       : "var p = document.createElement('div'); document.body.appendChild(p); p.setAttribute('style', '" +
                                             parentStyle + "'); var d = document.createElement('div'); p.appendChild(d); ";
        return page.nodeOf(page.script().evaluate(script + "d.setAttribute('style', '" + style + "'); d"));
    }

    static ::testing::AssertionResult rectIs(const Rectangle& expected, const Rectangle& actual) {
        const float32 tolerance = 0.01f;
        if (std::fabs(expected.origin.x - actual.origin.x) > tolerance ||
            std::fabs(expected.origin.y - actual.origin.y) > tolerance ||
            std::fabs(expected.size.width - actual.size.width) > tolerance ||
            std::fabs(expected.size.height - actual.size.height) > tolerance) {
            return ::testing::AssertionFailure() << "rect (" << actual.origin.x << ", " << actual.origin.y << ", "
                                                 << actual.size.width << ", " << actual.size.height << ")";
        }
        return ::testing::AssertionSuccess();
    }

    testsupport::PageTestHost page;
};

TEST_F(WebKitNodeLayoutTest, StylesGiveRectanglesInTheScene) {
    const struct {
        const char* style;
        Rectangle rect;
        int32 mode;
        bool visible;
        const char* parentStyle;
    } cases[] = {
        {"position:absolute; left:10px; top:20px; width:50%; height:30px", Rectangle(10, 20, 160, 30), 3, true, ""},
        {"width:100px", Rectangle(0, 0, 100, 150), 3, true, ""},
        {"height:120px", Rectangle(0, 0, 80, 120), 3, true, ""},
        {"position:absolute; right:10px; width:100px; height:10px", Rectangle(210, 0, 100, 10), 3, true, ""},
        {"position:absolute; bottom:10px; width:100px; height:10px", Rectangle(0, 460, 100, 10), 3, true, ""},
        {"position:absolute; left:5px; right:10px; width:100px; height:10px", Rectangle(5, 0, 100, 10), 3, true, ""},
        {"width:100px; height:20px; max-width:50px", Rectangle(0, 0, 50, 20), 3, true, ""},
        {"height:120px; max-width:50px", Rectangle(0, 0, 80, 120), 3, true, ""},
        {"width:100px; height:200px; max-height:10%", Rectangle(0, 0, 100, 48), 3, true, ""},
        {"position:relative; left:10%; top:10%; width:10px; height:10px", Rectangle(32, 48, 10, 10), 4, true, ""},
        {"position:fixed", Rectangle(0, 0, 320, 480), 5, true, ""},
        {"position:fixed; left:1px; top:2px; width:3px; height:4px", Rectangle(1, 2, 3, 4), 5, true, ""},
        {"pevrixjs-scale:fill; qplxscale:aspectfit", Rectangle(0, 0, 320, 480), 0, true, ""},
        {"qplxscale:Banana", Rectangle(0, 0, 320, 480), 3, true, ""},
        {"display:none; width:10px; height:10px", Rectangle(0, 0, 10, 10), 3, false, ""},
        {"visibility:hidden; width:10px; height:10px", Rectangle(0, 0, 10, 10), 3, false, ""},
        {"display:block; visibility:visible", Rectangle(0, 0, 320, 480), 3, true, ""},
        {"transform:translate(5px, 6px); width:10px; height:10px", Rectangle(5, 6, 10, 10), 3, true, ""},
        {"position:absolute; left:10px; top:10px; width:10px; height:10px", Rectangle(110, 60, 10, 10), 3, true,
         "position:absolute; left:100px; top:50px; width:50px; height:50px"},
        // Bad input gives finite rectangles.
        {"width: abc", Rectangle(0, 0, 320, 480), 3, true, ""},
        {"height: %", Rectangle(0, 0, 320, 480), 3, true, ""},
        {"position:absolute; left:-1e40px; top:nan; width:10px; height:inf", Rectangle(-FLT_MAX, 0, 10, FLT_MAX), 3,
         true, ""},
        // A parent without height: no aspect to keep, nothing divided by zero.
        {"height:10px", Rectangle(0, 0, 1, 0), 3, true, "position:absolute; width:1px; height:0px"},
        // Added and styled in one turn, it is laid out once, styled: without an aspect, it keeps the rect it had.
        {"qplxscale:aspectfit", Rectangle(0, 0, 0, 0), 1, true, "position:absolute; width:1px; height:0px"},
    };
    for (const auto& test : cases) {
        const SPWebKitNode node = place(test.style, test.parentStyle);
        ASSERT_TRUE(node) << test.style;
        const Rectangle& rect = node->getRect();
        EXPECT_TRUE(std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width) &&
                    std::isfinite(rect.size.height))
            << test.style;
        if (test.rect.origin.x == -FLT_MAX) {
            EXPECT_EQ(-FLT_MAX, rect.origin.x) << test.style;
        } else {
            EXPECT_TRUE(rectIs(test.rect, rect)) << test.style;
        }
        EXPECT_EQ(test.mode, node->getLayoutMode()) << test.style;
        EXPECT_EQ(test.visible, node->isVisible()) << test.style;
    }
}

// A transform's origin is measured from the element's own corner, as in a browser: it used to be measured from the
// parent's (the page's) corner, so a scaled element away from it moved toward it. Laid out again, an element keeps
// its place: one sized by its intrinsic size used to take the scaled size as that, and shrank at every layout.
TEST_F(WebKitNodeLayoutTest, TransformsActOnceAboutTheElementsOwnBox) {
    const std::string box = "left:200px; top:400px; width:100px; height:100px; ";
    const struct {
        std::string style;
        Rectangle rect;
        const char* parentStyle;
    } cases[] = {
        {"position:absolute; " + box + "transform:scale(0.5)", Rectangle(225, 425, 50, 50), ""},
        {"position:absolute; " + box + "-webkit-transform:scale(0.5)", Rectangle(225, 425, 50, 50), ""},
        {"position:absolute; " + box + "transform:scale(0.5); transform-origin:left top", Rectangle(200, 400, 50, 50),
         ""},
        {"position:absolute; " + box + "transform:scale(0.5); -webkit-transform-origin:right bottom",
         Rectangle(250, 450, 50, 50), ""},
        {"position:absolute; " + box + "transform:scale(2); transform-origin:25% 10px", Rectangle(175, 390, 200, 200),
         ""},
        {"position:relative; " + box + "transform:scale(2, 0.5)", Rectangle(150, 425, 200, 50), ""},
        {"position:fixed; " + box + "transform:scale(2)", Rectangle(150, 350, 200, 200), ""},
        {"position:absolute; left:40px; top:200px; width:100px; height:50px; transform:translate(20px, 10px) "
         "scale(1.5)",
         Rectangle(35, 197.5f, 150, 75), ""},
        // Sized by the parent's size, whole or kept in its aspect.
        {"position:absolute; left:10px; transform:scale(0.5)", Rectangle(90, 120, 160, 240), ""},
        {"width:100px; transform:scale(2, 0.5)", Rectangle(-50, 37.5f, 200, 75), ""},
        // In a parent away from the page's corner: about the child's own box, then placed in the parent.
        {"position:absolute; left:10px; top:10px; width:20px; height:20px; transform:scale(0.5)",
         Rectangle(115, 65, 10, 10), "position:absolute; left:100px; top:50px; width:50px; height:50px"},
    };
    for (const auto& test : cases) {
        const SPWebKitNode node = place(test.style, test.parentStyle);
        ASSERT_TRUE(node) << test.style;
        for (int layout = 1; layout <= 3; ++layout) {
            EXPECT_TRUE(rectIs(test.rect, node->getRect())) << test.style << ", layout " << layout;
            node->updateLayoutRecursively();
        }
    }
}

TEST_F(WebKitNodeLayoutTest, ScaleModesKeepTheContentAspect) {
    const struct {
        const char* style;
        Dimension2D size;
        Rectangle rect;
    } cases[] = {
        {"qplxscale:ScaleAspectFit", Dimension2D(200, 100), Rectangle(0, 160, 320, 160)},
        {"qplxscale:aspectfill", Dimension2D(200, 100), Rectangle(-320, 0, 960, 480)},
        {"pevrixjs-scale:ScaleToFill", Dimension2D(200, 100), Rectangle(0, 0, 320, 480)},
    };
    for (const auto& test : cases) {
        const auto canvas = std::make_shared<SizedNode>("canvas", test.size);
        page.body()->appendChild(canvas);
        canvas->styleChanged(com::tessarine::service::js::utils::JSUtilities::parseStyle(test.style));
        EXPECT_TRUE(rectIs(test.rect, canvas->getRect())) << test.style;
        // Without a height there is no aspect: the rect stays.
        canvas->size = Dimension2D(200, 0);
        canvas->updateLayout();
        EXPECT_TRUE(rectIs(test.rect, canvas->getRect())) << test.style << " of zero height";
        canvas->end();
    }
}

TEST_F(WebKitNodeLayoutTest, LengthsReadTheirLeadingNumber) {
    const struct {
        const char* text;
        float32 reference;
        float32 length;
    } cases[] = {{"12px", 100, 12},     {"abc", 100, 0},         {"50%", 320, 160}, {"%", 320, 0},
                 {" 7.5em", 0, 7.5f},   {"-1e40px", 0, -FLT_MAX}, {"nan", 0, 0},     {"1e30%", 1e30f, FLT_MAX},
                 {"-3px", 10, -3}};
    for (const auto& test : cases) {
        EXPECT_EQ(test.length, WebKitNode::parseCSSLength(test.text, test.reference)) << test.text;
    }
}

// Each change used to lay out again every sibling (and a nested page every
// subtree) at once: a page built node by node cost the square of its size.
TEST_F(WebKitNodeLayoutTest, ChangesAreLaidOutOnceBeforeTheirLayoutIsRead) {
    std::vector<std::shared_ptr<CountingNode>> nodes;
    for (int i = 0; i < 50; ++i) {
        nodes.push_back(std::make_shared<CountingNode>());
        page.body()->appendChild(nodes.back());
        nodes.back()->styleChanged(com::tessarine::service::js::utils::JSUtilities::parseStyle(
            "position:absolute; left:" + std::to_string(i) + "px; width:10px; height:10px"));
    }
    EXPECT_TRUE(rectIs(Rectangle(49, 0, 10, 10), nodes.back()->getRect()));
    for (const auto& node : nodes) {
        EXPECT_EQ(1, node->layouts);
    }
    // A change of the parent lays its subtree out again, once, before the next frame draws it.
    page.body()->styleChanged(com::tessarine::service::js::utils::JSUtilities::parseStyle("background-color:red"));
    page.renderer().renderScene();
    for (const auto& node : nodes) {
        EXPECT_EQ(2, node->layouts);
        node->end();
    }

    // A script reads every change it made, however it reads it.
    EXPECT_EQ("160 80 80,40 10", page.script().text(page.script().evaluate(R"(
        var d = document.createElement('div'); document.body.appendChild(d);
        d.setAttribute('style', 'position:absolute; width:50%; height:10px');
        var first = d.offsetWidth;
        d.style.width = '25%';
        var box = d.getBoundingClientRect();
        var inner = document.createElement('div'); d.appendChild(inner);
        inner.style.cssText = 'position:absolute; left:10px; top:20px; width:50%; height:100%';
        d.style.left = '30px';
        [first, d.clientWidth, box.width + ',' + inner.clientLeft, inner.clientHeight].join(' ');
    )")));
}

// Nested far deeper than markup may nest, as scripts can build them: laid
// out and drawn without a call per level (the stack would overflow).
TEST_F(WebKitNodeLayoutTest, DeepChainsBuiltByScriptAreLaidOutDrawnAndTouched) {
    const int depth = 20000;
    const std::string style = "'position:absolute; left:1px; width:10px; height:10px; background-color:#00ff00'";
    const std::string builds[] = {
        // From the leaf up, as a page's parser builds a page.
        "var leaf = document.createElement('div'); leaf.setAttribute('style', " + style + "); var top = leaf;"
        "for (var i = 1; i < " + std::to_string(depth) + "; ++i) {"
        "  var up = document.createElement('div'); up.setAttribute('style', " + style + ");"
        "  up.appendChild(top); top = up; }"
        "document.body.appendChild(top); return [leaf, top];",
        // From the root down.
        "var at = document.body, top = null;"
        "for (var i = 0; i < " + std::to_string(depth) + "; ++i) {"
        "  var down = document.createElement('div'); down.setAttribute('style', " + style + ");"
        "  at.appendChild(down); at = down; top = top || down; }"
        "return [at, top];",
    };
    for (const std::string& build : builds) {
        page.script().evaluate("var chain = (function () { " + build + " })();");
        EXPECT_EQ(std::to_string(depth), page.script().text(page.script().evaluate(
                                             "chain[0].getBoundingClientRect().left")));
        page.renderer().renderScene();
        const SPWebKitNode leaf = page.nodeOf(page.script().evaluate("chain[0]"));
        ASSERT_TRUE(leaf);
        EXPECT_TRUE(rectIs(Rectangle(depth, 0, 10, 10), leaf->getRect()));
        // A touch and a tap on the leaf reach it and bubble up to the top of the chain.
        page.script().evaluate("var heard = []; ['touchstart', 'touchend', 'click'].forEach(function (type) {"
                               "  chain[1].addEventListener(type, function (e) { heard.push(e.type); }); });");
        const auto finger = std::make_shared<com::tessarine::core::input::Touch>(1);
        finger->update(depth + 5, 5, 1);
        for (const char* type : {"touchstart", "touchend"}) {
            WebKitNode::TouchList touches{finger};
            page.body()->dispatchTouchesRecursively(touches, type);
            EXPECT_TRUE(touches.empty()) << type;
        }
        EXPECT_TRUE(page.body()->dispatchMouseEventAt(com::tessarine::core::Point2D(depth + 5, 5), "click"));
        EXPECT_EQ("touchstart,touchend,click", page.script().text(page.script().evaluate("heard.join()")));
        page.script().evaluate("document.body.removeChild(chain[1]); chain = null;");
    }
}

} // namespace
