#ifndef COM_TESSARINE_SERVICE_JS_UTILS_PROPERTYNAME_H
#define COM_TESSARINE_SERVICE_JS_UTILS_PROPERTYNAME_H

#include <JavaScriptCore/JavaScript.h>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace utils {

/*!
 @class PropertyName
 A property name whose engine string is made once, for a name read or written
 every frame, where making the string anew for each access would allocate.
 The text is kept, not copied: give a literal. Engine strings belong to no
 script context, so one name serves every context. Any thread.
*/
class PropertyName {
public:
    explicit PropertyName(const char* text) : text(text), string(JSStringCreateWithUTF8CString(text)) {}

    ~PropertyName() { JSStringRelease(string); }

    PropertyName(const PropertyName&) = delete;
    PropertyName& operator=(const PropertyName&) = delete;

    const char* getText() const { return text; }
    JSStringRef get() const { return string; }

private:
    const char* const text;
    const JSStringRef string;
};

} // namespace utils
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
