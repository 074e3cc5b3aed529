#include "support/PageTestHost.h"

#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/core/JSBody.h"
#include "com/tessarine/service/js/core/JSDiv.h"
#include "com/tessarine/service/js/core/JSEvent.h"
#include "com/tessarine/service/js/core/JSNode.h"
#include "com/tessarine/service/js/core/JSSpan.h"
#include "com/tessarine/service/js/core/JSStyle.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "support/FakeSystemInfo.h"

namespace testsupport {

using com::tessarine::service::js::SPWebKitNode;
using com::tessarine::service::js::WebKitContext;
using com::tessarine::service::js::WebKitNode;
using com::tessarine::service::js::core::JSAbstractObject;
using com::tessarine::service::js::core::JSBody;
using com::tessarine::service::js::core::JSDiv;
using com::tessarine::service::js::core::JSEvent;
using com::tessarine::service::js::core::JSNode;
using com::tessarine::service::js::core::JSSpan;
using com::tessarine::service::js::core::JSStyle;
using com::tessarine::service::js::utils::JSUtilities;

namespace {

JSValueRef createElement(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t count, const JSValueRef arguments[],
                         JSValueRef*) {
    if (count == 0) {
        return JSValueMakeNull(ctx);
    }
    const JSObjectRef element =
        WebKitContext::getInstance()->createElement(ctx, JSUtilities::valueToString(ctx, arguments[0]));
    return element != nullptr ? static_cast<JSValueRef>(element) : JSValueMakeNull(ctx);
}

JSClassRef makeWindowClass() {
    JSClassDefinition definition = kJSClassDefinitionEmpty;
    definition.className = "TestWindow";
    return JSClassCreate(&definition);
}

// The classes a page registers, in registration order.
std::vector<JSAbstractObject*> pageClasses() {
    return {JSNode::JSClass(), JSEvent::JSClass(), JSBody::JSClass(), JSStyle::JSClass(), JSDiv::JSClass(),
            JSSpan::JSClass()};
}

} // namespace

PageTestHost::PageTestHost(bool openGLES2, uint32 width, uint32 height)
    : gl(openGLES2, width, height), width(width), height(height), windowClass(makeWindowClass()) {
    gl->width = width;
    gl->height = height;
    gl->systemInfo = std::make_shared<FakeSystemInfo>();
    host.reset(new ScriptTestHost(windowClass));
    WebKitContext* page = WebKitContext::getInstance();
    page->updateScreenScale();
    page->applyViewportMeta({});
    const JSContextRef ctx = host->context();
    for (JSAbstractObject* binding : pageClasses()) {
        page->registerBindingClass(ctx, binding);
    }

    windowNode = std::make_shared<WebKitNode>("window");
    JSObjectSetPrivate(host->globalObject(), new SPWebKitNode(windowNode));
    windowNode->setJSObject(host->globalObject());
    documentNode = JSNode::getNativeNode(ctx, JSNode::JSClass()->makeObjectForTag(ctx, "document"));
    bodyNode = std::make_shared<WebKitNode>("body");
    const JSObjectRef bodyWrapper = JSBody::JSClass()->makeObjectWithPrivate(ctx, new SPWebKitNode(bodyNode));
    bodyNode->setLayoutEnabled(true);
    bodyNode->setClearsWithBackground(true);
    windowNode->appendChild(documentNode);
    documentNode->appendChild(bodyNode);
    JSUtilities::setPropertyAsObject(ctx, host->globalObject(), "body", bodyWrapper, false);
    JSUtilities::setPropertyAsObject(ctx, host->globalObject(), "createElement",
                                     JSObjectMakeFunctionWithCallback(ctx, nullptr, createElement), false);

    if (!gl.ready()) {
        return;
    }
    timeline = std::make_shared<com::tessarine::service::js::WebKitVirtualTimeline>(ctx);
    page->createSceneRenderer(timeline, bodyNode);
    page->getSceneRenderer()->init(static_cast<int32>(width), static_cast<int32>(height));
}

PageTestHost::~PageTestHost() {
    WebKitContext* page = WebKitContext::getInstance();
    page->releaseSceneRenderer();
    timeline.reset();
    windowNode->end();
    documentNode->end();
    bodyNode->end();
    auto* held = static_cast<SPWebKitNode*>(JSObjectGetPrivate(host->globalObject()));
    JSObjectSetPrivate(host->globalObject(), nullptr);
    delete held;
    host.reset();
    const std::vector<JSAbstractObject*> classes = pageClasses();
    for (auto binding = classes.rbegin(); binding != classes.rend(); ++binding) {
        (*binding)->releaseClass();
        (*binding)->destroySharedInstance();
    }
    JSClassRelease(windowClass);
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
    return *timeline;
}

std::vector<uint8> PageTestHost::screenPixels() const {
    const auto data = renderer().getGraphicsContext()->getImageData(0, 0, width, height, false, nullptr);
    return std::vector<uint8>(data->pixels, data->pixels + static_cast<std::size_t>(data->width) * data->height * 4);
}

SPWebKitNode PageTestHost::nodeOf(JSValueRef value) const {
    return JSNode::getNativeNode(host->context(), value);
}

const SPWebKitNode& PageTestHost::body() const {
    return bodyNode;
}

const SPWebKitNode& PageTestHost::window() const {
    return windowNode;
}

} // namespace testsupport
