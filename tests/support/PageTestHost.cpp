/*
 * Joins a headless GL application to a script host, so that a test can drive a page and read back
 * what it drew. The constructor prepares the application, starts the script host on it, then
 * initialises the scene renderer if GL is ready. Page, renderer and node access goes through the
 * one WebKitContext instance, which this object shares with the script host.
 */
#include "support/PageTestHost.h"

#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/core/JSNode.h"
#include "support/FakeSystemInfo.h"

namespace testsupport {

using com::tessarine::service::js::SPWebKitNode;
using com::tessarine::service::js::WebKitContext;
using com::tessarine::service::js::core::JSNode;

PageTestHost::PageTestHost(bool openGLES2, uint32 width, uint32 height)
    : gl(openGLES2, width, height), width(width), height(height) {
    // Size and system information are in place before the script host starts the global context on
    // this application.
    gl->width = width;
    gl->height = height;
    gl->systemInfo = std::make_shared<FakeSystemInfo>();
    // The global context makes its renderer on the application's GL context, as in the program.
    host.reset(new ScriptTestHost());
    WebKitContext* page = WebKitContext::getInstance();
    if (gl.ready()) {
        page->getSceneRenderer()->init(static_cast<int32>(width), static_cast<int32>(height));
    }
}

PageTestHost::~PageTestHost() {
    // Ends the global context and releases its renderer while gl still exists.
    host.reset();
}

bool PageTestHost::ready() const {
    return gl.ready();
}

ScriptTestHost& PageTestHost::script() {
    return *host;
}

JSContextRef PageTestHost::context() const {
    return host->context();
}

GraphicsTestApplication& PageTestHost::application() {
    return *gl;
}

com::tessarine::service::js::WebKitSceneRenderer& PageTestHost::renderer() const {
    return *WebKitContext::getInstance()->getSceneRenderer();
}

com::tessarine::service::js::WebKitVirtualTimeline& PageTestHost::virtualTimeline() const {
    return *WebKitContext::getInstance()->getVirtualTimeline();
}

std::vector<uint8> PageTestHost::screenPixels() const {
    const auto data = renderer().getGraphicsContext()->getImageData(0, 0, width, height, false, nullptr);
    // Copied out, so the bytes outlive data: a 320 × 480 image gives 320 × 480 × 4 = 614400 bytes.
    return std::vector<uint8>(data->pixels, data->pixels + static_cast<std::size_t>(data->width) * data->height * 4);
}

SPWebKitNode PageTestHost::nodeOf(JSValueRef value) const {
    return JSNode::getNativeNode(host->context(), value);
}

SPWebKitNode PageTestHost::body() const {
    return WebKitContext::getInstance()->getBody();
}

SPWebKitNode PageTestHost::window() const {
    return WebKitContext::getInstance()->getWindowNode();
}

} // namespace testsupport
