#ifndef COM_TESSARINE_SERVICE_JS_UTILS_SCOPEDJSSTRING_H
#define COM_TESSARINE_SERVICE_JS_UTILS_SCOPEDJSSTRING_H

#include <JavaScriptCore/JavaScript.h>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace utils {

/*!
 @class ScopedJSString
 An engine string handle released when the holder goes: property names and
 script texts handed to the engine for one call.
*/
class ScopedJSString {
public:
    /*! The UTF-8 text up to its first NUL byte. */
    explicit ScopedJSString(const char* text) : string(JSStringCreateWithUTF8CString(text)) {}

    /*! Takes over a handle the caller owns (a Copy or Create result); null is allowed. */
    static ScopedJSString adopt(JSStringRef handle) { return ScopedJSString(handle); }

    ScopedJSString(ScopedJSString&& other) noexcept : string(other.string) { other.string = nullptr; }

    ~ScopedJSString() {
        if (string != nullptr) {
            JSStringRelease(string);
        }
    }

    ScopedJSString(const ScopedJSString&) = delete;
    ScopedJSString& operator=(const ScopedJSString&) = delete;
    ScopedJSString& operator=(ScopedJSString&&) = delete;

    JSStringRef get() const { return string; }

private:
    explicit ScopedJSString(JSStringRef handle) : string(handle) {}

    JSStringRef string;
};

} // namespace utils
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
