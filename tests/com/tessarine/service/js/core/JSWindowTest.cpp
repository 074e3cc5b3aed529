#include "com/tessarine/service/js/core/JSWindow.h"

#include <gtest/gtest.h>

#include <string>

#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "support/GoldenTranscripts.h"
#include "support/ScriptTestHost.h"

using com::tessarine::service::js::SPWebKitNode;
using com::tessarine::service::js::WebKitContext;
using com::tessarine::service::js::core::JSWindow;
using com::tessarine::service::js::utils::JSUtilities;

namespace {

// dispatchOnWindow(type): the window node dispatches a default event of the type, as native code does.
JSValueRef dispatchOnWindow(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t count, const JSValueRef arguments[],
                            JSValueRef*) {
    const SPWebKitNode window = WebKitContext::getInstance()->getWindowNode();
    if (window && count > 0) {
        window->dispatchEvent(JSUtilities::valueToString(ctx, arguments[0]));
    }
    return JSValueMakeUndefined(ctx);
}

TEST(JSWindowTest, TheGlobalObjectIsTheWindowWithItsListenersAndTheIllegalConstructors) {
    testsupport::ScriptTestHost host;
    JSUtilities::setPropertyAsObject(host.context(), host.globalObject(), "dispatchOnWindow",
                                     JSObjectMakeFunctionWithCallback(host.context(), nullptr, dispatchOnWindow),
                                     false);
    host.beginLogCapture();
    host.evaluateFixture("window.js");
    testsupport::ExpectGoldenTranscript("window", testsupport::ScriptTestHost::consoleTranscript(host.endLogCapture()));
}

TEST(JSWindowTest, OnlyTheGlobalObjectYieldsTheWindowNode) {
    testsupport::ScriptTestHost host;
    const JSContextRef ctx = host.context();
    const SPWebKitNode window = JSWindow::getWindowNode(ctx, host.globalObject());
    ASSERT_TRUE(window);
    EXPECT_EQ("window", window->getTagName());
    EXPECT_EQ(window, WebKitContext::getInstance()->getWindowNode());
    EXPECT_EQ(host.globalObject(), window->getJSObject());
    EXPECT_TRUE(window->isEventSupported("orientationchange"));
    EXPECT_TRUE(window->isEventSupported("touchstart"));
    EXPECT_FALSE(window->isEventSupported("online"));
    EXPECT_FALSE(JSWindow::getWindowNode(ctx, host.globalAsObject("document")));
    EXPECT_FALSE(JSWindow::getWindowNode(ctx, JSObjectMake(ctx, nullptr, nullptr)));
    EXPECT_FALSE(JSWindow::getWindowNode(ctx, nullptr));
    // Called on another object, the window's functions find no window and do nothing.
    EXPECT_EQ("undefined",
              host.text(host.evaluate("addEventListener.call(document.createEvent('Event'), 'load', function () {})")));
}

} // namespace
