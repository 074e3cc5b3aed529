/*
 * Puts native drawing functions on the script's Math object, so that a script can draw by calling
 * them with a 2D context as this. install walks a table whose callbacks are instances of fast;
 * fast looks up the graphics context behind this, wraps the raw arguments in a FastCall and passes
 * both to a routine. The routine reads its numbers through the FastCall and forwards them to a
 * GraphicsContext method, or to CanvasRoutines for images and matrices. A new function needs a
 * table row and, where no template fits, a routine of its own.
 */
#include "com/tessarine/service/js/core/CanvasMathFunctions.h"

#include <cmath>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/service/js/core/CanvasRoutines.h"
#include "com/tessarine/service/js/core/JSCanvasRenderingContext2D.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::graphics::GraphicsContext;
using com::tessarine::core::graphics::SPGraphicsContext;
using com::tessarine::service::js::utils::JSUtilities;

namespace {

// A call of a Math function: its arguments read with the engine's number conversion, the first exception kept.
class FastCall {
public:
    // Only borrows the engine's argument array and exception slot, so a FastCall must not outlive
    // the callback that made it.
    FastCall(JSContextRef ctx, size_t count, const JSValueRef* arguments, JSValueRef* exception)
        : ctx(ctx), count(count), arguments(arguments), exception(exception) {}

    // Argument i as a float: a missing one is NaN.
    float32 number(size_t i) const {
        if (i >= count) {
            return NAN;
        }
        // Each conversion gets its own slot, so that a later failure cannot replace the first: if
        // arguments 1 and 3 both throw in turn, *exception keeps the one from argument 1.
        JSValueRef thrown = nullptr;
        const double value = JSValueToNumber(ctx, arguments[i], &thrown);
        if (thrown != nullptr && *exception == nullptr) {
            *exception = thrown;
        }
        // JSValueToNumber answers NaN when it throws, so the routine still runs to its end, with
        // NaN in that place.
        return static_cast<float32>(value);
    }

    // Converts in index order, so script code run by a conversion (a valueOf) runs in argument
    // order too. out needs room for n values; first skips leading arguments, so with first = 1
    // out[0] is argument 1.
    void numbers(float32* out, size_t n, size_t first = 0) const {
        for (size_t i = 0; i < n; ++i) {
            out[i] = number(first + i);
        }
    }

    JSContextRef ctx;
    size_t count;
    const JSValueRef* arguments;
    JSValueRef* exception;
};

// Used as a template argument, so each routine yields its own plain function. The engine's
// callback type needs that, because it has no parameter for user data.
typedef void (*Routine)(GraphicsContext&, const FastCall&);

// The function of a routine: it runs only on a 2D context that still draws; the answer is always 0.
template <Routine routine>
JSValueRef fast(JSContextRef ctx, JSObjectRef, JSObjectRef thisObject, size_t argumentCount,
                const JSValueRef arguments[], JSValueRef* exception) {
    // Held in a local for the whole routine, because converting an argument can run script code.
    const SPGraphicsContext graphics = JSCanvasRenderingContext2D::getGraphicsContext(ctx, thisObject);
    // Without a graphics context the arguments are not even converted, so a valueOf that would
    // throw is not called.
    if (graphics) {
        routine(*graphics, FastCall(ctx, argumentCount, arguments, exception));
    }
    return JSValueMakeNumber(ctx, 0);
}

template <void (GraphicsContext::*apply)()> void noArguments(GraphicsContext& graphics, const FastCall&) {
    (graphics.*apply)();
}

// The type of the member pointer selects the overload with two float32 parameters, so overloaded
// methods need no cast in the table.
template <void (GraphicsContext::*apply)(float32, float32)> void twoNumbers(GraphicsContext& graphics,
                                                                             const FastCall& call) {
    (graphics.*apply)(call.number(0), call.number(1));
}

template <void (GraphicsContext::*apply)(float32, float32, float32, float32)>
void fourNumbers(GraphicsContext& graphics, const FastCall& call) {
    (graphics.*apply)(call.number(0), call.number(1), call.number(2), call.number(3));
}

template <void (GraphicsContext::*apply)(const com::tessarine::core::TransformationMatrix&)>
void matrix(GraphicsContext& graphics, const FastCall& call) {
    float32 values[6];
    // With only five arguments, values[5] is NaN and goes into the matrix like any other number.
    call.numbers(values, 6);
    (graphics.*apply)(CanvasRoutines::affine(values));
}

void rotate(GraphicsContext& graphics, const FastCall& call) {
    graphics.rotate(call.number(0));
}

void beginPath(GraphicsContext& graphics, const FastCall& call) {
    // A single argument counts as none: qplxbeginpath(5) takes the plain form and never converts
    // the 5.
    if (call.count >= 2) {
        graphics.beginPath(call.number(0), call.number(1));
    } else {
        graphics.beginPath();
    }
}

void bezierCurveTo(GraphicsContext& graphics, const FastCall& call) {
    float32 n[6];
    call.numbers(n, 6);
    graphics.bezierCurveTo(n[0], n[1], n[2], n[3], n[4], n[5]);
}

void arc(GraphicsContext& graphics, const FastCall& call) {
    float32 n[5];
    call.numbers(n, 5);
    // Follows script truthiness, so the string "false" counts as true. The flag is inverted for
    // arc: five arguments pass 1, a sixth that is true passes 0.
    const bool anticlockwise = call.count >= 6 && JSValueToBoolean(call.ctx, call.arguments[5]);
    graphics.arc(n[0], n[1], n[2], n[3], n[4], anticlockwise ? 0 : 1);
}

void arcTo(GraphicsContext& graphics, const FastCall& call) {
    float32 n[5];
    call.numbers(n, 5);
    graphics.arcTo(n[0], n[1], n[2], n[3], n[4]);
}

void drawImage(GraphicsContext& graphics, const FastCall& call) {
    // An image alone or with 2, 4 or 8 numbers. This check also guarantees that arguments[0]
    // exists and that the numbers fit the array of 8 below.
    if (call.count != 1 && call.count != 3 && call.count != 5 && call.count != 9) {
        return;
    }
    // Looked up before any number is converted, so a call with something other than an image ends
    // without running conversions.
    const SPWebKitTexture node = CanvasRoutines::imageNodeOf(call.ctx, call.arguments[0]);
    if (!node) {
        return;
    }
    float32 numbers[8];
    // Skips the image: of 5 arguments, 1 to 4 land in numbers[0] to numbers[3] and the count
    // passed on is 4.
    call.numbers(numbers, call.count - 1, 1);
    CanvasRoutines::drawImage(graphics, node, numbers, call.count - 1);
}

// length is just what a script reads from the function's length property; it does not limit or
// check the arguments of a call.
struct MathFunction {
    const char* name;
    JSObjectCallAsFunctionCallback callback;
    int length;
};

const MathFunction mathFunctions[] = {
    {"qplxsave", fast<noArguments<&GraphicsContext::save>>, 0},
    {"qplxrestore", fast<noArguments<&GraphicsContext::restore>>, 0},
    {"qplxdrawimage", fast<drawImage>, 9},
    {"qplxtranslate", fast<twoNumbers<&GraphicsContext::translate>>, 2},
    {"qplxscale", fast<twoNumbers<&GraphicsContext::scale>>, 2},
    {"qplxrotate", fast<rotate>, 1},
    {"qplxsettransform", fast<matrix<&GraphicsContext::setTransform>>, 6},
    {"qplxtransform", fast<matrix<&GraphicsContext::transform>>, 6},
    {"qplxlineto", fast<twoNumbers<&GraphicsContext::lineTo>>, 2},
    {"qplxmoveto", fast<twoNumbers<&GraphicsContext::moveTo>>, 2},
    {"qplxbeginpath", fast<beginPath>, 2},
    {"qplxbeziercurveto", fast<bezierCurveTo>, 6},
    {"qplxquadraticcurveto", fast<fourNumbers<&GraphicsContext::quadraticCurveTo>>, 4},
    {"qplxfill", fast<noArguments<&GraphicsContext::fill>>, 0},
    {"qplxstroke", fast<noArguments<&GraphicsContext::stroke>>, 0},
    {"qplxclosepath", fast<noArguments<&GraphicsContext::closePath>>, 0},
    {"qplxfillrect", fast<fourNumbers<&GraphicsContext::fillRect>>, 4},
    {"qplxstrokerect", fast<fourNumbers<&GraphicsContext::strokeRect>>, 4},
    {"qplxrect", fast<fourNumbers<&GraphicsContext::rect>>, 4},
    {"qplxarc", fast<arc>, 6},
    {"qplxarcto", fast<arcTo>, 5},
    {"qplxclip", fast<noArguments<&GraphicsContext::clip>>, 0},
};

void setProperty(JSContextRef ctx, JSObjectRef object, const char* name, JSValueRef value,
                 JSPropertyAttributes attributes) {
    JSStringRef key = JSStringCreateWithUTF8CString(name);
    JSValueRef exception = nullptr;
    JSObjectSetProperty(ctx, object, key, value, attributes, &exception);
    JSStringRelease(key);
    // An exception from the set goes to PrintException and not to the caller, so install carries
    // on with the next entry.
    JSUtilities::PrintException(ctx, exception, "Canvas Math functions", "", false, nullptr);
}

} // namespace

void CanvasMathFunctions::install(JSContextRef ctx) {
    const JSObjectRef math = JSUtilities::getPropertyAsObject(ctx, JSContextGetGlobalObject(ctx), "Math");
    if (math == nullptr) {
        QPLX_LOG_ERROR_MODULE("JS", "No Math object: the fast canvas functions are missing");
        return;
    }
    for (const MathFunction& entry : mathFunctions) {
        JSStringRef name = JSStringCreateWithUTF8CString(entry.name);
        const JSObjectRef function = JSObjectMakeFunctionWithCallback(ctx, name, entry.callback);
        JSStringRelease(name);
        // A new function's length is 0 and read-only but configurable: replaced by the declared one.
        JSStringRef length = JSStringCreateWithUTF8CString("length");
        JSObjectDeleteProperty(ctx, function, length, nullptr);
        JSStringRelease(length);
        setProperty(ctx, function, "length", JSValueMakeNumber(ctx, entry.length),
                    kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontEnum);
        // function needs no protection before this: the engine scans the stack for references, and
        // from here on the property of Math keeps it reachable.
        setProperty(ctx, math, entry.name, function, kJSPropertyAttributeDontEnum);
    }
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
