#ifndef COM_TESSARINE_SERVICE_JS_CORE_CANVASMATHFUNCTIONS_H
#define COM_TESSARINE_SERVICE_JS_CORE_CANVASMATHFUNCTIONS_H

#include <JavaScriptCore/JavaScript.h>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class CanvasMathFunctions
 The 22 fast drawing functions on Math, "qplxsave" to "qplxclip": each
 treats its this as a 2D context and performs one drawing call. Unlike the
 context's methods they check no argument count (except qplxbeginpath and
 qplxdrawimage) and convert every number with the engine's full
 conversion, so strings convert and a missing number is NaN. Each answers
 0. A this (or an image) of another class is ignored. An exception thrown
 while converting a number reaches the script after the drawing call.
 The functions are not enumerable and have the declared lengths.
 Main thread only.
*/
class CanvasMathFunctions {
public:
    /*! Puts the functions on the Math object of ctx's global object. */
    static void install(JSContextRef ctx);
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
