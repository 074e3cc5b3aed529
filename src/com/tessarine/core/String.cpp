/*
 * Boxes a text as an Object that compares by content instead of identity. The New overloads
 * forward to the matching constructors, which copy the text or move it in.
 */
#include "com/tessarine/core/String.h"

#include <utility>

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_CLASS(com::tessarine::core::String)

namespace com {
namespace tessarine {
namespace core {

String::String(const std::string& text) : text(text) {
}

String::String(std::string&& text) : text(std::move(text)) {
}

// A null pointer becomes the empty text, since building a std::string from null is undefined.
String::String(const char* text) : text(text != nullptr ? text : "") {
}

String::~String() = default;

SPString String::New(const char* text) {
    return std::make_shared<String>(text);
}

SPString String::New(const std::string& text) {
    return std::make_shared<String>(text);
}

SPString String::New(std::string&& text) {
    return std::make_shared<String>(std::move(text));
}

bool String::equals(const Object& other) const {
    if (this == &other) {
        return true;
    }
    // The cast yields null for an object that is not a String, which makes it unequal even if its
    // toString gives the same text.
    const String* string = dynamic_cast<const String*>(&other);
    return string != nullptr && string->text == text;
}

std::string String::toString() const {
    return text;
}

// Refers to the member itself, so the reference must not outlive this object; toString returns a
// copy.
const std::string& String::getText() const {
    return text;
}

} // namespace core
} // namespace tessarine
} // namespace com
