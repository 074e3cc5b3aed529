/*
 * Runs a script element's code once the node is added to a parent. nodeAdded picks one of three
 * routes: run now, read src in the background, or post the inline text to the scheduler. All of
 * them lead to evaluateScript, which evaluates the text and fires the events. The flags loaded and
 * pending guard against a second run, and the two delayed routes check the node again when they
 * call back, because it may have ended meanwhile.
 */
#include "com/tessarine/service/js/core/ScriptData.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "com/tessarine/service/js/JSProtectedObject.h"
#include "com/tessarine/service/js/WebKitContext.h"

QPLX_REGISTER_CLASS(com::tessarine::service::js::core::ScriptData)

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::SPError;
using com::tessarine::core::util::StringEncoding;

namespace {

const char* const scriptTag = "script";

std::string asciiLowerCase(std::string text) {
    // The parameter is an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

ScriptData::ScriptData() : WebKitNode(scriptTag), async(true), loaded(false), pending(false) {
    attributes["type"] = "text/javascript";
}

ScriptData::~ScriptData() = default;

const std::string& ScriptData::getSrc() const {
    return src;
}

void ScriptData::setSrc(const std::string& value) {
    src = value;
}

bool ScriptData::isAsync() const {
    return async;
}

void ScriptData::setAsync(bool value) {
    async = value;
}

bool ScriptData::isLoaded() const {
    return loaded;
}

const std::string& ScriptData::getScriptText() const {
    return scriptText;
}

bool ScriptData::isAttributeMappedToProperty(const std::string& name, std::string& property) const {
    if (name == "src" || name == "async") {
        // An empty property name together with true stands for the script property of the
        // attribute's own name.
        property.clear();
        return true;
    }
    return WebKitNode::isAttributeMappedToProperty(name, property);
}

void ScriptData::nodeAdded(const SPWebKitNode& parent) {
    WebKitNode::nodeAdded(parent);
    // The inner text is taken again at each adding, even when the node has already run, so
    // getScriptText follows the node's content. With src set, the text comes from the read
    // instead.
    if (src.empty()) {
        scriptText.clear();
        getInnerText(scriptText);
    }
    // Added again while its first run is still to come: that run is the one. An
    // ended node's context or wrapper is gone: it has nothing to run in.
    if (loaded || pending || isEnded()) {
        return;
    }
    if (!async) {
        runSynchronously();
    } else if (!src.empty()) {
        startAsynchronousRead();
    } else {
        postInlineEvaluation();
    }
}

bool ScriptData::isEventSupported(const std::string& type) {
    return type == "load" || type == "error" || WebKitNode::isEventSupported(type);
}

// Async is reset before the base class applies the attributes, so an async attribute in the markup
// can still turn it back on. The other order would overwrite it.
void ScriptData::setAttributes(const TiXmlElement& element) {
    // A page script runs in document order unless its markup asks otherwise.
    async = false;
    WebKitNode::setAttributes(element);
}

void ScriptData::evaluateScript(const std::string& text, StringEncoding encoding, const SPError& error) {
    try {
        if (error) {
            QPLX_LOG_ERROR_MODULE("JS", "\n Error evaluating script inside file %s: %s", src, error->getMessage());
            // loaded stays false here, so adding the node again tries the read again.
            dispatchEvent("error");
            return;
        }
        // A type such as "x-shader/x-vertex" is data for the page: its text is kept and "load"
        // fires, but nothing is evaluated.
        const bool runs = asciiLowerCase(getAttribute("type", nullptr)).find("shader") == std::string::npos;
        scriptText = text;
        if (runs) {
            QPLX_LOG_DEBUG_MODULE("JS", "\n Evaluate JavaScript from script inside file '%s' (%s)", src,
                                  com::tessarine::core::util::stringEncodingName(encoding));
            WebKitContext* const context = WebKitContext::getInstance();
            context->showEncodingWarning(src, encoding);
            context->evaluateJavaScript(scriptText, scriptTag, src, nullptr);
        }
        // Counted before "load" is heard: a listener that adds the node again must not run it again.
        loaded = true;
        dispatchEvent("load");
    } catch (const std::exception& failure) {
        QPLX_LOG_ERROR_MODULE("JS", "\n Native error evaluating script inside file %s: %s", src, failure.what());
    }
}

void ScriptData::startAsynchronousRead() {
    // The node and its wrapper wait for the read, even when the page lets go of them meanwhile.
    const SPScriptData self = getSPThis<ScriptData>();
    // The callback does not use the wrapper; capturing it is what keeps the script object
    // protected until the callback is destroyed.
    const auto wrapper = std::make_shared<JSProtectedObject>(context, getJSObject());
    // Set before the read starts, so that even a callback arriving at once would leave the flag
    // false at the end.
    pending = true;
    WebKitContext::getInstance()->loadResourceStringAsync(
        src,
        [self, wrapper](const std::string& text, StringEncoding encoding, const SPError& error) {
            // Cleared first and on every outcome: left true, it would make nodeAdded return early
            // for good.
            self->pending = false;
            // An ended node belongs to a context that is gone or to a wrapper that was collected.
            if (!self->isEnded() && !self->loaded) {
                self->evaluateScript(text, encoding, error);
            }
        },
        true);
}

void ScriptData::postInlineEvaluation() {
    const auto application = com::tessarine::core::framework::Application::getInstance();
    const auto scheduler = application ? application->getScheduler() : nullptr;
    if (!scheduler) {
        QPLX_LOG_ERROR_MODULE("JS", "No scheduler to run an inline script with");
        return;
    }
    const SPScriptData self = getSPThis<ScriptData>();
    const auto wrapper = std::make_shared<JSProtectedObject>(context, getJSObject());
    // A copy, because adding the node again before the posted run refreshes scriptText; the run
    // uses the text as it was when posted.
    const std::string text = scriptText;
    pending = true;
    scheduler->callFunctionAfterDelay(
        [self, wrapper, text]() {
            self->pending = false;
            // evaluateScript is public, so the node may have been run directly while this call was
            // waiting.
            if (!self->isEnded() && !self->loaded) {
                self->evaluateScript(text, com::tessarine::core::util::STRING_ENCODING_UTF8, SPError());
            }
        },
        0);
}

void ScriptData::runSynchronously() {
    if (src.empty()) {
        // The argument is scriptText itself, so the assignment in evaluateScript is a
        // self-assignment, which std::string allows.
        evaluateScript(scriptText, com::tessarine::core::util::STRING_ENCODING_UTF8, SPError());
        return;
    }
    try {
        const std::string text = WebKitContext::getInstance()->loadResourceString(src, true, nullptr);
        evaluateScript(text, com::tessarine::core::util::STRING_ENCODING_UTF8, SPError());
    } catch (const std::exception& failure) {
        QPLX_LOG_ERROR_MODULE("JS", "Cannot open the javascript file '%s': %s", src, failure.what());
    }
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
