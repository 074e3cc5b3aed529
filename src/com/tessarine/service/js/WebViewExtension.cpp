/*
 * Carries calls between a web page and one native extension in both directions, with JSON text as
 * the common form. A page call is parsed with this object as the validator, so page function
 * markers have already become native functions when the extension receives its arguments. Results
 * return as JSON, while events and callbacks travel the other way as script statements evaluated
 * in the web view. bind has to come first, because it sets the object name that event delivery and
 * unbind use. The closures handed out hold this object weakly and lock it for the length of a
 * call.
 */
#include "com/tessarine/service/js/WebViewExtension.h"

#include <cstdio>
#include <exception>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Float64.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/Number.h"
#include "com/tessarine/core/gui/AbstractWebView.h"
#include "com/tessarine/service/js/JSTypedArrayWrapper.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::service::js::WebViewExtension)

namespace com {
namespace tessarine {
namespace service {
namespace js {

namespace tc = ::com::tessarine::core;

using tc::SPObject;
using tc::gui::AbstractWebView;
using tc::util::JSONUtils;

namespace {

// The number stored under this key selects the page's table entry: index 3 leads to
// pevrixjsFunctions['pevrixjsFunction3'] in the script's notifyCallback. Index -1 makes
// notifyCallback skip the call and keep null as its result.
const char* const FUNCTION_MARKER = "pevrixjsSPFunction";

// Listeners live in the object's "__<event>" arrays; callbacks in the table the argument checker fills
// (pevrixjsFunctions), each deleted after its call unless it is marked PevrixJSDontDelete. Listeners are called
// over a copy, so one may remove itself.
const char* const SCRIPT =
    "this.addEventListener = function (name, fnt) { var key = '__' + name; if (!this[key]) { this[key] = []; } "
    "this[key].push(fnt); }; "
    "this.removeEventListener = function (name, fnt) { var list = this['__' + name]; if (list) { "
    "var at = list.indexOf(fnt); if (at >= 0) { list.splice(at, 1); } } }; "
    "this.__callListeners = function (name, args) { var list = this['__' + name]; if (list) { "
    "var parsed = JSON.parse(args); list = list.slice(); for (var i = 0; i < list.length; ++i) { "
    "list[i].apply(window, parsed); } } }; "
    "this.notifyCallback = function (args, callbackIndex, parseResult) { var result = null; "
    "if (callbackIndex !== -1) { var key = 'pevrixjsFunction' + callbackIndex; var callback = "
    "this.pevrixjsFunctions[key]; result = callback.apply(this, args); if (callback.PevrixJSDontDelete !== true) { "
    "delete this.pevrixjsFunctions[key]; } } if (parseResult) { return result === undefined ? 'null' : "
    "JSON.stringify(result); } return result; };";

// The JSON form of a result: the engine's typed array as an array of its numbers, anything else as it is.
SPObject jsonForm(const SPObject& result) {
    // Only the float wrapper is converted. A null result also fails the cast and is returned
    // unchanged.
    const auto typedArray = std::dynamic_pointer_cast<JSTypedArrayWrapper<float>>(result);
    if (!typedArray) {
        return result;
    }
    const tc::SPArray numbers = tc::Array::New();
    const float* const data = typedArray->getData();
    // A wrapper without data gives an empty array whatever length it reports. Each float is
    // widened to float64, so a stored 0.1f becomes about 0.100000001.
    for (uint32 index = 0; data != nullptr && index < typedArray->getLength(); ++index) {
        numbers->add(tc::Number::New(static_cast<float64>(data[index])));
    }
    return numbers;
}

// The result is one JSON array. Event delivery quotes it as a string that the page parses, whereas
// a callback statement pastes it directly as the args literal of notifyCallback.
std::string argumentsJSONOf(const WebViewExtension::Arguments& arguments) {
    return JSONUtils::SPObjectToJSON(std::make_shared<tc::Array>(arguments));
}

} // namespace

const char* const WebViewExtension::PAGE_SCRIPT = SCRIPT;

// Nothing is registered here: bind needs getSPThis, and no shared pointer owns the object yet
// during construction.
WebViewExtension::WebViewExtension(const SPJavaScriptExtension& extension, const tc::gui::SPWebView& webView)
    : webView(webView), extension(extension) {
}

WebViewExtension::~WebViewExtension() = default;

void WebViewExtension::bind() {
    extension->addExtensionDelegate(getSPThis<JavaScriptExtensionDelegate>());
    objectName = "ext." + extension->getExtensionName();
    // Weak: the web view keeps its methods, and this object keeps the web view.
    const std::weak_ptr<WebViewExtension> self = getSPThis<WebViewExtension>();
    // Wraps a member function in a closure that fits the binding. The shared pointer locked inside
    // keeps this object alive until the call returns, and a page call arriving after its
    // destruction gets "null", the same answer as a call without a result.
    const auto method = [self](tc::SPString (WebViewExtension::*call)(const std::string&, const tc::SPData&,
                                                                       tc::SPError&)) {
        return [self, call](const std::string& argumentsJSON, const tc::SPData& data, tc::SPError& error) {
            const std::shared_ptr<WebViewExtension> alive = self.lock();
            return alive ? ((*alive).*call)(argumentsJSON, data, error) : tc::String::New("null");
        };
    };
    // The last argument tells the two kinds apart: false for the call whose answer the page waits
    // for, true for the asynchronous one.
    const std::vector<tc::gui::SPJSObjectBindingMethod> methods = {
        std::make_shared<tc::gui::WebView::JSObjectBindingMethod>("makeCall", method(&WebViewExtension::makeCall),
                                                                  false),
        std::make_shared<tc::gui::WebView::JSObjectBindingMethod>(
            "makeCallAsync", method(&WebViewExtension::makeCallAsync), true)};
    webView->addJSObjectBinding(objectName, methods, PAGE_SCRIPT);
}

// Uses the name stored by bind. It must run while a shared pointer still owns this object, since
// the delegate is removed through getSPThis; the destructor therefore leaves this to the caller.
void WebViewExtension::unbind() {
    webView->removeJSObjectBinding(objectName);
    extension->removeExtensionDelegate(getSPThis<JavaScriptExtensionDelegate>());
}

bool WebViewExtension::readCall(const std::string& argumentsJSON, std::string& functionName, Arguments& arguments) {
    // Passing this as the validator lets validate replace the markers during parsing. For example,
    // ["load",{"pevrixjsSPFunction":3}] gives the name "load" and one argument, a Function calling
    // page callback 3.
    const tc::SPArray call = std::dynamic_pointer_cast<tc::Array>(JSONUtils::JSONToSPObject(argumentsJSON.c_str(), this));
    if (!call || call->size() == 0) {
        return false;
    }
    const tc::SPString name = std::dynamic_pointer_cast<tc::String>(call->get(0));
    if (!name) {
        return false;
    }
    functionName = name->getText();
    // Skips the name at position 0. The size check above guarantees that element, so a call with a
    // name alone gives an empty argument list.
    arguments.assign(call->begin() + 1, call->end());
    return true;
}

void WebViewExtension::reportFailure(const std::string& argumentsJSON, const std::string& description,
                                     tc::SPError& error) const {
    QPLX_LOG_ERROR_MODULE("JS", "Exception calling '%s' extension from WebView with '%s' arguments: %s",
                          extension->getExtensionName(), argumentsJSON, description);
    // Setting error is what tells the caller of a failure; the text returned beside it is just
    // "null".
    error = std::make_shared<tc::Error>(0, description, SPObject());
}

tc::SPString WebViewExtension::makeCall(const std::string& argumentsJSON, const tc::SPData&, tc::SPError& error) {
    // The page waits inside its alert with the page's engine below this call: nothing may unwind through it.
    try {
        std::string functionName;
        Arguments arguments;
        if (!readCall(argumentsJSON, functionName, arguments)) {
            return tc::String::New("null");
        }
        // The extension can fail without throwing by setting error, so error is tested before the
        // result, and any result returned with it is dropped.
        const SPObject result = extension->makeCall(functionName, arguments, error);
        if (error || !result) {
            return tc::String::New("null");
        }
        // Conversion stays inside the try block, so an exception thrown while writing the JSON is
        // reported like one from the extension.
        return JSONUtils::SPObjectToJSONString(jsonForm(result));
    } catch (const std::exception& failure) {
        reportFailure(argumentsJSON, failure.what(), error);
    } catch (...) {
        reportFailure(argumentsJSON, "Unknown", error);
    }
    return tc::String::New("null");
}

tc::SPString WebViewExtension::makeCallAsync(const std::string& argumentsJSON, const tc::SPData&,
                                             tc::SPError& error) {
    try {
        std::string functionName;
        Arguments arguments;
        if (readCall(argumentsJSON, functionName, arguments)) {
            // No result is read here. The extension answers through the page callback among its
            // arguments, which readCall has turned into a Function.
            extension->makeCallAsync(functionName, arguments, error);
        }
    } catch (const std::exception& failure) {
        reportFailure(argumentsJSON, failure.what(), error);
    } catch (...) {
        reportFailure(argumentsJSON, "Unknown", error);
    }
    return tc::String::New("null");
}

void WebViewExtension::notifyEventListeners(const std::string& eventName, const SPObject& argument) {
    // A null argument becomes an empty list, so listeners are called with no arguments instead of
    // a single null.
    notifyEventListeners(eventName, argument ? Arguments{argument} : Arguments());
}

void WebViewExtension::notifyEventListeners(const std::string& eventName, const Arguments& arguments) {
    // For event "done" with the argument 5 the page runs __callListeners('done','[5]'), parses the
    // second string and calls each listener with 5. Both texts sit inside single quotes, so both
    // have to be escaped.
    webView->evaluateJavaScript(objectName + ".__callListeners('" + AbstractWebView::quoteForScript(eventName) +
                                "','" + AbstractWebView::quoteForScript(argumentsJSONOf(arguments)) + "');");
}

SPObject WebViewExtension::makeImageFromTexture(const tc::SPTexture2D&, const tc::Dimension2D&) {
    return SPObject();
}

void WebViewExtension::validate(SPObject& object) {
    const tc::SPDictionary dictionary = std::dynamic_pointer_cast<tc::Dictionary>(object);
    const tc::SPNumber index =
        dictionary ? std::dynamic_pointer_cast<tc::Number>(dictionary->get(FUNCTION_MARKER)) : tc::SPNumber();
    // Tests whether the number is present, not its value, so index 0 is a valid callback.
    if (index) {
        object = makePageCallback(index->int32Value());
    }
}

tc::SPArray WebViewExtension::createStaticArray(int32 count) {
    QPLX_LOG_WARNING("createStaticArray method not implemented correctly for WebView");
    // A negative count is treated as 0; cast directly to uint32, -1 would become 4294967295.
    return tc::Array::New(count > 0 ? static_cast<uint32>(count) : 0u);
}

const SPJavaScriptExtension& WebViewExtension::getExtension() const {
    return extension;
}

const tc::gui::SPWebView& WebViewExtension::getWebView() const {
    return webView;
}

const std::string& WebViewExtension::getObjectName() const {
    return objectName;
}

tc::SPFunction WebViewExtension::makePageCallback(int32 index) {
    const std::weak_ptr<WebViewExtension> self = getSPThis<WebViewExtension>();
    // The Function gets a synchronous and an asynchronous form. An extension may keep it longer
    // than this object lives: the first form then answers an empty object and the second does
    // nothing.
    return std::make_shared<tc::Function>(
        [self, index](const tc::Function::Arguments& arguments) {
            const std::shared_ptr<WebViewExtension> alive = self.lock();
            return alive ? alive->callPageCallback(index, arguments) : SPObject();
        },
        [self, index](const tc::Function::Arguments& arguments,
                      const tc::Function::AsyncFunctionCallback& completion) {
            if (const std::shared_ptr<WebViewExtension> alive = self.lock()) {
                alive->callPageCallbackAsync(index, arguments, completion);
            }
        });
}

// Builds the call in notifyCallback's parameter order: arguments, index, then whether the page
// should return its result as JSON text. With the argument 5 and index 3 it ends in
// notifyCallback([5],3,true);
std::string WebViewExtension::callbackStatement(const Arguments& arguments, int32 index,
                                                const std::string& waiting) const {
    return "ext." + extension->getExtensionName() + ".notifyCallback(" + argumentsJSONOf(arguments) + "," +
           std::to_string(index) + "," + waiting + ");";
}

SPObject WebViewExtension::callPageCallback(int32 index, const Arguments& arguments) {
    const std::string result = webView->evaluateJavaScriptWithResult(callbackStatement(arguments, index, "true"));
    // A callback the page no longer holds fails in the page, which reports it; the result is then empty.
    return result.empty() ? SPObject() : JSONUtils::JSONToSPObject(result.c_str(), nullptr);
}

void WebViewExtension::callPageCallbackAsync(int32 index, const Arguments& arguments,
                                             const tc::Function::AsyncFunctionCallback& completion) {
    // Without a completion nobody reads the result, so the page is told not to turn it into JSON
    // and the statement is simply evaluated.
    if (completion.empty()) {
        webView->evaluateJavaScript(callbackStatement(arguments, index, " false"));
        return;
    }
    webView->evaluateJavaScriptAsync(callbackStatement(arguments, index, " true"),
                                     [completion](std::string& result, const tc::SPError& error) {
                                         // The completion receives the JSON text itself as a
                                         // String, unlike the synchronous path, which parses it.
                                         // It captures only the completion, so it does not depend
                                         // on this object still existing.
                                         completion(tc::String::New(result), error);
                                     });
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
