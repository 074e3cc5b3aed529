/*
 * Checks the style object of an element: how scripts read and write its declarations, which of
 * them reach the node's background colour, and what happens once its node has let go of it. A
 * golden transcript covers the script side, and the other tests compare what scripts see with the
 * native node. The last test builds a node and its style object by hand, so that it can detach
 * them and destroy the node step by step while a script still holds the style object.
 */
#include "com/tessarine/service/js/core/JSStyle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "com/tessarine/service/js/WebKitNode.h"
#include "com/tessarine/service/js/core/JSNode.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "support/GoldenTranscripts.h"
#include "support/PageTestHost.h"

using com::tessarine::core::Color4;
using com::tessarine::service::js::SPWebKitNode;
using com::tessarine::service::js::WebKitNode;
using com::tessarine::service::js::core::JSStyle;
using com::tessarine::service::js::core::JSStyleDelegate;
using com::tessarine::service::js::utils::JSUtilities;

namespace {

class JSStyleTest : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so the tests can take a working page for
    // granted.
    void SetUp() override {
        if (!page.ready()) {
            GTEST_SKIP() << "no OpenGL ES 2.0 renderer";
        }
    }

    testsupport::PageTestHost page;
};

TEST_F(JSStyleTest, ScriptsReadAndWriteDeclarations) {
    page.script().evaluateFixture("style.js");
    testsupport::ExpectGoldenTranscript("style", page.context(), page.script().globalAsObject("transcript"));
}

TEST_F(JSStyleTest, OnlyDeclarationsReachTheBackground) {
    // The script's last expression is the element itself, which nodeOf turns into its native node.
    // The global d stays for the later scripts of this test.
    const SPWebKitNode node = page.nodeOf(page.script().evaluate(
        "var d = document.createElement('div'); document.body.appendChild(d); d.style.setProperty('background-color', 'red'); d"));
    ASSERT_TRUE(node && node->getBackgroundColor());
    EXPECT_EQ(255, node->getBackgroundColor()->r);
    EXPECT_EQ(0, node->getBackgroundColor()->g);
    // Assigning cssText drops the red set before it. The blue is only a property with a camel-case
    // name, not a declaration, so no colour is left.
    page.script().evaluate("d.style.backgroundColor = 'blue'; d.style.cssText = 'width:10px';");
    EXPECT_FALSE(node->getBackgroundColor()) << "cssText replaced the declarations; backgroundColor never counts";
    const struct {
        const char* value;
        bool painted;
    } cases[] = {{"nope", false}, {"rgba(0, 0, 255, 0.5)", true}, {"", false}, {"#0f0", true}};
    // The cases build on each other and their order matters: the empty value follows a painted
    // one, so an unpainted result shows that it removed the colour. 'nope' starts from no colour
    // and must leave it so.
    for (const auto& test : cases) {
        page.script().evaluate(std::string("d.style.setProperty('background-color', '") + test.value + "')");
        EXPECT_EQ(test.painted, static_cast<bool>(node->getBackgroundColor())) << test.value;
    }
}

TEST_F(JSStyleTest, AStyleObjectOutlivingItsNodeChangesOnlyItsDeclarations) {
    const JSContextRef ctx = page.context();
    // The element's wrapper is finalized: its node forgets the style object, which a script still holds.
    auto node = std::make_shared<WebKitNode>("div");
    node->setLayoutEnabled(true);
    // The style object gets only a weak reference to the node, so it does not keep the node alive.
    // That is what lets the node be destroyed further down.
    const JSObjectRef style = JSStyle::JSClass()->makeStyleObject(ctx, std::weak_ptr<JSStyleDelegate>(node));
    node->setStyleObject(style);
    // The global keeps the style object from being collected after the node has forgotten it.
    JSUtilities::setPropertyAsObject(ctx, page.script().globalObject(), "kept", style, false);
    page.script().evaluate("kept.width = '10px'");
    EXPECT_EQ("width:10px;", node->getAttribute("style", nullptr));
    node->wrapperFinalized();
    EXPECT_EQ(nullptr, node->getStyleObject());
    // The node's style attribute was read from the style object, so it is empty once that is
    // forgotten. Setting the attribute now changes the node alone.
    EXPECT_EQ("", node->getAttribute("style", nullptr));
    node->setAttribute("style", "height:5px");
    EXPECT_EQ("width:10px;", page.script().text(page.script().evaluate("kept.cssText")))
        << "the attribute no longer reaches the forgotten style object";

    // This was the last strong reference, so from here on the style object's weak reference leads
    // nowhere and its writes must manage without a node.
    node.reset(); // the node is gone
    // left comes out before width although width was set first: the text does not follow the order
    // of assignment.
    EXPECT_EQ("left:1px;width:20px;", page.script().text(page.script().evaluate(
                                          "kept.width = '20px'; kept.setProperty('left', '1px'); kept.cssText")));
    page.script().evaluate("kept.cssText = 'top:2px'");
    EXPECT_EQ("top:2px;", JSStyle::JSClass()->getCssText(ctx, style));
    // A null style object is accepted and reads as an empty text.
    EXPECT_EQ("", JSStyle::JSClass()->getCssText(ctx, nullptr));
    JSStyle::JSClass()->setCssText(ctx, nullptr, "width:1px"); // nothing to change
}

} // namespace
