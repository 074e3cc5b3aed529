#ifndef TESTS_SUPPORT_PAGETESTHOST_H
#define TESTS_SUPPORT_PAGETESTHOST_H

#include <JavaScriptCore/JavaScript.h>

#include <memory>
#include <vector>

#include "com/tessarine/core/Types.h"
#include "com/tessarine/service/js/WebKitNode.h"
#include "com/tessarine/service/js/WebKitSceneRenderer.h"
#include "com/tessarine/service/js/WebKitVirtualTimeline.h"
#include "support/HeadlessGLApplication.h"
#include "support/ScriptTestHost.h"

namespace testsupport {

/*!
 The real global context (ScriptTestHost) on the headless GL fixture: the
 window, its document and the document's body as the page makes them, and
 the context's scene renderer on the body, initialised at width × height.
 The application is width × height pixels with a screen scale of 1. Check
 ready() first: without a GL renderer there is nothing to test.

 One host at a time, on the main thread; it ends the global context when
 destroyed.
*/
class PageTestHost {
public:
    explicit PageTestHost(bool openGLES2 = true, uint32 width = 320, uint32 height = 480);
    ~PageTestHost();

    PageTestHost(const PageTestHost&) = delete;
    PageTestHost& operator=(const PageTestHost&) = delete;

    bool ready() const;

    ScriptTestHost& script();
    JSContextRef context() const;

    /*! The application under the page, to change its screen scale or size. */
    GraphicsTestApplication& application();

    com::tessarine::service::js::WebKitSceneRenderer& renderer() const;

    /*! The timeline the renderer ticks. */
    com::tessarine::service::js::WebKitVirtualTimeline& virtualTimeline() const;

    /*! The screen's pixels, 4 bytes each, the top row first. */
    std::vector<uint8> screenPixels() const;

    /*! The node behind a script value; empty for anything else. */
    com::tessarine::service::js::SPWebKitNode nodeOf(JSValueRef value) const;

    com::tessarine::service::js::SPWebKitNode body() const;
    com::tessarine::service::js::SPWebKitNode window() const;

private:
    HeadlessGLApplication gl;
    const uint32 width;
    const uint32 height;
    std::unique_ptr<ScriptTestHost> host;
};

} // namespace testsupport

#endif
