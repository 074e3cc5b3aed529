/*
 * Checks the script context as a whole, from making elements and building pages to resets,
 * pausing, viewport scaling and script errors. A host object provides the global context; the
 * tests drive it by script or native calls and read the outcome back as text, captured log lines
 * or recorded transcripts. The context is shared between tests, so a changed base, key or scale is
 * put back. A reset replaces the global context, and a test that goes on has to use the new one.
 */
#include "com/tessarine/service/js/WebKitContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/service/js/ContextDestroyListener.h"
#include "com/tessarine/service/js/WebKitVirtualTimeline.h"
#include "com/tessarine/service/js/core/JSDiv.h"
#include "com/tessarine/service/js/core/JSNode.h"
#include "com/tessarine/service/js/core/JSSpan.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "com/tessarine/service/js/utils/ScopedJSString.h"
#include "support/ExceptionAssertions.h"
#include "support/FakeSystemInfo.h"
#include "support/GoldenTranscripts.h"
#include "support/ScriptTestHost.h"
#include "support/TestApplication.h"

using com::tessarine::service::js::SPWebKitNode;
using com::tessarine::service::js::WebKitContext;
using com::tessarine::service::js::core::JSDiv;
using com::tessarine::service::js::core::JSNode;
using com::tessarine::service::js::core::JSSpan;
using com::tessarine::service::js::utils::JSUtilities;

namespace {

// The real global context, with its window, document and classes.
class WebKitContextTest : public ::testing::Test {
protected:
    // host is declared first, so the global context is there when ctx is taken from it. Scripts
    // also get a global makeNode function.
    WebKitContextTest() : ctx(host.context()), context(WebKitContext::getInstance()) {
        JSUtilities::setPropertyAsObject(ctx, host.globalObject(), "makeNode",
                                         JSObjectMakeFunctionWithCallback(ctx, nullptr, makeNode), false);
    }

    // Static because JavaScriptCore calls it through a plain function pointer. It asks JSNode's
    // class directly and so bypasses createElement's choice of tags; without an argument the tag
    // is empty.
    static JSValueRef makeNode(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t count, const JSValueRef arguments[],
                               JSValueRef*) {
        return JSNode::JSClass()->makeObjectForTag(ctx, count > 0 ? JSUtilities::valueToString(ctx, arguments[0]) : "");
    }

    // Gives "null" for a refused tag. Otherwise the element is stored in a global variable, so
    // that a script can report its tag and whether it is a div instance: "div" gives "div div
    // class".
    std::string tagOf(const std::string& tag) {
        const JSObjectRef element = context->createElement(ctx, tag);
        if (element == nullptr) {
            return "null";
        }
        JSUtilities::setPropertyAsObject(ctx, host.globalObject(), "element", element, false);
        return host.text(host.evaluate("element.tagName + (element instanceof HTMLDivElement ? ' div class' : '')"));
    }

    testsupport::ScriptTestHost host;
    JSContextRef ctx;
    WebKitContext* context;
};

// Tags are matched with their case: "DocumentFragment" is made, while "documentfragment" and "DIV"
// are not. Inert tags such as "p" give an element with that name that isn't a div.
TEST_F(WebKitContextTest, CreateElementMakesRegisteredClassesAndInertTagsOnly) {
    const struct {
        const char* tag;
        const char* made;
    } cases[] = {
        {"div", "div div class"}, {"span", "span"},   {"table", "table"},     {"DocumentFragment", "DocumentFragment"},
        {"p", "p"},               {"DIV", "null"},    {"marquee", "null"},    {"documentfragment", "null"},
        {"", "null"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(test.made, tagOf(test.tag)) << test.tag;
    }
}

TEST_F(WebKitContextTest, InnerHTMLBuildsNodesInDocumentOrder) {
    host.beginLogCapture();
    host.evaluateFixture("inner-html.js");
    const std::string log = host.endLogCapture();
    EXPECT_NE(std::string::npos, log.find("Error parsing xhtml in setInnerHTML method. Error: ")) << log;

    testsupport::ExpectGoldenTranscript("inner-html", ctx, host.globalAsObject("transcript"));
}

TEST_F(WebKitContextTest, APageBuildsUnderTheDocumentAndHearsTheLoadSequenceInOrder) {
    host.beginLogCapture();
    host.loadPageFixture("page.xhtml");
    host.evaluateFixture("page-load.js");
    context->runOnLoad();
    // A second page builds under the same head and body.
    context->evaluateXHTMLDocument("<html><head><title>Again</title></head><body><span id='again'/></body></html>");
    host.evaluate("console.log('second page: head ' + tags(document.head) + '; body ' + tags(document.body))");
    // The capture spans both pages, so one transcript holds the load sequence and the second
    // page's line in the order they were logged.
    testsupport::ExpectGoldenTranscript("page-load",
                                        testsupport::ScriptTestHost::consoleTranscript(host.endLogCapture()));
}

TEST_F(WebKitContextTest, InitialisingTwiceThrowsAndTheContextWorksOn) {
    try {
        context->initGlobalContext();
        FAIL() << "a second initialisation was accepted";
    } catch (const com::tessarine::core::IllegalStateException& refusal) {
        EXPECT_TRUE(testsupport::IsDecorated(refusal.what(), "IllegalStateException",
                                             "Trying to initialize and already initialized JS Context",
                                             "initGlobalContext"));
    }
    // The refused call must leave the running context as it was: the same reference, and a
    // document that still takes new children.
    EXPECT_EQ(ctx, context->getGlobalContext());
    EXPECT_EQ("div true", host.text(host.evaluate("var d = document.createElement('div'); document.body.appendChild(d);"
                                                  "d.tagName + ' ' + (d.parentNode === document.body)")));

    context->endGlobalContext();
    EXPECT_FALSE(context->isInitialized());
    EXPECT_EQ(nullptr, context->getGlobalContext());
    EXPECT_FALSE(context->getWindowNode());
    try {
        context->endGlobalContext();
        FAIL() << "ending an ended context was accepted";
    } catch (const com::tessarine::core::IllegalStateException& refusal) {
        EXPECT_TRUE(testsupport::IsDecorated(refusal.what(), "IllegalStateException",
                                             "Trying to end a not initialized JS Context", "endGlobalContext"));
    }
}

// A native holder of engine values that is told when the context ends; it may remove another holder meanwhile.
struct Holder : com::tessarine::service::js::ContextDestroyListener {
    Holder* other = nullptr;
    int told = 0;
    void contextDestroyed(WebKitContext* ending) override {
        ++told;
        // Holders must be told while the global context still exists, since engine values can't be
        // released without it.
        EXPECT_NE(nullptr, ending->getGlobalContext()) << "told after the context went";
        if (other != nullptr) {
            // Changes the set of listeners while the context is still telling them, which the
            // context has to bear.
            ending->removeContextDestroyListener(other);
        }
    }
};

TEST_F(WebKitContextTest, AResetLeavesNoGameStateAndRegistersEverythingAgain) {
    host.evaluate(
        "var game = { level: 3 }; window.score = 10; document.body.appendChild(document.createElement('div'));");
    const auto oldTimeline = context->getVirtualTimeline();
    ASSERT_TRUE(oldTimeline);
    // Registered below as a timed callback and as the animation frame callback, so the tick of the
    // old timeline after the reset would expose either one that was left in place.
    const JSObjectRef step = JSValueToObject(ctx, host.evaluate("(function () { game.level = 4; })"), nullptr);
    oldTimeline->addCallback(ctx, step, 0, true);
    host.evaluate("window.__requestAnimationFrame = function () { game.level = 5; };");
    oldTimeline->setAnimationFrameCallback(ctx, step);
    const SPWebKitNode oldBody = context->getBody();
    // Two holders that remove each other: whichever is told first keeps the other from being told.
    Holder first, second;
    first.other = &second;
    second.other = &first;
    context->addContextDestroyListener(&first);
    context->addContextDestroyListener(&second);
    const int stops = host.audioStops(), starts = host.audioStarts();
    context->setBaseLocation(com::tessarine::core::io::FileSystem::APP_STORAGE, "http://server/games/x/index.html");
    context->setDecipherKey("key");

    context->resetGlobalContext();

    // The page's base and key belong to the game being loaded, not to the context.
    EXPECT_EQ(1, context->getBaseLocationType());
    EXPECT_EQ("key", context->getDecipherKey());
    EXPECT_FALSE(context->getSceneRenderer()) << "without a GL context there is nothing to draw on";
    context->setDecipherKey("");
    context->setBaseLocation(com::tessarine::core::io::FileSystem::APP_STORAGE, "");

    // If first is told, it removes second, which stays at 0, and the other way round likewise. The
    // sum is 1 without fixing the order.
    EXPECT_EQ(1, first.told + second.told);
    EXPECT_TRUE(oldBody->isEnded());
    EXPECT_EQ(stops + 1, host.audioStops());
    EXPECT_EQ(starts + 1, host.audioStarts());
    oldTimeline->tick(); // cleared: nothing of the old context runs
    ASSERT_NE(oldTimeline, context->getVirtualTimeline());
    // ctx still names the context that was ended, so the checks from here on go through context.
    const JSContextRef fresh = context->getGlobalContext();
    EXPECT_NE(nullptr, fresh);
    EXPECT_FLOAT_EQ(1.0f, context->getViewportScale());
    // typeof gives "undefined" for an undeclared name, where reading it would throw. The text
    // shows that game and score are gone, the body is empty, and the new document has its head and
    // body.
    EXPECT_EQ("undefined undefined 0 head,body",
              context->evaluateJavaScriptAndGetResult(
                  "typeof game + ' ' + typeof score + ' ' + document.body.childNodes.length + ' ' + "
                  "[document.firstChild.tagName, document.lastChild.tagName]",
                  "", "", nullptr));
    EXPECT_EQ("div true function",
              context->evaluateJavaScriptAndGetResult("var d = document.createElement('div'); d.tagName + ' ' + "
                                                      "(d instanceof HTMLDivElement) + ' ' + typeof console.log",
                                                      "", "", nullptr));
}

TEST_F(WebKitContextTest, TenResetsInOneProcessAreClean) {
    for (int round = 0; round < 10; ++round) {
        host.beginLogCapture();
        // The count lives on window. If a reset kept it, the second round would read 2 where every
        // round expects 1.
        context->evaluateXHTMLDocument("<html><body onload='window.loaded = (window.loaded || 0) + 1'>"
                                       "<div id='a'>text<span/></div></body></html>");
        // Fills the page with what a reset has to clear away: 50 nodes, half "p" and half "div",
        // with listeners, which the script still holds after their parent has left the body, and a
        // load listener that rebuilds the body.
        context->evaluateJavaScript(
            "var kept = []; for (var i = 0; i < 50; ++i) { var n = document.createElement(i % 2 ? 'div' : 'p');"
            " n.addEventListener('click', function () {}); n.ontouchstart = function () {}; kept.push(n);"
            " document.getElementById('a').appendChild(n); }"
            "window.addEventListener('load', function () { document.body.innerHTML = '<div><span/></div>'; });"
            "document.body.removeChild(document.getElementById('a')); var orphan = kept[0];",
            "round", "round.js", nullptr);
        context->getVirtualTimeline()->addCallback(
            ctx, JSValueToObject(context->getGlobalContext(), host.evaluate("(function () {})"), nullptr), 5, true);
        context->runOnLoad();
        host.endLogCapture();
        EXPECT_EQ("1", context->evaluateJavaScriptAndGetResult("loaded", "", "", nullptr)) << round;
        context->resetGlobalContext();
        // The next round passes ctx to addCallback, so it has to follow the reset; the old
        // reference belongs to an ended context.
        ctx = context->getGlobalContext();
    }
    EXPECT_EQ("undefined 0", context->evaluateJavaScriptAndGetResult(
                                 "typeof loaded + ' ' + document.body.childNodes.length", "", "", nullptr));
}

TEST_F(WebKitContextTest, PausingHoldsTheTimelineEvenWithoutAFrameLoop) {
    host.evaluate("var ran = 0;");
    context->getVirtualTimeline()->addCallback(
        ctx, JSValueToObject(ctx, host.evaluate("(function () { ++ran; })"), nullptr), 0, false);
    context->pause(); // the test application has no GL context to stop
    // The callback was added with a delay of 0, so this tick would run it if the pause didn't hold
    // the timeline. The tick after resume shows that it was kept, not dropped.
    context->getVirtualTimeline()->tick();
    EXPECT_EQ("0", host.text(host.evaluate("ran")));
    context->resume();
    context->getVirtualTimeline()->tick();
    EXPECT_EQ("1", host.text(host.evaluate("ran")));
}

TEST_F(WebKitContextTest, MalformedPagesAreLoggedAndBuildWhatParsed) {
    host.beginLogCapture();
    context->evaluateXHTMLDocument("<html><body><div id='kept'>unclosed & stray</body></html>");
    // Neither this page nor the empty one may add to the body or clear what the first page built,
    // so the count stays 1.
    context->evaluateXHTMLDocument("<page><div id='lost'/></page>");
    context->evaluateXHTMLDocument("");
    const std::string log = host.endLogCapture();
    EXPECT_NE(std::string::npos, log.find("Error parsing xhtml document: ")) << log;
    // The unclosed div parsed before the error and was built; a page without an html element builds nothing.
    EXPECT_EQ("1 kept null",
              host.text(host.evaluate("document.body.childNodes.length + ' ' + document.body.firstChild.id"
                                      " + ' ' + (document.getElementById('lost') && 'built')")));
}

// A device of the screen scale the test chooses.
class ScaledSystemInfo : public testsupport::FakeSystemInfo {
public:
    explicit ScaledSystemInfo(float32 scale) : scale(scale) {}
    float32 getScreenScale() override { return scale; }
    // Fixed for the object's life; the test changes the scale by giving the application a new
    // object and calling updateScreenScale.
    const float32 scale;
};

TEST_F(WebKitContextTest, TheViewportMetaSetsTheViewportScale) {
    testsupport::TestApplication* application = &host.application();
    application->width = 640;
    application->systemInfo = std::make_shared<ScaledSystemInfo>(2.0f);
    context->updateScreenScale();
    // With a width of 640 and a screen scale of 2, "480" gives 640 / 480, about 1.33, and "2000"
    // gives 0.32, which minimum-scale 1 doesn't raise. For "320px", 640 / 320 is 2, yet with
    // maximum-scale 2 the expected scale is 4. No pairs, a width that is no number, or
    // initial-scale alone give 1.
    const struct {
        std::unordered_map<std::string, std::string> pairs;
        float32 scale;
    } cases[] = {
        {{}, 1.0f},
        {{{"width", "device-width"}}, 2.0f},
        {{{"width", "480"}}, 640.0f / 480.0f},
        {{{"width", "320px"}, {"maximum-scale", "2"}}, 4.0f},
        {{{"width", "none"}}, 1.0f},
        {{{"initial-scale", "0.5"}}, 1.0f},
        {{{"width", "device-width"}, {"minimum-scale", "4"}}, 2.0f},
        {{{"width", "2000"}, {"minimum-scale", "1"}}, 640.0f / 2000.0f},
        {{{"user-scalable", "no"}}, 1.0f},
    };
    for (const auto& test : cases) {
        context->applyViewportMeta(test.pairs);
        EXPECT_FLOAT_EQ(test.scale, context->getViewportScale()) << test.pairs.size();
    }
    // Without a width there is nothing to scale against: the scale stays.
    context->applyViewportMeta({{"width", "device-width"}});
    // The scale is 2 from the call before. No pairs gave 1 in the table, so a scale that is still
    // 2 shows that this call changed nothing.
    application->width = 0;
    context->applyViewportMeta({});
    EXPECT_FLOAT_EQ(2.0f, context->getViewportScale());

    // What the next test sees.
    application->width = 640;
    application->systemInfo = std::make_shared<ScaledSystemInfo>(1.0f);
    context->updateScreenScale();
    context->applyViewportMeta({});
}

TEST_F(WebKitContextTest, EvaluationReportsScriptExceptionsAndTellsTheWindow) {
    // The listener gets the error, the file and the line as separate arguments and joins them, so
    // one comparison covers all three.
    context->evaluateJavaScript("var heard = []; window.addEventListener('error', function (e, file, line) {"
                                " heard.push([String(e), file, line].join(' | ')); });",
                                "setup", "", nullptr);
    host.beginLogCapture();
    com::tessarine::core::SPError error;
    context->evaluateJavaScript("\n\nthrow new Error('broken');", "page script", "game.js", &error);
    ASSERT_TRUE(error);
    EXPECT_EQ(0, error->getCode());
    EXPECT_EQ("Error: broken | game.js | 3",
              context->evaluateJavaScriptAndGetResult("heard.join(';')", "read", "ignored.js", nullptr));
    EXPECT_EQ("42", context->evaluateJavaScriptAndGetResult("6 * 7", "answer", "", nullptr));
    com::tessarine::core::SPError second;
    // A failing script gives an empty text, which a script could also return, so it is the error
    // that tells the two apart.
    EXPECT_EQ("", context->evaluateJavaScriptAndGetResult("null.x", "failing", "", &second));
    EXPECT_TRUE(second);
    const std::string log = host.endLogCapture();
    EXPECT_NE(std::string::npos, log.find("Line: 3 File: 'game.js' Tag: 'page script'): Error: broken")) << log;
}

} // namespace
