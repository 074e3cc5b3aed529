#ifndef COM_TESSARINE_CORE_UTIL_JSONUTILS_H
#define COM_TESSARINE_CORE_UTIL_JSONUTILS_H

#include <string>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/String.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class JSONUtils
 JSON text to object trees and back. JSON objects become Dictionary, arrays
 Array, strings String, true and false Boolean, integers that fit a 32-bit
 signed integer Int32, every other number Float64, and null an empty pointer.
 Functions are written as "function(){}". The text written is meant to be pasted into script code, also inside
 single-quoted strings, so every string it writes is escaped, apostrophes included.
*/
class JSONUtils {
public:
    /*!
     @class JSONObjectValidator
     Sees every object converted from a JSON object, after its members and
     before its parent, and may replace it.
    */
    class JSONObjectValidator {
    public:
        virtual void validate(SPObject& object) = 0;

    protected:
        ~JSONObjectValidator() = default;
    };

    /*!
     Parses json and converts it; validator may be null. Comments are
     skipped, any value may stand at the root and text after the first
     complete value is ignored. Throws IllegalArgumentException with the
     reader's errors when the text does not parse.
    */
    static SPObject JSONToSPObject(const char* json, JSONObjectValidator* validator);

    /*!
     The JSON text of an object tree. Throws IllegalArgumentException for an
     object of a class that has no JSON form (Data, for example).
    */
    static std::string SPObjectToJSON(const SPObject& object);

    /*! SPObjectToJSON's text in a new String. */
    static SPString SPObjectToJSONString(const SPObject& object);

    /*! text up to its first NUL as a double-quoted JSON string, with "'" written as \u0027. */
    static std::string quote(const std::string& text);
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
