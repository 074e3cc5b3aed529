#include "com/tessarine/service/js/WebKitContext.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/SystemInfo.h"
#include "com/tessarine/core/util/GLContext.h"
#include "com/tessarine/service/js/BindingClassTable.h"
#include "com/tessarine/service/js/ContextDestroyListener.h"
#include "com/tessarine/service/js/WebKitTextNode.h"
#include "com/tessarine/service/js/WebKitVirtualTimeline.h"
#include "com/tessarine/service/js/core/DocumentNode.h"
#include "com/tessarine/service/js/core/JSAbstractObject.h"
#include "com/tessarine/service/js/core/JSDocument.h"
#include "com/tessarine/service/js/core/JSNode.h"
#include "com/tessarine/service/js/core/JSWindow.h"
#include "com/tessarine/service/js/engine/TypedArrays.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "com/tessarine/service/js/utils/ScopedJSString.h"
#include "vantro/audio/AudioSystem.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

namespace {

// Tags whose elements are plain nodes, exactly as written.
const char* const inertTagNames[] = {"a",      "abbr",  "br",     "DocumentFragment", "form", "input",
                                     "iframe", "meta",  "nav",    "select",           "title", "option",
                                     "p",      "link",  "table",  "tbody"};

// A viewport value's leading number; 0 when it has none.
float64 leadingNumber(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

// Drops the game's references from the window: each own property is deleted or, when it cannot be, set to null.
const char* const windowCleanupScript =
    "(function(){ var props = Object.getOwnPropertyNames(window); for (var i = 0; i< props.length; ++i) if "
    "(!delete window[props[i]])window[props[i]] = null; })();";

} // namespace

WebKitContext::WebKitContext()
    : initialized(false), globalContext(nullptr), contextGroup(nullptr), generation(0), viewportScale(1.0f),
      screenScale(1.0f), inertTags(std::begin(inertTagNames), std::end(inertTagNames)) {
}

WebKitContext::~WebKitContext() = default;

WebKitContext* WebKitContext::getInstance() {
    // Never destroyed: holders released during the program's exit may still ask for it.
    static WebKitContext* const instance = new WebKitContext();
    return instance;
}

JSGlobalContextRef WebKitContext::getGlobalContext() const {
    return globalContext;
}

JSObjectRef WebKitContext::getGlobalObject() const {
    return globalContext ? JSContextGetGlobalObject(globalContext) : nullptr;
}

void WebKitContext::setGlobalContext(JSGlobalContextRef context) {
    globalContext = context;
    ++generation;
}

void WebKitContext::initGlobalContext() {
    if (initialized) {
        QPLX_THROW(com::tessarine::core::IllegalStateException,
                   "Trying to initialize and already initialized JS Context");
    }
    initialized = true;
    contextGroup = JSContextGroupCreate();
    // The window class's initialize callback makes the window node as the global object is made.
    const JSGlobalContextRef created =
        JSGlobalContextCreateInGroup(contextGroup, core::JSWindow::JSClass()->getClassRef());
    setGlobalContext(created);
    // Scripts see the global object through the engine's global this, which exists once the context is made.
    const SPWebKitNode window = getWindowNode();
    if (window) {
        window->setJSObject(getGlobalObject());
    }
    engine::installTypedArrayGlobals(globalContext);

    classes = BindingClassTable::makeClasses();
    for (core::JSAbstractObject* binding : classes) {
        registerBindingClass(binding);
    }

    viewportScale = 1.0f;
    updateScreenScale();
    virtualTimeline = std::make_shared<WebKitVirtualTimeline>(globalContext);
    // The scene renderer is made here, from the timeline and the body, once it exists.
}

void WebKitContext::registerBindingClass(core::JSAbstractObject* binding) {
    binding->exportConstructor(globalContext);
    const std::string tag = binding->getTagName();
    if (!tag.empty()) {
        tagClasses[tag] = binding;
    }
}

void WebKitContext::endGlobalContext() {
    if (!initialized) {
        QPLX_THROW(com::tessarine::core::IllegalStateException, "Trying to end a not initialized JS Context");
    }
    initialized = false;
    if (virtualTimeline) {
        virtualTimeline->clear();
    }
    // The scene is cleared here once the scene renderer exists; the injected extension objects are told here.

    notifyContextDestroyListeners();
    for (auto binding = classes.rbegin(); binding != classes.rend(); ++binding) {
        (*binding)->releaseClass();
    }
    evaluateJavaScript(windowCleanupScript, "", "", nullptr);

    // The window class has no finalizer: its node goes here, while the engine still runs.
    const JSObjectRef global = getGlobalObject();
    delete static_cast<SPWebKitNode*>(JSObjectGetPrivate(global));
    JSObjectSetPrivate(global, nullptr);
    core::JSWindow::JSClass()->releaseClass();

    // The context reads as gone before it goes: the finalizers that run while the engine is torn down leave it alone.
    const JSGlobalContextRef ending = globalContext;
    const JSContextGroupRef endingGroup = contextGroup;
    setGlobalContext(nullptr);
    contextGroup = nullptr;
    engine::removeTypedArrayGlobals(ending);
    JSGlobalContextRelease(ending);
    JSContextGroupRelease(endingGroup);

    for (auto binding = classes.rbegin(); binding != classes.rend(); ++binding) {
        (*binding)->destroySharedInstance();
    }
    core::JSWindow::JSClass()->destroySharedInstance();
    classes.clear();
    tagClasses.clear();
    restartAudioSystem();
}

void WebKitContext::resetGlobalContext() {
    endGlobalContext();
    initGlobalContext();
    // The registered extensions are injected here again once the script service brings them.
}

bool WebKitContext::isInitialized() const {
    return initialized;
}

std::shared_ptr<WebKitVirtualTimeline> WebKitContext::getVirtualTimeline() const {
    return virtualTimeline;
}

void WebKitContext::restartAudioSystem() {
    const auto application = com::tessarine::core::framework::Application::getInstance();
    const auto audio = application ? application->getMusicAndSound() : nullptr;
    if (!audio) {
        QPLX_LOG_DEBUG_MODULE("JS", "No audio system to restart");
        return;
    }
    // Empties the buffer cache and remakes the output; sounds still held elsewhere stay.
    audio->stopAudioSystem();
    audio->startAudioSystem();
}

void WebKitContext::runOnLoad() {
    try {
        const SPWebKitNode document = getDocument();
        core::JSDocument::setReadyState(document, core::DocumentNode::readyStateInteractive);
        core::JSDocument::setReadyState(document, core::DocumentNode::readyStateComplete);
        const SPWebKitNode body = getBody();
        const std::string onload = body ? body->getAttribute("onload", nullptr) : std::string();
        if (!onload.empty()) {
            evaluateJavaScript(onload, "", "", nullptr);
        }
        const SPWebKitNode window = getWindowNode();
        for (const char* type : {"DOMContentReady", "DOMContentLoaded", "load"}) {
            for (const SPWebKitNode& node : {document, window}) {
                if (node) {
                    node->dispatchEvent(type);
                }
            }
        }
    } catch (const std::exception& failure) {
        QPLX_LOG_ERROR_MODULE("JS", "Native Exception performing onload callback: %s", failure.what());
    }
}

void WebKitContext::pause() {
    const auto application = com::tessarine::core::framework::Application::getInstance();
    if (application && application->getGLContext()) {
        application->getGLContext()->stop();
    }
    if (virtualTimeline) {
        virtualTimeline->pause();
    }
}

void WebKitContext::resume() {
    const auto application = com::tessarine::core::framework::Application::getInstance();
    if (application && application->getGLContext()) {
        application->getGLContext()->start();
    }
    if (virtualTimeline) {
        virtualTimeline->resume();
    }
}

// The touch and click entries (touches converted to page units and routed from the body, taps hit-tested from the
// window) come here with the touch routing of the page.

uint64 WebKitContext::getGlobalContextGeneration() const {
    return generation;
}

void WebKitContext::evaluateJavaScript(const std::string& script, const std::string& tag, const std::string& file,
                                       com::tessarine::core::SPError* error) {
    evaluate(script, tag, file, true, error);
}

std::string WebKitContext::evaluateJavaScriptAndGetResult(const std::string& script, const std::string& tag,
                                                          const std::string& file,
                                                          com::tessarine::core::SPError* error) {
    const JSValueRef result = evaluate(script, tag, file, false, error);
    return result != nullptr ? utils::JSUtilities::valueToString(globalContext, result) : std::string();
}

JSValueRef WebKitContext::evaluate(const std::string& script, const std::string& tag, const std::string& file,
                                   bool withSourceName, com::tessarine::core::SPError* error) {
    using com::tessarine::core::Error;
    if (globalContext == nullptr) {
        QPLX_LOG_ERROR_MODULE("JS", "No global context to evaluate '%s' (tag '%s') in", file, tag);
        return nullptr;
    }
    try {
        const utils::ScopedJSString text(script.c_str());
        const utils::ScopedJSString source(file.c_str());
        JSValueRef exception = nullptr;
        const JSValueRef result = JSEvaluateScript(globalContext, text.get(), nullptr,
                                                   withSourceName && !file.empty() ? source.get() : nullptr, 0,
                                                   &exception);
        if (exception != nullptr) {
            utils::JSUtilities::PrintException(globalContext, exception, tag, file, true, error);
            return nullptr;
        }
        return result;
    } catch (const std::exception& failure) {
        QPLX_LOG_ERROR_MODULE("JS", "Native Exception evaluating javascrip from file '%s' (tag '%s') : %s", file, tag,
                              failure.what());
        if (error != nullptr) {
            *error = std::make_shared<Error>(0, failure.what(), com::tessarine::core::SPObject());
        }
    } catch (...) {
        QPLX_LOG_ERROR_MODULE("JS", "Native Exception evaluating javascrip from file '%s' (tag '%s'): Unknown", file,
                              tag);
        if (error != nullptr) {
            *error = std::make_shared<Error>(0, "Unknown exception", com::tessarine::core::SPObject());
        }
    }
    return nullptr;
}

JSObjectRef WebKitContext::createElement(JSContextRef ctx, const std::string& tag) {
    const auto binding = tagClasses.find(tag);
    if (binding != tagClasses.end()) {
        return binding->second->makeObject(ctx);
    }
    if (inertTags.count(tag) != 0) {
        return core::JSNode::JSClass()->makeObjectForTag(ctx, tag);
    }
    return nullptr;
}

SPWebKitNode WebKitContext::getWindowNode() const {
    const JSObjectRef global = getGlobalObject();
    // Only the window class's global object carries a node; a bare global object carries nothing.
    const auto* held = global != nullptr ? static_cast<SPWebKitNode*>(JSObjectGetPrivate(global)) : nullptr;
    return held != nullptr ? *held : SPWebKitNode();
}

SPWebKitNode WebKitContext::getDocument() const {
    const SPWebKitNode window = getWindowNode();
    return window ? window->getElementByTagName("document", false) : SPWebKitNode();
}

SPWebKitNode WebKitContext::getHead() const {
    const SPWebKitNode document = getDocument();
    return document ? document->getElementByTagName("head", false) : SPWebKitNode();
}

SPWebKitNode WebKitContext::getBody() const {
    const SPWebKitNode document = getDocument();
    return document ? document->getElementByTagName("body", false) : SPWebKitNode();
}

void WebKitContext::evaluateXHTMLDocument(const std::string& xhtml) {
    xhtmlDocument = std::make_shared<TiXmlDocument>();
    xhtmlDocument->Parse(xhtml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (xhtmlDocument->Error()) {
        QPLX_LOG_ERROR_MODULE("JS", "Error parsing xhtml document: %s", xhtmlDocument->ErrorDesc());
    }
    const TiXmlElement* html = xhtmlDocument->FirstChildElement("html");
    if (html == nullptr) {
        return;
    }
    const SPWebKitNode window = getWindowNode();
    if (!window) {
        QPLX_LOG_ERROR_MODULE("JS", "No window to build the page into");
        return;
    }
    createNodesFromXML(*html, window);
}

void WebKitContext::createNodesFromXML(const TiXmlElement& element, const SPWebKitNode& parent) {
    if (!parent || globalContext == nullptr) {
        return;
    }
    for (const TiXmlNode* child = element.FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (const TiXmlText* text = child->ToText()) {
            const auto textNode = std::make_shared<WebKitTextNode>();
            textNode->setText(text->ValueStr());
            core::JSNode::JSClass()->makeObjectForNode(globalContext, textNode);
            parent->appendChild(textNode);
            continue;
        }
        const TiXmlElement* childElement = child->ToElement();
        if (childElement == nullptr) {
            continue; // comments, declarations and unknown nodes build nothing
        }
        const std::string tag = utils::JSUtilities::toLowerCase(childElement->ValueStr());
        const bool pageNode = tag == "head" || tag == "body";
        SPWebKitNode node;
        if (pageNode) {
            node = tag == "head" ? getHead() : getBody();
        } else {
            node = core::JSNode::getNativeNode(globalContext, createElement(globalContext, tag));
        }
        if (!node) {
            node = core::JSNode::getNativeNode(globalContext, core::JSNode::JSClass()->makeObjectForTag(globalContext, tag));
        }
        node->setAttributes(*childElement);
        createNodesFromXML(*childElement, node);
        if (!pageNode) {
            parent->appendChild(node);
        }
    }
}

com::tessarine::core::Dimension2D WebKitContext::getScreenSize() const {
    return screenSize;
}

float32 WebKitContext::getViewportScale() const {
    return viewportScale;
}

void WebKitContext::applyViewportMeta(const std::unordered_map<std::string, std::string>& pairs) {
    const auto application = com::tessarine::core::framework::Application::getInstance();
    const float64 screenWidth = application ? application->getWidthInPixels() : 0;
    if (screenWidth <= 0 || screenScale <= 0) {
        QPLX_LOG_ERROR_MODULE("JS", "No screen width to apply the viewport to");
        return;
    }
    const float64 scale = screenScale;
    float64 pageWidth = screenWidth;
    const auto width = pairs.find("width");
    if (width != pairs.end()) {
        const float64 asked = leadingNumber(width->second);
        pageWidth = width->second == "device-width" ? screenWidth / scale : asked > 0 ? asked : screenWidth;
    }
    // Each scale v > 0 stands for a page W / (S v) units wide.
    const auto widthAt = [&](const char* name, float64& at) {
        const auto value = pairs.find(name);
        const float64 v = value != pairs.end() ? leadingNumber(value->second) : 0;
        at = v > 0 ? screenWidth / (scale * v) : 0;
        return v > 0;
    };
    float64 scaled = 0;
    if (widthAt("initial-scale", scaled)) {
        pageWidth = scaled;
    }
    if (widthAt("minimum-scale", scaled)) {
        pageWidth = std::max(pageWidth, scaled);
    }
    if (widthAt("maximum-scale", scaled)) {
        pageWidth = std::min(pageWidth, scaled);
    }
    viewportScale = static_cast<float32>(screenWidth / pageWidth);
}

void WebKitContext::updateScreenScale() {
    const auto application = com::tessarine::core::framework::Application::getInstance();
    if (application && application->getSystemInfo()) {
        screenScale = application->getSystemInfo()->getScreenScale();
    }
}

void WebKitContext::addContextDestroyListener(ContextDestroyListener* listener) {
    if (listener != nullptr) {
        destroyListeners[listener] = listener;
    }
}

void WebKitContext::removeContextDestroyListener(ContextDestroyListener* listener) {
    destroyListeners.erase(listener);
}

void WebKitContext::notifyContextDestroyListeners() {
    // A copy: a listener may remove itself or others while it is told; those removed are not told.
    const auto listeners = destroyListeners;
    for (const auto& entry : listeners) {
        if (destroyListeners.count(entry.first) != 0) {
            entry.second->contextDestroyed(this);
        }
    }
    destroyListeners.clear();
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
