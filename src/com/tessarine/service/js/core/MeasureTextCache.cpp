/*
 * Measures text for scripts and remembers the answers as script objects. A lookup joins font text
 * and text into one key; a live entry is returned at once, otherwise the font manager measures and
 * a new object is stored. A map finds the entries and a queue holds the same keys in insertion
 * order, so the two must change together.
 */
#include "com/tessarine/service/js/core/MeasureTextCache.h"

#include <deque>
#include <map>
#include <memory>

#include "com/tessarine/core/Dimension2D.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/FontManager.h"
#include "com/tessarine/service/js/JSProtectedObject.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::Dimension2D;
using com::tessarine::core::SPFont;
using com::tessarine::service::js::utils::JSUtilities;

namespace {

typedef std::shared_ptr<JSProtectedObject> Entry;

std::map<std::string, Entry>& entries() {
    static std::map<std::string, Entry> map;
    return map;
}

std::deque<std::string>& order() {
    static std::deque<std::string> keys;
    return keys;
}

Dimension2D measureWithFontManager(const std::string& fontText, const std::string& text) {
    const SPFont font = JSUtilities::getCachedFont(fontText);
    const auto application = com::tessarine::core::framework::Application::getInstance();
    const auto fontManager = application ? application->getFontManager() : nullptr;
    if (!font || !fontManager) {
        QPLX_LOG_ERROR_MODULE("JS", "measureText: no font or font manager for '%s'", fontText);
        return Dimension2D(0.0f, 0.0f);
    }
    return fontManager->measureText(font, text);
}

// JavaScriptCore's create rule makes the key string ours, so it is released once the property is
// set.
void setFixedNumber(JSContextRef ctx, JSObjectRef object, const char* name, double value) {
    JSStringRef key = JSStringCreateWithUTF8CString(name);
    JSObjectSetProperty(ctx, object, key, JSValueMakeNumber(ctx, value),
                        kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontDelete, nullptr);
    JSStringRelease(key);
}

} // namespace

JSObjectRef MeasureTextCache::measure(JSContextRef ctx, const std::string& fontText, const std::string& text) {
    std::string key = fontText;
    // Without the separator, font "ab" with text "c" and font "a" with text "bc" would both give
    // the key "abc".
    key.push_back('\0');
    key += text;
    const auto found = entries().find(key);
    if (found != entries().end() && found->second->isAlive()) {
        return found->second->getObject();
    }
    const Dimension2D size = measureWithFontManager(fontText, text);
    const JSObjectRef answer = JSObjectMake(ctx, nullptr, nullptr);
    setFixedNumber(ctx, answer, "width", size.width);
    setFixedNumber(ctx, answer, "height", size.height);
    // The key is already queued. Pushing it again would list it twice, and evicting the first copy
    // would drop an entry that is still listed.
    if (found != entries().end()) {
        // Left from an ended script context: replaced in place, keeping its place in the order.
        found->second = std::make_shared<JSProtectedObject>(ctx, answer);
        return answer;
    }
    entries()[key] = std::make_shared<JSProtectedObject>(ctx, answer);
    order().push_back(key);
    // The 201st key makes the queue one too long, so the front key leaves both containers. The key
    // just added is at the back and stays.
    if (order().size() > static_cast<std::size_t>(CAPACITY)) {
        entries().erase(order().front());
        order().pop_front();
    }
    return answer;
}

void MeasureTextCache::clear() {
    entries().clear();
    order().clear();
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
