/*
 * Exercises a WebKitNode's event dispatch, tree edits, lookups, attributes and ending against a
 * live script context, without placing nodes in a page. The fixture makes nodes whose wrappers are
 * plain script objects. Script functions from recorder() push names into the global "calls",
 * dispatches run them, and calls() returns the names in order and empties the list, so each check
 * sees only what happened since the last one. Where a test must change a node from inside a
 * dispatch, hook() wraps a C++ action as a script function. Failures that dispatch or ending
 * should swallow are looked for in the host's captured log.
 */
#include "com/tessarine/service/js/WebKitNode.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/WebKitTextNode.h"
#include "com/tessarine/service/js/core/JSEvent.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "support/ScriptTestHost.h"

using com::tessarine::service::js::SPWebKitNode;
using com::tessarine::service::js::WebKitContext;
using com::tessarine::service::js::WebKitNode;
using com::tessarine::service::js::WebKitTextNode;
using com::tessarine::service::js::core::JSEvent;

// Declared by hand because the public JavaScriptCore headers do not offer it. It collects before
// it returns, so a finalizer count can be checked on the next line.
extern "C" void JSSynchronousGarbageCollectForDebugging(JSContextRef ctx);

namespace {

// Nodes with plain objects as wrappers; scripts record calls in the global "calls".
class WebKitNodeTest : public ::testing::Test {
protected:
    // The "calls" array has to exist before any recorder runs, since recorders look the global up
    // by name when they are called.
    WebKitNodeTest() : ctx(host.context()), hookClass(nullptr) { host.evaluate("var calls = [];"); }

    ~WebKitNodeTest() override {
        if (hookClass != nullptr) {
            JSClassRelease(hookClass);
        }
    }

    // The wrapper is set here because events use it as "this" and target. An empty id is not set
    // at all, so tags() then shows the bare tag name.
    SPWebKitNode node(const std::string& tag, const std::string& id = std::string()) {
        const SPWebKitNode made = std::make_shared<WebKitNode>(tag);
        made->setJSObject(JSObjectMake(ctx, nullptr, nullptr));
        if (!id.empty()) {
            made->setId(id);
        }
        return made;
    }

    // The parentheses make the source an expression. Without them "function () {...}" would be
    // read as a declaration lacking a name, which is a syntax error.
    JSObjectRef function(const std::string& source) {
        return JSValueToObject(ctx, host.evaluate("(" + source + ")"), nullptr);
    }

    // A function that records its name in "calls".
    JSObjectRef recorder(const std::string& name) {
        // The name is pasted between single quotes, so it must not contain a quote or a backslash.
        return function("function () { calls.push('" + name + "'); }");
    }

    // A script-callable function running action.
    JSObjectRef hook(std::function<void()>* action) {
        // One class serves all the hooks of a test. It is created on first use, and the destructor
        // releases it only if that happened.
        if (hookClass == nullptr) {
            JSClassDefinition definition = kJSClassDefinitionEmpty;
            // A C callback cannot capture anything, so the action travels as the object's private
            // data and is fetched from the function object being called.
            definition.callAsFunction = [](JSContextRef c, JSObjectRef f, JSObjectRef, size_t, const JSValueRef[],
                                           JSValueRef*) -> JSValueRef {
                (*static_cast<std::function<void()>*>(JSObjectGetPrivate(f)))();
                return JSValueMakeUndefined(c);
            };
            hookClass = JSClassCreate(&definition);
        }
        // Only the pointer is stored. The caller keeps the std::function, which must stay alive as
        // long as a dispatch may still call the hook.
        return JSObjectMake(ctx, hookClass, action);
    }

    // Joining and clearing happen in one script, whose last expression "c" is the result.
    // Replacing the array is fine because recorders find it by name at each call; with nothing
    // recorded the result is an empty string.
    std::string calls() { return host.text(host.evaluate("var c = calls.join(); calls = []; c")); }

    // Tag and id are joined without a separator and children with commas, in child order: a div
    // with id "first" followed by a plain span gives "divfirst,span".
    static std::string tags(const SPWebKitNode& parent) {
        std::string text;
        for (const SPWebKitNode& child : parent->getChildren()) {
            text += (text.empty() ? "" : ",") + child->getTagName() + child->getId();
        }
        return text;
    }

    // Must stay declared before ctx: members are initialized in declaration order, and ctx is
    // taken from the host.
    testsupport::ScriptTestHost host;
    JSContextRef ctx;
    JSClassRef hookClass;
};

TEST_F(WebKitNodeTest, DispatchCallsListenersOnceListenersThenTheHandler) {
    const SPWebKitNode target = node("div");
    const JSObjectRef twice = recorder("twice");
    target->setEventHandler("click", recorder("handler"), ctx);
    target->addEventListenerOnce("click", ctx, recorder("once"));
    target->addEventListener("click", ctx, twice);
    // Adding the same function again must have no effect: it is heard once per dispatch from the
    // ordinary listeners.
    target->addEventListener("click", ctx, twice);
    // The same function may also wait as a once-listener. The first dispatch therefore calls it
    // twice, first as an ordinary listener and then after "once", with the handler last although
    // it was set first.
    target->addEventListenerOnce("click", ctx, twice);
    EXPECT_EQ(2, target->getEventListenerCount("click"));
    target->dispatchEvent("click");
    EXPECT_EQ("twice,once,twice,handler", calls());
    target->dispatchEvent("click");
    EXPECT_EQ("twice,handler", calls());
    target->removeEventListener("click", ctx, twice);
    // A null function clears the handler; with the ordinary listener gone too, the last dispatch
    // must call nothing.
    target->setEventHandler("click", nullptr, ctx);
    target->dispatchEvent("click");
    EXPECT_EQ("", calls());
}

TEST_F(WebKitNodeTest, ChangesDuringADispatchFollowTheCopies) {
    const SPWebKitNode target = node("div");
    const JSObjectRef late = recorder("late");
    // What scripts would do through the binding, run from inside the dispatch.
    std::function<void()> removeLateAndSetHandler = [&] {
        // Removing "late" while the dispatch runs does not stop it from being called this time.
        // The handler, in contrast, is read after the listeners, so one set here already runs in
        // the same dispatch.
        target->removeEventListener("click", ctx, late);
        target->setEventHandler("click", recorder("handler set"), ctx);
    };
    // Both actions are std::function objects, not plain lambdas, because hook() keeps a pointer to
    // that exact type.
    std::function<void()> addOnce = [&] { target->addEventListenerOnce("click", ctx, recorder("added once")); };
    target->addEventListener("click", ctx, hook(&removeLateAndSetHandler));
    target->addEventListener("click", ctx, late);
    target->addEventListenerOnce("click", ctx, hook(&addOnce));
    target->dispatchEvent("click");
    EXPECT_EQ("late,handler set", calls());
    target->dispatchEvent("click"); // the once-listener added during the first dispatch went with it
    // "late" is now really gone. The first hook runs again and sets a fresh recorder of the same
    // name, so one "handler set" is heard, not two.
    EXPECT_EQ("handler set", calls());
}

TEST_F(WebKitNodeTest, AThrowingListenerIsLoggedAndTheNextRuns) {
    const SPWebKitNode target = node("div");
    // Capture starts before the listeners are added, so the log also holds what is written while
    // they are registered.
    host.beginLogCapture();
    target->addEventListener("load", ctx, function("function () { throw new Error('broken'); }"));
    target->addEventListener("load", ctx, recorder("next"));
    target->dispatchEvent("load");
    const std::string log = host.endLogCapture();
    EXPECT_NE(std::string::npos, log.find("Not implemented div addEventListener: load")) << log;
    EXPECT_NE(std::string::npos, log.find("Tag: 'load'): Error: broken")) << log;
    EXPECT_EQ("next", calls());
}

TEST_F(WebKitNodeTest, ListenersGetTheDefaultEventWithTheWrapperAsThisAndTarget) {
    const SPWebKitNode target = node("div");
    host.evaluate("var seen;");
    target->addEventListener("click", ctx,
                             function("function (e) { seen = [e.type, e.target === this, this === node].join(); }"));
    // The listener's source names "node", which is resolved only when it runs, so setting the
    // global after adding the listener is early enough.
    com::tessarine::service::js::utils::JSUtilities::setPropertyAsObject(ctx, host.globalObject(), "node",
                                                                         target->getJSObject(), false);
    // Only the type is passed, so the event object the listener inspects has to be made by the
    // dispatch itself.
    target->dispatchEvent("click");
    EXPECT_EQ("click,true,true", host.text(host.global("seen")));
}

TEST_F(WebKitNodeTest, TreeOperations) {
    const SPWebKitNode parent = node("div");
    const SPWebKitNode a = node("a"), b = node("b"), c = node("c"), stranger = node("x");
    parent->appendChild(a);
    parent->appendChild(b);
    parent->appendChild(a); // moves the first child last
    EXPECT_EQ("b,a", tags(parent));
    parent->insertBefore(c, stranger); // no child: appended
    EXPECT_EQ("b,a,c", tags(parent));
    parent->insertBefore(stranger, b);
    EXPECT_EQ("x,b,a,c", tags(parent));
    const SPWebKitNode d = node("d");
    parent->replaceChild(d, node("y")); // not a child: d appended, nothing removed
    EXPECT_EQ("x,b,a,c,d", tags(parent));
    // The new child comes first and the old one second. Here the new one is already a child, so it
    // moves instead of appearing twice: x,b,a,c,d becomes x,a,c,d.
    parent->replaceChild(a, b);
    EXPECT_EQ("x,a,c,d", tags(parent));
    EXPECT_EQ(nullptr, b->getParent());
    EXPECT_EQ(parent.get(), a->getParent());
    // A null child and the removal of a node that is no child are both ignored without an
    // exception.
    parent->appendChild(SPWebKitNode());
    parent->removeChild(node("z"));
    EXPECT_EQ("x,a,c,d", tags(parent));
}

TEST_F(WebKitNodeTest, ANodeIsRefusedInsideItsOwnSubtree) {
    const SPWebKitNode root = node("root"), child = node("child"), grandchild = node("grandchild");
    root->appendChild(child);
    child->appendChild(grandchild);
    const struct {
        const char* operation;
        std::function<void()> call;
    } cases[] = {
        {"append itself", [&] { root->appendChild(root); }},
        {"append an ancestor", [&] { grandchild->appendChild(root); }},
        {"insert an ancestor", [&] { grandchild->insertBefore(child, SPWebKitNode()); }},
        {"replace with an ancestor", [&] { child->replaceChild(root, grandchild); }},
    };
    // The cases share one tree, so each relies on the refusal before it having changed nothing.
    // The checks after the catch show that the refusal comes before any detaching: "child" is
    // still under root, and "grandchild" was not removed to make room.
    for (const auto& test : cases) {
        try {
            test.call();
            ADD_FAILURE() << test.operation << " was accepted";
        } catch (const com::tessarine::core::IllegalArgumentException& refusal) {
            EXPECT_STREQ("DOM Exception 3. Hierarchy request error.", refusal.what()) << test.operation;
        }
        EXPECT_EQ("child", tags(root)) << test.operation;
        EXPECT_EQ("grandchild", tags(child)) << test.operation;
        EXPECT_EQ(nullptr, root->getParent()) << test.operation;
    }
    // A cycle would keep this walk from ending. Two nodes are expected because the node searched
    // from is not part of its own result.
    std::vector<SPWebKitNode> all;
    root->getElementsByTagName("*", all);
    EXPECT_EQ(2u, all.size());
}

TEST_F(WebKitNodeTest, Queries) {
    const SPWebKitNode root = node("root");
    const SPWebKitNode first = node("div", "first"), second = node("span", "twin"), third = node("div", "twin");
    const SPWebKitNode deep = node("p", "deep"), deeper = node("p", "deep");
    root->appendChild(first);
    root->appendChild(second);
    root->appendChild(third);
    first->appendChild(deep);
    third->appendChild(deeper);
    // Duplicate ids are settled differently by depth: among direct children the last match wins
    // (the div, not the span), while further down the first child whose subtree holds a match
    // wins.
    EXPECT_EQ(third, root->getElementById("twin")); // the later direct child
    EXPECT_EQ(deep, root->getElementById("deep"));  // the first subtree with a match
    EXPECT_EQ(nullptr, root->getElementById("none"));
    std::vector<SPWebKitNode> divs;
    root->getElementsByTagName("div", divs);
    EXPECT_EQ((std::vector<SPWebKitNode>{first, third}), divs);
    std::vector<SPWebKitNode> all;
    root->getElementsByTagName("*", all);
    // Depth first, each parent before its children: "deep" comes straight after "first", ahead of
    // the sibling "second".
    EXPECT_EQ((std::vector<SPWebKitNode>{first, deep, second, third, deeper}), all);
    // With false only direct children are searched, and both p nodes are grandchildren.
    EXPECT_EQ(nullptr, root->getElementByTagName("p", false));
    EXPECT_EQ(deep, root->getElementByTagName("p", true));
    EXPECT_EQ(second, root->getElementByTagName("span", false));
    EXPECT_EQ(nullptr, root->getElementByTagName("DIV", true)); // exact case

    // Starts as true so that the check fails unless the lookup itself writes false for a missing
    // attribute.
    bool found = true;
    EXPECT_EQ("", root->getAttribute("missing", &found));
    EXPECT_FALSE(found);
    root->setAttribute("title", "t");
    EXPECT_EQ("t", root->getAttribute("title", &found));
    EXPECT_TRUE(found);
    root->removeAttribute("title");
    EXPECT_EQ("", root->getAttribute("title", &found));
    EXPECT_FALSE(found);
}

TEST_F(WebKitNodeTest, EndingDetachesChildrenAndRunsEveryDestructorCallback) {
    const SPWebKitNode parent = node("div"), child = node("span");
    parent->appendChild(child);
    parent->addEventListener("click", ctx, recorder("listener"));
    std::vector<std::string> ran;
    parent->addDestructorCallback([&](WebKitNode*) { ran.push_back("first"); throw std::runtime_error("no"); });
    // An int is thrown on purpose: a handler for std::exception alone would let it escape and skip
    // the third callback.
    parent->addDestructorCallback([&](WebKitNode*) { ran.push_back("second"); throw 42; });
    // Reading the tag name shows that the callback is handed the ending node in a still usable
    // state.
    parent->addDestructorCallback([&](WebKitNode* ended) { ran.push_back(ended->getTagName()); });
    host.beginLogCapture();
    parent->end();
    const std::string log = host.endLogCapture();
    EXPECT_EQ((std::vector<std::string>{"first", "second", "div"}), ran);
    EXPECT_NE(std::string::npos, log.find("Native error in 'div' destructor callback")) << log;
    EXPECT_TRUE(parent->isEnded());
    // Ending the parent only detaches the child; it does not end it.
    EXPECT_FALSE(child->isEnded());
    EXPECT_EQ(nullptr, child->getParent());
    EXPECT_TRUE(parent->getChildren().empty());
    EXPECT_EQ(0, parent->getEventListenerCount("click"));
}

TEST_F(WebKitNodeTest, TheWrapperIsProtectedExactlyWhileTheNodeIsAChild) {
#if defined(__SANITIZE_THREAD__)
    // GCC's ThreadSanitizer only (Clang's names itself otherwise, and runs this test): under it the engine's
    // synchronous collection crashes while it scans this test's stack.
    GTEST_SKIP() << "the engine's synchronous collection does not run under GCC's ThreadSanitizer";
#endif
    const SPWebKitNode parent = node("div");
    const SPWebKitNode child = std::make_shared<WebKitNode>("span");
    // Static: the wrapper is finalized when the context ends, after this test's frame is gone.
    static int finalized;
    // A static keeps its value when the test is repeated in the same process, so it is reset for
    // each run.
    finalized = 0;
    JSClassDefinition definition = kJSClassDefinitionEmpty;
    definition.finalize = [](JSObjectRef object) { ++*static_cast<int*>(JSObjectGetPrivate(object)); };
    const JSClassRef counted = JSClassCreate(&definition);
    // This child is made without node() because its wrapper needs the class whose finalizer
    // counts.
    child->setJSObject(JSObjectMake(ctx, counted, &finalized));
    parent->appendChild(child);
    // Only the tree's protection should keep the wrapper alive here, so a count other than 0 would
    // mean that a child's wrapper can be collected.
    JSSynchronousGarbageCollectForDebugging(ctx);
    EXPECT_EQ(0, finalized);
    EXPECT_NE(nullptr, child->getJSObject());
    parent->removeChild(child);
    EXPECT_FALSE(child->isEnded());
    JSClassRelease(counted);
}

TEST_F(WebKitNodeTest, TheContextTellsEveryNodeStillRegisteredToEnd) {
    const SPWebKitNode first = node("first"), second = node("second");
    struct Remover : com::tessarine::service::js::ContextDestroyListener {
        WebKitNode* victim = nullptr;
        bool told = false;
        void contextDestroyed(WebKitContext* context) override {
            // Runs while the context is going through its listeners, so that loop has to cope with
            // entries disappearing under it.
            told = true;
            context->removeContextDestroyListener(victim);
        }
    };
    // Whichever is told first, a removed listener is not told afterwards.
    Remover remover;
    remover.victim = second.get();
    WebKitContext::getInstance()->addContextDestroyListener(&remover);
    WebKitContext::getInstance()->removeContextDestroyListener(first.get());
    // Taken out and put back, the node counts as registered again and must be told.
    WebKitContext::getInstance()->addContextDestroyListener(first.get());
    WebKitContext::getInstance()->notifyContextDestroyListeners();
    EXPECT_TRUE(remover.told);
    EXPECT_TRUE(first->isEnded());
    (void)second; // told only when it came before the remover in the set
    first->contextDestroyed(WebKitContext::getInstance()); // a second telling changes nothing
    EXPECT_TRUE(first->isEnded());
}

TEST_F(WebKitNodeTest, ATextNodeHoldsItsTextAndNeverHasChildren) {
    const auto text = std::make_shared<WebKitTextNode>();
    text->setText("words");
    EXPECT_EQ("text", text->getTagName());
    EXPECT_EQ(3, text->getNodeType());
    EXPECT_EQ("words", text->getNodeValue());
    const SPWebKitNode child = node("div"), other = node("span");
    // All three edits are ignored rather than refused with an exception, and the child gains no
    // parent from them.
    text->appendChild(child);
    text->insertBefore(child, SPWebKitNode());
    text->replaceChild(child, other);
    EXPECT_TRUE(text->getChildren().empty());
    EXPECT_EQ(nullptr, child->getParent());
    const SPWebKitNode element = node("p");
    EXPECT_EQ(1, element->getNodeType());
    EXPECT_EQ("", element->getNodeValue());
}

TEST_F(WebKitNodeTest, ParsedAttributesAreSetInDocumentOrder) {
    // A node that records the order of its attribute writes.
    struct RecordingNode : WebKitNode {
        RecordingNode() : WebKitNode("div") {}
        void setAttribute(const std::string& name, const std::string& value) override {
            order.push_back(name);
            // Passing the write on to the base class keeps the values readable below.
            WebKitNode::setAttribute(name, value);
        }
        std::vector<std::string> order;
    };
    TiXmlDocument document;
    // The names are not in alphabetical order, so a parser or container that sorted them would
    // fail the order check.
    document.Parse("<e zeta=\"1\" alpha=\"two words\" mid=\"\"/>", nullptr, TIXML_ENCODING_UTF8);
    ASSERT_NE(nullptr, document.RootElement());
    const auto recording = std::make_shared<RecordingNode>();
    recording->setAttributes(*document.RootElement());
    EXPECT_EQ((std::vector<std::string>{"zeta", "alpha", "mid"}), recording->order);
    bool found = false;
    EXPECT_EQ("two words", recording->getAttribute("alpha", &found));
    // An empty attribute and a missing one both read as an empty string; the found flag is what
    // tells them apart.
    EXPECT_EQ("", recording->getAttribute("mid", &found));
    EXPECT_TRUE(found);
}

} // namespace
