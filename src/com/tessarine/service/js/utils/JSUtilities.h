#ifndef COM_TESSARINE_SERVICE_JS_UTILS_JSUTILITIES_H
#define COM_TESSARINE_SERVICE_JS_UTILS_JSUTILITIES_H

#include <JavaScriptCore/JavaScript.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Color4.h"
#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/Font.h"
#include "com/tessarine/core/Function.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/TransformationMatrix.h"
#include "com/tessarine/service/js/JSProtectedObject.h"
#include "com/tessarine/service/js/utils/GeneralizedUTF8.h"
#include "com/tessarine/service/js/utils/PropertyName.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace utils {

/*!
 @class JSUtilities
 What every piece of native code that touches the script engine uses:
 property reads and writes, string conversions, calls of script functions,
 conversions of whole value trees between script values and core values,
 exception reports, the font cache and the small part of CSS that the
 native page understands.

 No script exception escapes these operations: each is reported with
 PrintException (ERROR, module "JS") under the tag its description gives,
 and the operation answers its fallback. Property names are NUL-terminated
 UTF-8 texts.

 Main thread only: the string buffer and the font cache have no lock.
*/
class JSUtilities {
public:
    typedef std::map<std::string, std::string> StyleMap;
    typedef std::shared_ptr<com::tessarine::core::TransformationMatrix> SPTransformationMatrix;

    // Strings and plain conversions.

    /*! A script string of text's UTF-8 bytes up to its first NUL byte. */
    static JSValueRef makeJSString(JSContextRef ctx, const std::string& text);

    /*!
     A script string of all length UTF-8 bytes, which may hold zero bytes (each becomes U+0000) and lone
     surrogates in their three-byte form (LoneSurrogates::Kept); a byte that begins no character becomes U+FFFD.
    */
    static JSValueRef makeJSStringWithZeros(JSContextRef ctx, const char* bytes, size_t length);

    /*!
     The engine string's UTF-8 bytes, whole: a lone surrogate becomes U+FFFD, or with LoneSurrogates::Kept its
     own three-byte form (see GeneralizedUTF8.h); empty for a null string.
    */
    static std::string jsStringToString(JSStringRef string, LoneSurrogates surrogates = LoneSurrogates::Replaced);

    /*! text in lower case by the application's string utilities (UTF-8); ASCII letters only without them. */
    static std::string toLowerCase(const std::string& text);

    /*!
     The engine's string conversion of value, lone surrogates as jsStringToString writes them; "" on a script
     exception (tag "Convert value to string").
    */
    static std::string valueToString(JSContextRef ctx, JSValueRef value,
                                     LoneSurrogates surrogates = LoneSurrogates::Replaced);

    /*! The value as an object; null on a script exception, null and undefined included (tag "Convert value to object"). */
    static JSObjectRef valueToObject(JSContextRef ctx, JSValueRef value);

    /*! A number's value, a boolean as 1 or 0, the default for anything else; calls no script. */
    static double toNumberOrDefault(JSContextRef ctx, JSValueRef value, double defaultValue);

    static bool hasProperty(JSContextRef ctx, JSObjectRef object, const char* name);

    /*!
     The argument at index as an object. Throws IllegalArgumentException with
     the bare text "TypeError: Not enough arguments" when index is not below
     argumentCount, "Illegal argument: The argument is not an Object" when it
     is no object and "Illegal argument: The argument is a null object" when
     it is null.
    */
    static JSObjectRef ArgToObjectCheckType(JSContextRef ctx, size_t argumentCount, const JSValueRef arguments[],
                                            size_t index);

    /*! True for a script Array, a typed array or an ArrayBuffer: the values that convert to a core Array. */
    static bool isArray(JSContextRef ctx, JSValueRef value);

    // Property reads: tag "Get <name> property as <kind> from object"; a null object reads as missing.

    /*! The property as text; a missing property gives "undefined"; "" on a script exception. */
    static std::string getPropertyAsString(JSContextRef ctx, JSObjectRef object, const char* name);

    /*! The default when the property is undefined, else the property as text; "" on a script exception. */
    static std::string getPropertyAsStringWithDefault(JSContextRef ctx, JSObjectRef object, const char* name,
                                                      const std::string& defaultValue);

    /*! The property when it is a boolean, else the default. */
    static bool getPropertyAsBool(JSContextRef ctx, JSObjectRef object, const char* name, bool defaultValue);

    /*!
     The number truncated toward zero into the signed 32-bit range: NaN gives 0,
     numbers beyond the range (the infinities too) their nearest bound.
    */
    static int32 truncateToInt32(double number);

    /*!
     The property truncated toward zero when it is a number (NaN gives 0, numbers beyond
     the range its nearest bound), else the default.
    */
    static int32 getPropertyAsInt32(JSContextRef ctx, JSObjectRef object, const char* name, int32 defaultValue);

    /*! The property when it is a number, else the default. */
    static double getPropertyAsDouble(JSContextRef ctx, JSObjectRef object, const char* name, double defaultValue);

    /*! The property as an object; null (reported) when it is missing, null or undefined. */
    static JSObjectRef getPropertyAsObject(JSContextRef ctx, JSObjectRef object, const char* name);

    /*! The raw property; undefined when missing, null on a script exception. */
    static JSValueRef getPropertyAsValue(JSContextRef ctx, JSObjectRef object, const char* name);
    static JSValueRef getPropertyAsValue(JSContextRef ctx, JSObjectRef object, const PropertyName& name);

    // Property writes: an ordinary property, or a read-only one; false on a script exception
    // (tag "Set <name> property as <kind> from object").

    static bool setPropertyAsString(JSContextRef ctx, JSObjectRef object, const char* name, const std::string& text,
                                    bool readOnly);
    static bool setPropertyAsBool(JSContextRef ctx, JSObjectRef object, const char* name, bool value, bool readOnly);
    static bool setPropertyAsObject(JSContextRef ctx, JSObjectRef object, const char* name, JSObjectRef value,
                                    bool readOnly);
    static bool setPropertyAsObject(JSContextRef ctx, JSObjectRef object, const PropertyName& name, JSObjectRef value,
                                    bool readOnly);
    static bool setPropertyAsValue(JSContextRef ctx, JSObjectRef object, const char* name, JSValueRef value,
                                   bool readOnly);

    // Arrays.

    /*!
     Appends the elements 0 to length - 1 of object to values; an element whose
     read throws is reported (tag "Get <index> index from JSArray") and skipped.
    */
    static void arrayToVector(JSContextRef ctx, JSObjectRef object, std::vector<JSValueRef>& values);

    /*! A script Array of the values; null on a script exception (tag "Create JS Array From Vector"). */
    static JSObjectRef createJSArrayFromVector(JSContextRef ctx, const std::vector<JSValueRef>& values);

    /*! A script Array of script strings, in order. */
    static JSObjectRef createJSArrayFromStrings(JSContextRef ctx, const std::vector<std::string>& texts);

    // Value trees and functions.

    /*!
     The script value of a core value tree: null for an empty pointer, booleans,
     numbers, strings, Arrays, Dictionaries (keys set in sorted order), the
     script array of a Float32 typed-array wrapper, the value of a
     JSValueWrapper, a callable object for a Function, an object with
     "message" and "code" for an Error, undefined for anything else.
     Throws IllegalStateException for a typed-array wrapper without an array,
     and IllegalArgumentException for a tree that contains itself or is nested
     deeper than 64 levels.
    */
    static JSValueRef objectToJSValue(const com::tessarine::core::SPObject& object, JSContextRef ctx);

    /*! A plain object with "message" and "code" (the code read as unsigned). */
    static JSObjectRef makeErrorObject(JSContextRef ctx, const com::tessarine::core::SPError& error);

    /*!
     The core value of a script value: empty for null, undefined and what
     cannot be converted; a String, a Boolean, a Float64 for every number; an
     Array for Arrays, typed arrays and ArrayBuffers; a Function calling a
     script function (kept alive by a JSProtectedObject); a Dictionary of the
     enumerable properties of any other object.
     Throws IllegalArgumentException for an object that contains itself (an
     object reached twice along one path) or is nested deeper than 64 levels;
     an object shared by two branches converts.
    */
    static com::tessarine::core::SPObject jsValueToObject(JSContextRef ctx, JSValueRef value);

    /*!
     Calls the held script function in the global context with the converted
     arguments (no this, tag "SPFunction") and answers its converted result,
     empty when it threw or the function's context has ended.
    */
    static com::tessarine::core::SPObject callProtectedFunction(const com::tessarine::core::Function::Arguments& arguments,
                                                const SPJSProtectedObject& function);

    /*!
     Calls the held script function at once, on the calling thread; the
     completion, when there is one, is posted to the main loop with the result
     and no error (a script exception gives an empty result and no error).
    */
    static void callProtectedFunctionAsync(const com::tessarine::core::Function::Arguments& arguments,
                                           const com::tessarine::core::Function::AsyncFunctionCallback& completion,
                                           const SPJSProtectedObject& function);

    /*!
     Calls function; a script exception is reported under tag and a native
     exception thrown during the call is logged; both answer null. Nothing
     leaves this call.
    */
    static JSValueRef CallJSFunction(JSContextRef ctx, JSObjectRef function, JSObjectRef thisObject,
                                     size_t argumentCount, const JSValueRef arguments[], const std::string& tag);
    static JSValueRef CallJSFunction(JSContextRef ctx, JSObjectRef function, JSObjectRef thisObject,
                                     size_t argumentCount, const JSValueRef arguments[], const char* tag);

    /*!
     Logs the exception at ERROR, module "JS", as "JavaScript Exception%s: %s":
     the location " (Line: <line> File: '<file>' Tag: '<tag>')" (each part only
     when known; the file is the exception's source, else file), then the
     exception's text. With error set, stores there an Error of code 0 whose
     message is the location text. A null exception does nothing.
     notifyWindow: the window's "error" listeners and handler are then called
     with the exception, the file and the line (as strings), when there is a
     window.
    */
    static void PrintException(JSContextRef ctx, JSValueRef exception, const std::string& tag, const std::string& file,
                               bool notifyWindow, com::tessarine::core::SPError* error);

    /*! The font of a CSS font text from a cache of the 50 last added; empty (not cached) when it does not parse. */
    static com::tessarine::core::SPFont getCachedFont(const std::string& text);

    // CSS.

    /*! The name and value pairs of an inline style text; a later name replaces an earlier one. */
    static StyleMap parseStyle(const std::string& text);

    /*!
     The matrix of the style's transform ("transform", else "-webkit-transform")
     about its origin ("transform-origin", else "-webkit-transform-origin",
     else the middle) on an element of the given size; empty when there is no
     transform function.
    */
    static SPTransformationMatrix parseTransform(const StyleMap& style, float32 width, float32 height);

    /*! Reads the value's text as a CSS colour into color; false (color untouched) when it does not parse. */
    static bool valueToColor(JSContextRef ctx, JSValueRef value, com::tessarine::core::Color4<unsigned char>& color);

private:
    JSUtilities() = delete;
};

} // namespace utils
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
