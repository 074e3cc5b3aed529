#ifndef TESTS_SUPPORT_WEBGLTESTPAGE_H
#define TESTS_SUPPORT_WEBGLTESTPAGE_H

#include <gtest/gtest.h>

#include <string>

#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/service/js/core/JSWebGLRenderingContext.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "support/GLCallCounter.h"
#include "support/PageTestHost.h"
#include "support/StorageRoots.h"

namespace testsupport {

/*!
 A test on a page (PageTestHost, 320 × 480, with its own storage roots)
 whose script has a WebGL context on the screen as the global "gl", and
 attempt(f), which answers f's result as text, or "threw <value>". The GL
 call log is stopped after each test.
*/
class WebGLTestPage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(page.ready());
        ASSERT_NE(nullptr, makeContext(page.renderer().getGraphicsContext()));
        ASSERT_NE(nullptr, page.script().evaluate(
                               "function attempt(f) { try { var r = f(); return r === undefined ? 'undefined' : "
                               "String(r); } catch (e) { return 'threw ' + e; } }"));
    }

    void TearDown() override { logGLCalls(false); }

    JSContextRef ctx() const { return page.context(); }

    /*! A context object drawing into graphics, set as the global "gl". */
    JSObjectRef makeContext(const com::tessarine::core::graphics::SPGraphicsContext& graphics) {
        const JSObjectRef gl =
            com::tessarine::service::js::core::JSWebGLRenderingContext::JSClass()->makeObject(ctx(), graphics);
        if (gl != nullptr) {
            com::tessarine::service::js::utils::JSUtilities::setPropertyAsObject(ctx(), page.script().globalObject(),
                                                                                 "gl", gl, false);
        }
        return gl;
    }

    /*! The body script run as a function through attempt. */
    std::string run(const std::string& body) { return text("attempt(function() { " + body + " })"); }

    /*! The value of script as text; "(script failed)" after an exception. */
    std::string text(const std::string& script) {
        const JSValueRef value = page.script().evaluate(script);
        return value != nullptr ? page.script().text(value) : "(script failed)";
    }

    StorageRoots roots;
    PageTestHost page;
};

} // namespace testsupport

#endif
