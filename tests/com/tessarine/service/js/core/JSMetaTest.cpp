/*
 * Checks how viewport meta elements set the scale held by the WebKitContext singleton, and how
 * their content text is split into pairs. The scale tests build elements by script or from an
 * XHTML document and read the result back from the singleton, while the parser test calls
 * JSMetaNode directly and needs neither application nor host. With an application 640 wide, the
 * expected scale for a plain width is 640 divided by that width.
 */
#include "com/tessarine/service/js/core/JSMeta.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/core/JSMetaNode.h"
#include "support/FakeSystemInfo.h"
#include "support/ScriptTestHost.h"
#include "support/TestApplication.h"

using com::tessarine::service::js::WebKitContext;
using com::tessarine::service::js::core::JSMetaNode;

namespace {

// A scale of 2 makes device-width 320 for the 640-pixel application, which is why device-width is
// expected to give 640 / 320 = 2.
class RetinaSystemInfo : public testsupport::FakeSystemInfo {
public:
    float32 getScreenScale() override { return 2; }
};

// A 640-pixel-wide application on a screen of scale 2, with the script host in it.
class JSMetaTest : public ::testing::Test {
protected:
    // The size and system information are set before the host exists, so the script context starts
    // with them in place.
    JSMetaTest() {
        (*application)->width = 640;
        (*application)->height = 960;
        (*application)->systemInfo = std::make_shared<RetinaSystemInfo>();
        host.reset(new testsupport::ScriptTestHost());
    }
    ~JSMetaTest() override { host.reset(); }

    float32 viewportScale() const { return WebKitContext::getInstance()->getViewportScale(); }

    // Declared before host, so it is built first and destroyed last.
    std::unique_ptr<testsupport::PublishedApplication> application{new testsupport::PublishedApplication()};
    std::unique_ptr<testsupport::ScriptTestHost> host;
};

// meta(name, content): a meta element of the name and content added to the head.
const char* const addMeta =
    "function meta(name, content) { var m = document.createElement('META'); m.name = name; m.content = content; "
    "document.head.appendChild(m); return m; }\n";

TEST_F(JSMetaTest, AViewportElementSetsTheScaleFromItsPairsAndTheLastOneDecides) {
    // An initial-scale multiplies the screen scale: 1 gives 2, and of two in one content the later
    // one, 2, gives 4. Names are case-sensitive, so 'Viewport' leaves the scale at 1. A later
    // element without usable pairs still replaces an earlier one, which takes 4 back to 1. The
    // last case is never appended to the document and gets its name after its content, yet counts.
    const struct {
        const char* script;
        float32 scale;
    } cases[] = {
        {"meta('viewport', 'width=device-width, initial-scale=1.0')", 2},
        {"meta('viewport', 'width=device-width;initial-scale=1')", 2},
        {"meta('viewport', 'width = 160 ; user-scalable = no')", 4},
        {"meta('viewport', 'initial-scale=1, initial-scale=2')", 4},
        {"meta('viewport', 'width=320, minimum-scale=0.5')", 1},
        {"meta('viewport', 'width=320, maximum-scale=0.5')", 2},
        {"meta('Viewport', 'width=160')", 1},
        {"meta('description', 'width=160')", 1},
        {"meta('viewport', '')", 1},
        {"meta('viewport', 'width=160'); meta('viewport', '=,;;==')", 1},
        {"meta('viewport', 'width=160'); meta('viewport', 'width=320')", 2},
        {"meta('viewport', 'width=160').content = 'width=640'", 1},
        {"meta('viewport', 'width=160').setAttribute('content', 'width=320')", 2},
        {"var m = document.createElement('meta'); m.content = 'width=160'; m.name = 'viewport'", 4},
    };
    for (const auto& test : cases) {
        // The scale and the elements of the previous case must not carry over, since several cases
        // expect the untouched 1. Functions of the old global object are gone too, so the helper
        // is sent again with each script.
        WebKitContext::getInstance()->resetGlobalContext();
        host->evaluate(std::string(addMeta) + test.script);
        EXPECT_FLOAT_EQ(test.scale, viewportScale()) << test.script;
    }
}

TEST_F(JSMetaTest, APageMetaElementAppliesWhileItsAttributesAreSet) {
    WebKitContext::getInstance()->evaluateXHTMLDocument(
        "<html><head><meta name=\"viewport\" content=\"width=device-width\"/></head><body></body></html>");
    EXPECT_FLOAT_EQ(2, viewportScale());
    EXPECT_EQ("meta viewport width=device-width",
              host->text(host->evaluate("var m = document.head.childNodes[0]; "
                                        "[m.tagName, m.name, m.content].join(' ')")));
    // The variable m is still the global set by the evaluation above; 640 / 160 gives 4.
    host->evaluate("m.content = 'width=160';");
    EXPECT_FLOAT_EQ(4, viewportScale());
    // The addMeta helper is not evaluated in this test, so a global of this name could come only
    // from the page or the bindings.
    EXPECT_EQ("undefined", host->text(host->evaluate("typeof meta")));
}

TEST(JSMetaNodeTest, TheContentSplitsIntoPairsAndSkipsWhatFormsNone) {
    const struct {
        const char* content;
        // Values stay texts with the spaces around them trimmed, a repeated key keeps its last
        // value, and pieces without "=" or without a key are dropped. The map has no order, so the
        // comparison ignores the order of the pairs.
        std::unordered_map<std::string, std::string> pairs;
    } cases[] = {
        {"width=device-width, initial-scale=1.0, maximum-scale=1.0, user-scalable=no",
         {{"width", "device-width"}, {"initial-scale", "1.0"}, {"maximum-scale", "1.0"}, {"user-scalable", "no"}}},
        {"width = 640 ; initial-scale = 0.5", {{"width", "640"}, {"initial-scale", "0.5"}}},
        {"initial-scale=1, initial-scale=2", {{"initial-scale", "2"}}},
        {"stray words, width=1 ,, ;; height", {{"width", "1"}}},
        {"=,;;==", {}},
        {"", {}},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(test.pairs, JSMetaNode::parseViewportContent(test.content)) << test.content;
    }
}

} // namespace
