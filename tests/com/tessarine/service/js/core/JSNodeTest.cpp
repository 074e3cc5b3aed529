#include "com/tessarine/service/js/core/JSNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/tessarine/service/js/core/JSEvent.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "support/GoldenTranscripts.h"
#include "support/ScriptTestHost.h"

extern "C" void JSSynchronousGarbageCollectForDebugging(JSContextRef ctx);

using com::tessarine::service::js::SPWebKitNode;
using com::tessarine::service::js::core::JSEvent;
using com::tessarine::service::js::core::JSNode;
using com::tessarine::service::js::utils::JSUtilities;

namespace {

class JSNodeTest : public ::testing::Test {
protected:
    JSNodeTest() : ctx(host.context()) {
        JSNode::JSClass()->exportConstructor(ctx);
        JSUtilities::setPropertyAsObject(ctx, host.globalObject(), "makeNode",
                                         JSObjectMakeFunctionWithCallback(ctx, nullptr, makeNode), false);
        JSUtilities::setPropertyAsObject(ctx, host.globalObject(), "anEvent", JSEvent::JSClass()->makeObject(ctx),
                                         false);
    }

    ~JSNodeTest() override {
        // The wrappers go with the context; their nodes must not outlive the classes' use.
        for (JSEvent* events = JSEvent::JSClass(); events != nullptr; events = nullptr) {
            events->releaseClass();
            events->destroySharedInstance();
        }
        JSNode::JSClass()->releaseClass();
        JSNode::JSClass()->destroySharedInstance();
    }

    static JSValueRef makeNode(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t count, const JSValueRef arguments[],
                               JSValueRef*) {
        const std::string tag = count > 0 ? JSUtilities::valueToString(ctx, arguments[0]) : std::string("node");
        return JSNode::JSClass()->makeObjectForTag(ctx, tag);
    }

    testsupport::ScriptTestHost host;
    JSContextRef ctx;
};

TEST_F(JSNodeTest, ScriptsBuildAndQueryTrees) {
    host.evaluateFixture("nodes.js");
    std::vector<JSValueRef> values;
    JSUtilities::arrayToVector(ctx, host.globalAsObject("transcript"), values);
    std::vector<std::string> lines;
    for (const JSValueRef value : values) {
        lines.push_back(JSUtilities::valueToString(ctx, value));
    }
    testsupport::ExpectGoldenTranscript("nodes", lines);
}

TEST_F(JSNodeTest, OnlyNodeWrappersYieldANode) {
    const JSObjectRef wrapper = JSNode::JSClass()->makeObjectForTag(ctx, "div");
    const SPWebKitNode node = JSNode::getNativeNode(ctx, wrapper);
    ASSERT_TRUE(node);
    EXPECT_EQ("div", node->getTagName());
    EXPECT_EQ(wrapper, node->getJSObject()); // recorded by the class's initialize callback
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
    std::vector<SPWebKitNode> nodes;
    for (int i = 0; i < 20; ++i) {
        nodes.push_back(JSNode::getNativeNode(ctx, JSNode::JSClass()->makeObjectForTag(ctx, "div")));
    }
    // An attached node keeps its wrapper.
    const SPWebKitNode parent = JSNode::getNativeNode(ctx, host.evaluate("var parent = makeNode('div'); parent"));
    host.evaluate("parent.appendChild(makeNode('span'));");
    const SPWebKitNode child = parent->getChildren().front();
    JSSynchronousGarbageCollectForDebugging(ctx);
    int ended = 0;
    for (const SPWebKitNode& node : nodes) {
        ended += node->isEnded() ? 1 : 0;
    }
    // The collector scans the stack conservatively: a few wrappers may survive one collection.
    EXPECT_GT(ended, 10);
    EXPECT_FALSE(child->isEnded());
    EXPECT_EQ("span", host.text(host.evaluate("parent.firstChild.tagName")));
}

} // namespace
