#ifndef COM_TESSARINE_SERVICE_JS_CORE_NUMBERARGUMENTS_H
#define COM_TESSARINE_SERVICE_JS_CORE_NUMBERARGUMENTS_H

#include <JavaScriptCore/JavaScript.h>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class NumberArguments
 Reads numeric arguments as the 2D context's methods take them: a number
 or a boolean as it is (true 1, false 0), anything else the default, and
 never runs script.

 The engine's API takes the engine's lock for each number it hands out,
 which costs as much as the method's call itself. A 64-bit engine passes a
 number in the value itself (an int32 under a tag, or a double moved by a
 fixed offset), so numbers are read from that encoding directly, once a
 first check has found that it gives the API's answer for a table of
 numbers (int32 bounds, fractions, -0, infinities, NaN). When it does not,
 every number goes through the API.

 Main thread only.
*/
class NumberArguments {
public:
    /*! value as a number or boolean; defaultValue for anything else (null included). */
    static double read(JSContextRef ctx, JSValueRef value, double defaultValue);

    /*! Whether numbers are read from their encoding (the first check, made on the first call, passed). */
    static bool readsEncoding(JSContextRef ctx);

    /*! The number encoded in value, a number value of a 64-bit engine. */
    static double decode(JSValueRef value);
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
