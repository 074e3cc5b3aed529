#include "com/tessarine/service/js/WebKitContext.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/SystemInfo.h"
#include "com/tessarine/service/js/ContextDestroyListener.h"
#include "com/tessarine/service/js/WebKitTextNode.h"
#include "com/tessarine/service/js/core/JSAbstractObject.h"
#include "com/tessarine/service/js/core/JSNode.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "com/tessarine/service/js/utils/ScopedJSString.h"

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

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

WebKitContext::WebKitContext()
    : globalContext(nullptr), generation(0), viewportScale(1.0f), screenScale(1.0f),
      inertTags(std::begin(inertTagNames), std::end(inertTagNames)) {}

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
    // The classes of the tags were registered for the previous context.
    tagClasses.clear();
}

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

void WebKitContext::registerBindingClass(JSContextRef ctx, core::JSAbstractObject* binding) {
    binding->exportConstructor(ctx);
    const std::string tag = binding->getTagName();
    if (!tag.empty()) {
        tagClasses[tag] = binding;
    }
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
        const std::string tag = lowerCase(childElement->ValueStr());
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
    if (sceneRenderer) {
        return com::tessarine::core::Dimension2D(static_cast<float32>(sceneRenderer->getWidth()),
                                                 static_cast<float32>(sceneRenderer->getHeight()));
    }
    const auto application = com::tessarine::core::framework::Application::getInstance();
    return application ? com::tessarine::core::Dimension2D(static_cast<float32>(application->getWidthInPixels()),
                                                           static_cast<float32>(application->getHeightInPixels()))
                       : com::tessarine::core::Dimension2D(0.0f, 0.0f);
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

// ---- The scene renderer, touches and clicks -----------------------------------------------------

void WebKitContext::createSceneRenderer(const std::shared_ptr<WebKitVirtualTimeline>& timeline,
                                        const SPWebKitNode& body) {
    const bool existed = static_cast<bool>(sceneRenderer);
    sceneRenderer.reset(); // the old screen context goes before the new one is made
    sceneRenderer = std::make_shared<WebKitSceneRenderer>(timeline, body);
    const auto application = com::tessarine::core::framework::Application::getInstance();
    if (existed && application) {
        sceneRenderer->init(static_cast<int32>(application->getWidthInPixels()),
                            static_cast<int32>(application->getHeightInPixels()));
    }
}

SPWebKitSceneRenderer WebKitContext::getSceneRenderer() const {
    return sceneRenderer;
}

void WebKitContext::releaseSceneRenderer() {
    sceneRenderer.reset();
}

void WebKitContext::clearScene() {
    if (sceneRenderer) {
        sceneRenderer->clearScene();
    }
}

void WebKitContext::dispatchTouchStart(const std::vector<com::tessarine::core::input::SPTouch>& touches) {
    dispatchTouches(touches, "touchstart");
}

void WebKitContext::dispatchTouchMove(const std::vector<com::tessarine::core::input::SPTouch>& touches) {
    dispatchTouches(touches, "touchmove");
}

void WebKitContext::dispatchTouchEnd(const std::vector<com::tessarine::core::input::SPTouch>& touches) {
    dispatchTouches(touches, "touchend");
}

void WebKitContext::dispatchTouchCancel(const std::vector<com::tessarine::core::input::SPTouch>& touches) {
    dispatchTouches(touches, "touchcancel");
}

void WebKitContext::dispatchClick(const com::tessarine::core::Point2D& point) {
    dispatchTap(point, "click");
}

void WebKitContext::dispatchDoubleClick(const com::tessarine::core::Point2D& point) {
    dispatchTap(point, "dblclick");
}

void WebKitContext::forgetActiveTouches() {
    const SPWebKitNode window = getWindowNode();
    if (window) {
        window->resetTouchesRecursively();
    }
}

com::tessarine::core::Point2D WebKitContext::toPageUnits(const com::tessarine::core::Point2D& point) const {
    return com::tessarine::core::Point2D(point.x * screenScale / viewportScale, point.y * screenScale / viewportScale);
}

void WebKitContext::dispatchTouches(const std::vector<com::tessarine::core::input::SPTouch>& touches,
                                    const char* type) {
    try {
        WebKitNode::TouchList routed;
        for (const com::tessarine::core::input::SPTouch& touch : touches) {
            if (!touch) {
                continue;
            }
            const com::tessarine::core::Point2D page = toPageUnits(touch->getPosition());
            touch->update(page.x, page.y, touch->getTapCount());
            routed.push_back(touch);
        }
        const SPWebKitNode body = getBody();
        if (!body) {
            QPLX_LOG_ERROR_MODULE("JS", "No body to send %s to", type);
            return;
        }
        body->dispatchTouchesRecursively(routed, type);
    } catch (const std::exception& failure) {
        QPLX_LOG_ERROR_MODULE("JS", "Native error dispatching %s: %s", type, failure.what());
    } catch (...) {
        QPLX_LOG_ERROR_MODULE("JS", "Native error dispatching %s", type);
    }
}

void WebKitContext::dispatchTap(const com::tessarine::core::Point2D& point, const char* type) {
    try {
        const SPWebKitNode window = getWindowNode();
        if (!window) {
            QPLX_LOG_ERROR_MODULE("JS", "No window to send %s to", type);
            return;
        }
        window->dispatchMouseEventAt(toPageUnits(point), type);
    } catch (const std::exception& failure) {
        QPLX_LOG_ERROR_MODULE("JS", "Native error dispatching %s: %s", type, failure.what());
    } catch (...) {
        QPLX_LOG_ERROR_MODULE("JS", "Native error dispatching %s", type);
    }
}

// ---- End of the scene renderer, touches and clicks ----------------------------------------------

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
