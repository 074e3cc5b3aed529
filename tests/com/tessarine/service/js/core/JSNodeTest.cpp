/*
 * Checks the script wrappers of nodes: building trees, getting from a wrapper to its native node
 * and back, lifetime under garbage collection, and the rectangle properties. It also covers how
 * BindingCall reports unsuitable string arguments. The fixture puts a makeNode function and an
 * event object on the global object; tests then act through scripts or on the native nodes
 * directly and compare both sides.
 */
#include "com/tessarine/service/js/core/JSNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/service/js/core/BindingCall.h"
#include "com/tessarine/service/js/core/JSEvent.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "support/GoldenTranscripts.h"
#include "support/ScriptTestHost.h"

// Declared by hand with C linkage so that the name links to JavaScriptCore's own function. It
// collects before it returns, which lets a test look at the outcome on the next line.
extern "C" void JSSynchronousGarbageCollectForDebugging(JSContextRef ctx);

using com::tessarine::service::js::SPWebKitNode;
using com::tessarine::service::js::core::BindingCall;
using com::tessarine::service::js::core::JSEvent;
using com::tessarine::service::js::core::JSNode;
using com::tessarine::service::js::utils::JSUtilities;

namespace {

class JSNodeTest : public ::testing::Test {
protected:
    JSNodeTest() : ctx(host.context()) {
        JSUtilities::setPropertyAsObject(ctx, host.globalObject(), "makeNode",
                                         JSObjectMakeFunctionWithCallback(ctx, nullptr, makeNode), false);
        JSUtilities::setPropertyAsObject(ctx, host.globalObject(), "anEvent", JSEvent::JSClass()->makeObject(ctx),
                                         false);
    }

    // Called by scripts as makeNode(tag); without an argument the tag is "node".
    static JSValueRef makeNode(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t count, const JSValueRef arguments[],
                               JSValueRef*) {
        const std::string tag = count > 0 ? JSUtilities::valueToString(ctx, arguments[0]) : std::string("node");
        return JSNode::JSClass()->makeObjectForTag(ctx, tag);
    }

    // Must stay declared before ctx, whose initializer asks the host for its context.
    testsupport::ScriptTestHost host;
    JSContextRef ctx;
};

TEST_F(JSNodeTest, ScriptsBuildAndQueryTrees) {
    host.evaluateFixture("nodes.js");
    testsupport::ExpectGoldenTranscript("nodes", ctx, host.globalAsObject("transcript"));
}

TEST_F(JSNodeTest, OnlyNodeWrappersYieldANode) {
    const JSObjectRef wrapper = JSNode::JSClass()->makeObjectForTag(ctx, "div");
    const SPWebKitNode node = JSNode::getNativeNode(ctx, wrapper);
    ASSERT_TRUE(node);
    EXPECT_EQ("div", node->getTagName());
    EXPECT_EQ(wrapper, node->getJSObject()); // recorded by the class's initialize callback
    // The first entry is a null reference on the native side, unlike the script value null after
    // it. The last two are objects, one plain and one a wrapper of another class, so being an
    // object is not enough.
    const JSValueRef others[] = {nullptr,
                                 JSValueMakeNull(ctx),
                                 JSValueMakeUndefined(ctx),
                                 JSValueMakeNumber(ctx, 1),
                                 JSObjectMake(ctx, nullptr, nullptr),
                                 JSEvent::JSClass()->makeObject(ctx)};
    for (const JSValueRef other : others) {
        EXPECT_FALSE(JSNode::getNativeNode(ctx, other));
    }
}

TEST_F(JSNodeTest, ACollectedWrapperEndsItsDetachedNode) {
    // These pointers keep the native nodes alive after their wrappers are collected, so their
    // state can still be read.
    std::vector<SPWebKitNode> nodes;
    const JSObjectRef listener = JSValueToObject(ctx, host.evaluate("(function () {})"), nullptr);
    for (int i = 0; i < 20; ++i) {
        // The wrapper is not stored in any script variable or in the tree, so nothing but a stale
        // stack value should keep it from collection.
        nodes.push_back(JSNode::getNativeNode(ctx, JSNode::JSClass()->makeObjectForTag(ctx, "div")));
        // Ending inside the collector's sweep lets go of protected listeners too.
        nodes.back()->addEventListener("click", ctx, listener);
    }
    // An attached node keeps its wrapper.
    const SPWebKitNode parent = JSNode::getNativeNode(ctx, host.evaluate("var parent = makeNode('div'); parent"));
    // The span's wrapper is held by no script variable; being attached to parent, itself a global,
    // is what has to preserve it.
    host.evaluate("parent.appendChild(makeNode('span'));");
    const SPWebKitNode child = parent->getChildren().front();
    JSSynchronousGarbageCollectForDebugging(ctx);
    int ended = 0;
    for (const SPWebKitNode& node : nodes) {
        ended += node->isEnded() ? 1 : 0;
    }
    // The collector scans the stack conservatively: a few wrappers may survive one collection.
    EXPECT_GT(ended, 10);
    // Holds for both outcomes: an ended node has dropped its listener, a surviving one still has
    // its one.
    for (const SPWebKitNode& node : nodes) {
        EXPECT_EQ(node->isEnded() ? 0 : 1, node->getEventListenerCount("click"));
    }
    EXPECT_FALSE(child->isEnded());
    EXPECT_EQ("span", host.text(host.evaluate("parent.firstChild.tagName")));
}

// A node placed where a layout pass would have put it.
class PlacedNode : public com::tessarine::service::js::WebKitNode {
public:
    // Enabling layout makes the node answer with its own rectangle; the inner node of the test,
    // which lacks this, answers with its parent's.
    explicit PlacedNode(const com::tessarine::core::Rectangle& placed) : WebKitNode("div") {
        rect = placed;
        setLayoutEnabled(true);
    }
};

TEST_F(JSNodeTest, RectangleValuesReadTheLayoutRectangle) {
    // Left 10, top 20, width 30 and height 40, so right is 10 + 30 = 40 and bottom is 20 + 40 =
    // 60.
    const SPWebKitNode placed = std::make_shared<PlacedNode>(com::tessarine::core::Rectangle(10, 20, 30, 40));
    JSUtilities::setPropertyAsObject(ctx, host.globalObject(), "placed", JSNode::JSClass()->makeObjectForNode(ctx, placed),
                                     false);
    host.evaluate("var inner = makeNode('b'); placed.appendChild(inner);");
    // The offset and scroll positions are expected to be 0 even though the node sits at 10,20;
    // clientLeft and clientTop carry the position instead.
    const struct {
        const char* expression;
        const char* value;
    } cases[] = {
        {"var r = placed.getBoundingClientRect(); [r.left, r.top, r.right, r.bottom, r.width, r.height].join()",
         "10,20,40,60,30,40"},
        {"[placed.offsetLeft, placed.offsetTop, placed.scrollLeft, placed.scrollTop].join()", "0,0,0,0"},
        {"[placed.clientLeft, placed.clientTop, placed.clientWidth, placed.clientHeight].join()", "10,20,30,40"},
        {"[placed.offsetWidth, placed.offsetHeight].join()", "30,40"},
        // Not laid out itself: the parent's rectangle.
        {"[inner.clientLeft, inner.clientWidth, inner.getBoundingClientRect().bottom].join()", "10,30,60"},
        // Detached and not laid out: the scene, empty until the renderer reports its size.
        {"[makeNode('i').clientWidth, makeNode('i').offsetHeight].join()", "0,0"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(test.value, host.text(host.evaluate(test.expression))) << test.expression;
    }
}

TEST_F(JSNodeTest, RequiredStringArgumentsNameWhatIsWrong) {
    // The array always has four entries while count varies. With count 1, index 1 is reported as
    // missing although a number lies there, so the count is checked before the value. Numbers and
    // null are refused rather than converted to text.
    const JSValueRef arguments[] = {JSUtilities::makeJSString(ctx, "text"), JSValueMakeNumber(ctx, 1),
                                    JSValueMakeNull(ctx), nullptr};
    const struct {
        size_t count;
        size_t index;
        const char* answer; // the text, or the exception's
    } cases[] = {
        {4, 0, "text"},
        {1, 1, "TypeError: Not enough arguments"},
        {4, 1, "Illegal argument: The argument is not a string"},
        {4, 2, "Illegal argument: The argument is not a string"},
        {4, 3, "Illegal argument: The argument is not a string"},
    };
    for (const auto& test : cases) {
        JSValueRef exception = nullptr;
        const BindingCall call{ctx, nullptr, test.count, arguments, &exception};
        std::string answer;
        // On failure the exception's text takes the place of the answer, so one comparison serves
        // both outcomes.
        if (!call.requireString(test.index, answer)) {
            answer = JSUtilities::valueToString(ctx, exception);
        }
        EXPECT_EQ(test.answer, answer) << test.index;
    }
}

} // namespace
