/*
 * Sets attributes on JavaScriptServiceJSCore by name and checks which values it takes, ignores or
 * refuses. Refusals arrive as exceptions, which a helper turns into text so that each outcome is
 * one comparison. The second test links two services in both directions, then links one to itself,
 * and must undo the links before it ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/service/js/JavaScriptServiceJSCore.h"
#include "support/ExceptionAssertions.h"

namespace {

using com::tessarine::core::IllegalArgumentException;
using com::tessarine::core::Int32;
using com::tessarine::core::SPObject;
using com::tessarine::core::String;
using com::tessarine::service::js::JavaScriptServiceJSCore;

// The text of what set throws; "" when it throws nothing.
std::string refusal(JavaScriptServiceJSCore& service, const std::string& name, const SPObject& value) {
    // Only IllegalArgumentException counts as a refusal; an exception of another type leaves the
    // helper and fails the test.
    try {
        service.set(name, value);
    } catch (const IllegalArgumentException& e) {
        return e.what();
    }
    return "";
}

TEST(JavaScriptServiceJSCoreAttributesTest, AttributesAreTakenIgnoredOrRefusedByTheirKind) {
    const auto service = std::make_shared<JavaScriptServiceJSCore>();
    const SPObject text = String::New("text");
    EXPECT_TRUE(testsupport::IsDecorated(refusal(*service, "colour", text), "IllegalArgumentException",
                                         "The given 'colour' attributeName is unknown.", "set"));
    // The name is known here but the value is a String, so the refusal concerns the type and its
    // text differs from that for an unknown name.
    EXPECT_TRUE(testsupport::IsDecorated(refusal(*service, "bridgeJavaScriptService", text),
                                         "IllegalArgumentException",
                                         "The given 'bridgeJavaScriptService' attributeName does not inherit from "
                                         "JavaScriptService.",
                                         "set"));
    EXPECT_NE("", refusal(*service, "debugService", text));
    EXPECT_EQ("", refusal(*service, "debugService", SPObject())) << "null clears it";
    EXPECT_EQ("", refusal(*service, "debugType", text)) << "ignored";
    EXPECT_EQ("", refusal(*service, "extension", SPObject())) << "logged and dropped";
    EXPECT_EQ("", refusal(*service, "webglScreenCanvasMode", Int32::New(2)));
    // Reading the value back shows that the 2 was stored, since an ignored attribute such as
    // debugType also gives an empty refusal.
    EXPECT_EQ("2", service->get("webglScreenCanvasMode")->toString());
    EXPECT_EQ("", refusal(*service, "webglScreenCanvasMode", Int32::New(0)));
}

TEST(JavaScriptServiceJSCoreAttributesTest, EngineServicesBridgedToEachOtherOrThemselvesTellEachOtherOnce) {
    // Each tells its bridge of itself; without an end to it two engine services would tell each other forever.
    const auto first = std::make_shared<JavaScriptServiceJSCore>();
    const auto second = std::make_shared<JavaScriptServiceJSCore>();
    EXPECT_EQ("", refusal(*first, "bridgeJavaScriptService", second));
    EXPECT_EQ("", refusal(*second, "bridgeJavaScriptService", first));
    // This replaces the link to second, while second still points to first.
    EXPECT_EQ("", refusal(*first, "bridgeJavaScriptService", first));
    // A refused bridge is stored as none: that parts the two, which would otherwise keep each other alive.
    EXPECT_NE("", refusal(*first, "bridgeJavaScriptService", SPObject()));
    // Both sides are cleared because each service holds its own bridge.
    EXPECT_NE("", refusal(*second, "bridgeJavaScriptService", SPObject()));
}

} // namespace
