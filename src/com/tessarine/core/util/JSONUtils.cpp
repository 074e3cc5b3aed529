/*
 * Converts between JSON text and the core's boxed objects, in both directions. For reading,
 * JSONToSPObject lets JsonCpp parse the text into a tree, which jsonObjectToSPObject walks
 * recursively, building arrays and dictionaries; numbers are taken from the source text again, so
 * the text's start is handed down the whole walk. For writing, SPObjectToJSON picks a form by the
 * object's dynamic type and calls itself for elements, with quote and numberText making the
 * leaves. Nothing is kept between calls.
 */
#include "com/tessarine/core/util/JSONUtils.h"

#include <json/json.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "com/tessarine/core/Array.h"
#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/Float32.h"
#include "com/tessarine/core/Float64.h"
#include "com/tessarine/core/Function.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/Int32.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

namespace {

// Numbers are classified from their text, so that the same text always gives
// the same kind of box: a token with a fraction, an exponent or a sign other
// than a leading minus is a real; an integer is an Int32 while its digits,
// read one by one, stay below the 32-bit threshold (214748364 before the last
// digit of a negative number, 429496729 of a positive one) and the result fits;
// every other integer is a real too.
bool isRealToken(const std::string& token) {
    // The search for a minus starts at index 1 to pass over a leading one: "-5" is no real, "1e5"
    // is.
    return token.find_first_of(".eE+") != std::string::npos || token.find('-', 1) != std::string::npos;
}

// Leaves out untouched when it answers false. The threshold is tested before each digit is added,
// so value stays at or below 4294967289 and cannot wrap. "2147483647" is accepted and "2147483648"
// is refused by the check at the end. For negative numbers the threshold alone decides:
// "-2147483639" is the lowest accepted, as "-2147483640" already has 214748364 before its last
// digit.
bool readInt32(const std::string& token, int32& out) {
    const bool negative = !token.empty() && token[0] == '-';
    const uint32 threshold = negative ? 214748364u : 429496729u;
    uint32 value = 0;
    for (std::string::size_type i = negative ? 1 : 0; i < token.size(); ++i) {
        const char c = token[i];
        if (c < '0' || c > '9' || value >= threshold) {
            return false;
        }
        value = value * 10 + static_cast<uint32>(c - '0');
    }
    if (negative) {
        // Value is at most 2147483639 here, so neither the cast nor the negation can overflow.
        out = -static_cast<int32>(value);
        return true;
    }
    if (value > static_cast<uint32>(std::numeric_limits<int32>::max())) {
        return false;
    }
    out = static_cast<int32>(value);
    return true;
}

// Document must be the very pointer the parser was given, because the offsets count from it. "5"
// becomes an Int32, while "5.0" and "3000000000" become Float64.
SPObject numberFrom(const Json::Value& value, const char* document) {
    const std::string token(document + value.getOffsetStart(),
                            static_cast<std::string::size_type>(value.getOffsetLimit() - value.getOffsetStart()));
    int32 integer = 0;
    if (!isRealToken(token) && readInt32(token, integer)) {
        return Int32::New(integer);
    }
    return Float64::New(value.asDouble());
}

SPObject jsonObjectToSPObject(const Json::Value& value, const char* document,
                              JSONUtils::JSONObjectValidator* validator) {
    switch (value.type()) {
    case Json::nullValue:
        return SPObject();
    case Json::booleanValue:
        return Boolean::New(value.asBool());
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
        return numberFrom(value, document);
    case Json::stringValue: {
        const std::string text = value.asString();
        // Only a pointer is handed on, without a length, so a string with an escaped zero
        // character in it ends there.
        return String::New(text.c_str());
    }
    case Json::arrayValue: {
        SPArray array = Array::New();
        for (const Json::Value& element : value) {
            // A null element is added as an empty pointer, so the elements after it keep their
            // positions.
            array->add(jsonObjectToSPObject(element, document, validator));
        }
        return array;
    }
    case Json::objectValue: {
        SPDictionary dictionary = Dictionary::New();
        // Json::Value keeps members sorted by key, so they arrive in that order and not in the
        // order of the text.
        for (Json::Value::const_iterator member = value.begin(); member != value.end(); ++member) {
            dictionary->put(member.name(), jsonObjectToSPObject(*member, document, validator));
        }
        SPObject result = dictionary;
        // Runs after the members are converted, so inner objects are validated before the ones
        // that hold them and the validator sees a filled dictionary. Arrays and plain values are
        // not passed to it.
        if (validator != nullptr) {
            validator->validate(result);
        }
        return result;
    }
    }
    return SPObject();
}

// The shortest text that reads back as the same value; non-finite values have no JSON form.
template <typename Real> std::string realText(Real value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    const int shortest = std::numeric_limits<Real>::digits10;
    const int longest = std::numeric_limits<Real>::max_digits10;
    char text[64];
    // Tries 6 to 9 digits for a float32 and 15 to 17 for a float64; the largest count always reads
    // back exactly. One third as a float64 fails with 15 digits and stops at 16. Whole values get
    // no decimal point: a Float64 of 5 gives "5", which JSONToSPObject reads as an Int32.
    for (int precision = shortest; precision <= longest; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        // The cast back to Real lets a float32 of 0.1 stop at "0.1", although its exact value as a
        // double differs from that of the text.
        if (static_cast<Real>(std::strtod(text, nullptr)) == value) {
            break;
        }
    }
    return text;
}

std::string numberText(const Number& number) {
    if (const Float64* real = dynamic_cast<const Float64*>(&number)) {
        return realText(real->float64Value());
    }
    if (const Float32* real = dynamic_cast<const Float32*>(&number)) {
        return realText(real->float32Value());
    }
    return number.toString();
}

} // namespace

SPObject JSONUtils::JSONToSPObject(const char* json, JSONObjectValidator* validator) {
    // Null is treated as the empty text, which holds no value and so ends in the exception below.
    const char* text = json != nullptr ? json : "";
    // Number texts are read back by their offsets, which count from the first byte after a byte-order mark.
    const char* document = std::strncmp(text, "\xEF\xBB\xBF", 3) == 0 ? text + 3 : text;
    Json::CharReaderBuilder builder;
    builder["collectComments"] = true;
    builder["allowComments"] = true;
    builder["allowTrailingCommas"] = false;
    // The root may be any value, such as a bare number, and with failIfExtra off, text after the
    // root is ignored.
    builder["strictRoot"] = false;
    builder["failIfExtra"] = false;
    // The mark has been stepped over above, so offsets and document share one starting point.
    builder["skipBom"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());

    Json::Value root;
    std::string errors;
    bool parsed = false;
    try {
        parsed = reader->parse(document, document + std::strlen(document), &root, &errors);
    } catch (const Json::Exception& e) {
        // The reader throws rather than reports for some input, such as nesting deeper than it will follow.
        errors = std::string("* ") + e.what() + "\n";
    }
    if (!parsed) {
        throw IllegalArgumentException("JSONToSPObject received a JSON string that could not be parsed. Text:\"" +
                                       std::string(text) + "\"\nErrors found:" + errors);
    }
    // The tree holds only offsets for the number texts, so json must stay alive and unchanged
    // until this returns. What the validator throws passes through to the caller.
    return jsonObjectToSPObject(root, document, validator);
}

// The tests run in order and the first type that fits decides. Containers are followed without a
// record of what was visited, so an object must not contain itself. One element of an unknown
// class ends the whole conversion with the exception.
std::string JSONUtils::SPObjectToJSON(const SPObject& object) {
    if (!object) {
        return "null";
    }
    if (const Boolean* boolean = dynamic_cast<const Boolean*>(object.get())) {
        return boolean->boolValue() ? "true" : "false";
    }
    if (const Number* number = dynamic_cast<const Number*>(object.get())) {
        return numberText(*number);
    }
    if (const String* text = dynamic_cast<const String*>(object.get())) {
        return quote(text->getText());
    }
    if (const Array* array = dynamic_cast<const Array*>(object.get())) {
        std::string json = "[";
        for (Array::const_iterator element = array->begin(); element != array->end(); ++element) {
            json += (element == array->begin() ? "" : ",") + SPObjectToJSON(*element);
        }
        return json + "]";
    }
    if (const Dictionary* dictionary = dynamic_cast<const Dictionary*>(object.get())) {
        std::string json = "{";
        for (Dictionary::const_iterator entry = dictionary->begin(); entry != dictionary->end(); ++entry) {
            json +=
                (entry == dictionary->begin() ? "" : ",") + quote(entry->first) + ":" + SPObjectToJSON(entry->second);
        }
        return json + "}";
    }
    if (const Error* error = dynamic_cast<const Error*>(object.get())) {
        // The keys are bare, as in a JavaScript object literal; strict JSON parsers expect them
        // quoted.
        return "{ message:" + quote(error->getMessage()) + ", code: " + std::to_string(error->getCode()) + " }";
    }
    if (dynamic_cast<const Function*>(object.get()) != nullptr) {
        return "function(){}";
    }
    throw IllegalArgumentException(
        "SPObjectToJSON received an object it doesn't know how to translate to JSON. Object is of class " +
        object->getClass()->getName());
}

SPString JSONUtils::SPObjectToJSONString(const SPObject& object) {
    return String::New(SPObjectToJSON(object));
}

std::string JSONUtils::quote(const std::string& text) {
    static const char hexDigits[] = "0123456789ABCDEF";
    std::string json = "\"";
    for (const char c : text) {
        switch (c) {
        case '\0':
            // A zero character ends the text: what follows it is left out, and the closing quote
            // is still written.
            return json + "\"";
        case '"':
            json += "\\\"";
            break;
        case '\\':
            json += "\\\\";
            break;
        case '\b':
            json += "\\b";
            break;
        case '\f':
            json += "\\f";
            break;
        case '\n':
            json += "\\n";
            break;
        case '\r':
            json += "\\r";
            break;
        case '\t':
            json += "\\t";
            break;
        case '\'':
            // JSON allows a bare apostrophe; the escape keeps it out of the output altogether.
            json += "\\u0027";
            break;
        default:
            // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for
            // control characters without the cast. They are copied unchanged, while 0x1B is
            // written with the digits 001B.
            if (static_cast<unsigned char>(c) < 0x20) {
                json += "\\u00";
                json += hexDigits[(c >> 4) & 0xF];
                json += hexDigits[c & 0xF];
            } else {
                json += c;
            }
        }
    }
    return json + "\"";
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
