/*
 * Checks the div, span and body bindings from both sides, the native node and the script that sees
 * it. Each test makes an element through its binding's class, reads the native node back from the
 * script object, then publishes that object as a global so that evaluated script can examine it.
 * Script results come back as text and are compared with one joined string.
 */
#include "com/tessarine/service/js/core/JSLayoutElement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "com/tessarine/service/js/core/JSBody.h"
#include "com/tessarine/service/js/core/JSDiv.h"
#include "com/tessarine/service/js/core/JSNode.h"
#include "com/tessarine/service/js/core/JSSpan.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "support/ScriptTestHost.h"

using com::tessarine::service::js::SPWebKitNode;
using com::tessarine::service::js::WebKitNode;
using com::tessarine::service::js::core::JSAbstractObject;
using com::tessarine::service::js::core::JSBody;
using com::tessarine::service::js::core::JSDiv;
using com::tessarine::service::js::core::JSNode;
using com::tessarine::service::js::core::JSSpan;
using com::tessarine::service::js::utils::JSUtilities;

namespace {

class JSLayoutElementTest : public ::testing::Test {
protected:
    // The global context registers the classes.
    JSLayoutElementTest() : ctx(host.context()) {}

    // Must stay declared before ctx: members are initialised in declaration order, and ctx is
    // taken from host.
    testsupport::ScriptTestHost host;
    JSContextRef ctx;
};

TEST_F(JSLayoutElementTest, DivAndSpanMakeLaidOutNodesOfTheirTag) {
    const struct {
        JSAbstractObject* binding;
        const char* tag;
        const char* own;   // its constructor
        const char* other; // the other one's
    } cases[] = {
        {JSDiv::JSClass(), "div", "HTMLDivElement", "HTMLSpanElement"},
        {JSSpan::JSClass(), "span", "HTMLSpanElement", "HTMLDivElement"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(test.tag, test.binding->getTagName());
        const JSObjectRef element = test.binding->makeObject(ctx);
        const SPWebKitNode node = JSNode::getNativeNode(ctx, element);
        // Fatal, because the checks below dereference node.
        ASSERT_TRUE(node) << test.tag;
        EXPECT_EQ(test.tag, node->getTagName());
        EXPECT_TRUE(node->isLayoutEnabled());
        EXPECT_EQ(element, node->getJSObject()); // the Node class's initialize ran
        // The second row replaces the first row's global, so each script sees its own element.
        JSUtilities::setPropertyAsObject(ctx, host.globalObject(), "element", element, false);
        const std::string own = test.own, other = test.other;
        // For the div row this asks for HTMLDivElement, Element and HTMLSpanElement in turn,
        // giving true, true, false; nodeType 1 is the DOM's element node.
        EXPECT_EQ("true,true,false,1,function", host.text(host.evaluate(
                                          "[element instanceof " + own + ", element instanceof Element, element "
                                          "instanceof " + other + ", element.nodeType, typeof element.appendChild].join()")));
        // The caught error is the script's completion value, so its message becomes the text
        // compared.
        EXPECT_EQ("Illegal constructor", host.text(host.evaluate("try { new " + own + "(); } catch (e) { e }")));
    }
}

TEST_F(JSLayoutElementTest, TheBodyIsANodeWithoutAConstructor) {
    const SPWebKitNode body = std::make_shared<WebKitNode>("body");
    // The private data is a heap-allocated shared pointer copied from body, so test and wrapper
    // refer to one node.
    const JSObjectRef wrapper = JSBody::JSClass()->makeObjectWithPrivate(ctx, new SPWebKitNode(body));
    EXPECT_EQ(wrapper, body->getJSObject());
    EXPECT_EQ(body, JSNode::getNativeNode(ctx, wrapper));
    JSUtilities::setPropertyAsObject(ctx, host.globalObject(), "body", wrapper, false);
    // typeof yields "undefined" for an undeclared name instead of throwing, so a missing
    // constructor can be tested.
    EXPECT_EQ("true,body,undefined", host.text(host.evaluate(
                                         "[body instanceof Element, body.tagName, typeof HTMLBodyElement].join()")));
}

} // namespace
