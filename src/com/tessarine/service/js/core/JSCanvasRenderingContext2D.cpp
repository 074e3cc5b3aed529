/*
 * Gives scripts a drawing context object whose properties and functions act on a native
 * GraphicsContext. makeObject ties a record to the script object as its private data, and the
 * property callbacks go from call.self through getGraphicsContext and getRecord back to that
 * record, answering undefined or doing nothing when it yields no graphics context. The memo shared
 * by these lookups skips the class test for the object found last, so finalize and releaseClass
 * have to drop what it holds. Style values live twice, as given on the script object and as
 * converted in the graphics context; forgetStyles clears just the first copy.
 */
#include "com/tessarine/service/js/core/JSCanvasRenderingContext2D.h"

#include <initializer_list>
#include <memory>
#include <string>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/service/js/core/BindingCall.h"
#include "com/tessarine/service/js/core/CanvasDrawingFunctions.h"
#include "com/tessarine/service/js/core/CanvasMathFunctions.h"
#include "com/tessarine/service/js/core/CanvasStyleNames.h"
#include "com/tessarine/service/js/core/ClassTestMemo.h"
#include "com/tessarine/service/js/core/JSGradient.h"
#include "com/tessarine/service/js/core/JSPattern.h"
#include "com/tessarine/service/js/core/MeasureTextCache.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::Color4;
using com::tessarine::core::SPFont;
using com::tessarine::core::graphics::GraphicsContext;
using com::tessarine::core::graphics::SPGraphicsContext;
using com::tessarine::service::js::utils::JSUtilities;

namespace {

// The record of a 2D context object: the shared record of canvas contexts, of the 2D kind.
class CanvasRenderingContext : public CanvasContextRecord {
public:
    explicit CanvasRenderingContext(const SPGraphicsContext& graphicsContext) : CanvasContextRecord(graphicsContext) {}
};

// Assigns Math's fast functions to the context's methods of the same names. The methods are read-only functions
// of the class, on each object (the class has no automatic prototype), so in this non-strict script every
// assignment is ignored and the class methods stay.
const char* const BINDING_SCRIPT =
    "this.save = Math.qplxsave; this.restore = Math.qplxrestore; this.drawImage = Math.qplxdrawimage; "
    "this.translate = Math.qplxtranslate, this.scale = Math.qplxscale; this.rotate = Math.qplxrotate; "
    "this.setTransform = Math.qplxsettransform; this.transform = Math.qplxtransform; this.lineTo = Math.qplxlineto; "
    "this.moveTo = Math.qplxmoveto; this.beginPath = Math.qplxbeginpath; this.bezierCurveTo = Math.qplxbeziercurveto; "
    "this.quadraticCurveTo = Math.qplxquadraticcurveto; this.fill = Math.qplxfill; this.stroke = Math.qplxstroke; "
    "this.closePath = Math.qplxclosepath; this.fillRect = Math.qplxfillrect; this.strokeRect = Math.qplxstrokerect; "
    "this.rect = Math.qplxrect;this.arc = Math.qplxarc; this.arcTo = Math.qplxarcto; this.clip = Math.qplxclip;";

JSValueRef getGlobalAlpha(const BindingCall& call) {
    const SPGraphicsContext graphics = JSCanvasRenderingContext2D::getGraphicsContext(call.ctx, call.self);
    return graphics ? call.makeNumber(graphics->getGlobalAlpha()) : call.undefined();
}

// The fallback has to lie outside the valid range of 0 to 1: with 0 or 1 in its place, assigning
// an object would change the alpha instead of leaving it alone. The value is narrowed to float32,
// so 0.1 reaches the graphics context as about 0.100000001.
void setGlobalAlpha(const BindingCall& call) {
    const SPGraphicsContext graphics = JSCanvasRenderingContext2D::getGraphicsContext(call.ctx, call.self);
    if (graphics) {
        // A value that is no number reads as 2, which the graphics context ignores as it does NaN.
        graphics->setGlobalAlpha(static_cast<float32>(call.number(0, 2.0)));
    }
}

JSValueRef getLineWidth(const BindingCall& call) {
    const SPGraphicsContext graphics = JSCanvasRenderingContext2D::getGraphicsContext(call.ctx, call.self);
    return graphics ? call.makeNumber(graphics->getLineWidth()) : call.undefined();
}

void setLineWidth(const BindingCall& call) {
    const SPGraphicsContext graphics = JSCanvasRenderingContext2D::getGraphicsContext(call.ctx, call.self);
    if (graphics) {
        double width = call.number(0);
        // A result of 0 is converted once more by JavaScript's own number rules, so the string "5"
        // gives a width of 5 while a real 0 stays 0. Converting an object can run its valueOf, and
        // what that throws is reported through call.exception.
        if (width == 0.0) {
            width = JSValueToNumber(call.ctx, call.args[0], call.exception);
        }
        graphics->setLineWidth(static_cast<float32>(width));
    }
}

// fillStyle and strokeStyle: the value is kept as it was given; a string sets the colour type (and the colour when
// it parses), a pattern or gradient object its style.
struct StyleSide {
    // Name of the property on the context object that holds the value as given. getStyle, setStyle
    // and forgetStyles all take the name from here, so the three cannot drift apart.
    const char* property;
    // Pointers to the GraphicsContext setters of one side; through them a single setStyle serves
    // both fill and stroke.
    void (GraphicsContext::*setStyleType)(GraphicsContext::StyleType);
    void (GraphicsContext::*setColor)(const Color4<unsigned char>&);
    void (GraphicsContext::*setPattern)(const com::tessarine::core::graphics::Pattern&);
    void (GraphicsContext::*setGradient)(const com::tessarine::core::graphics::Gradient&);
};

// The two sides are objects at namespace scope because they are passed as template reference
// arguments, which need static storage. Each instantiation is then a plain function that fits the
// binding tables.
const StyleSide fillSide = {"__fillStyle__", &GraphicsContext::setFillStyleType, &GraphicsContext::setFillColor,
                            &GraphicsContext::setFillPattern, &GraphicsContext::setFillGradient};
const StyleSide strokeSide = {"__strokeStyle__", &GraphicsContext::setStrokeStyleType,
                              &GraphicsContext::setStrokeColor, &GraphicsContext::setStrokePattern,
                              &GraphicsContext::setStrokeGradient};

// The graphics context is looked up only as a gate, so that an object without one answers
// undefined. The value itself comes from the script object, which is why a colour reads back in
// the spelling it was assigned with and not in a normalised form.
template <const StyleSide& side> JSValueRef getStyle(const BindingCall& call) {
    if (!JSCanvasRenderingContext2D::getGraphicsContext(call.ctx, call.self)) {
        return call.undefined();
    }
    return JSUtilities::getPropertyAsValue(call.ctx, call.self, side.property);
}

template <const StyleSide& side> void setStyle(const BindingCall& call) {
    const SPGraphicsContext graphics = JSCanvasRenderingContext2D::getGraphicsContext(call.ctx, call.self);
    if (!graphics) {
        return;
    }
    // Stored before the value is looked at, so even a value that changes no style reads back:
    // after fillStyle = 7 the property is 7 while the graphics context goes on with its former
    // style.
    JSUtilities::setPropertyAsValue(call.ctx, call.self, side.property, call.args[0], false);
    GraphicsContext& context = *graphics;
    if (JSValueIsString(call.ctx, call.args[0])) {
        (context.*side.setStyleType)(GraphicsContext::STYLE_TYPE_COLOR);
        // The colour type is already set when the text is parsed. After a pattern, an unreadable
        // colour name therefore ends the pattern and draws with the colour the graphics context
        // last had.
        Color4<unsigned char> color;
        if (JSUtilities::valueToColor(call.ctx, call.args[0], color)) {
            (context.*side.setColor)(color);
        }
    } else if (const auto* pattern = JSPattern::getPattern(call.ctx, call.args[0])) {
        (context.*side.setPattern)(*pattern);
        (context.*side.setStyleType)(GraphicsContext::STYLE_TYPE_PATTERN);
    } else if (const auto* gradient = JSGradient::getGradient(call.ctx, call.args[0])) {
        (context.*side.setGradient)(*gradient);
        (context.*side.setStyleType)(GraphicsContext::STYLE_TYPE_GRADIENT);
    }
}

// An enumerated property: its name table both ways; an unknown name writes back the current value.
template <typename Value, Value (GraphicsContext::*get)() const, void (GraphicsContext::*set)(Value),
          bool (*lookup)(const std::string&, Value&), const char* (*nameOf)(Value)>
struct EnumeratedProperty {
    static JSValueRef getter(const BindingCall& call) {
        const SPGraphicsContext graphics = JSCanvasRenderingContext2D::getGraphicsContext(call.ctx, call.self);
        return graphics ? call.makeString(nameOf(((*graphics).*get)())) : call.undefined();
    }

    static void setter(const BindingCall& call) {
        const SPGraphicsContext graphics = JSCanvasRenderingContext2D::getGraphicsContext(call.ctx, call.self);
        if (graphics) {
            // Loaded first because the result of lookup is not checked: with lineCap at "round",
            // assigning "foo" leaves current untouched, and the setter below writes round again.
            Value current = ((*graphics).*get)();
            lookup(call.string(0), current);
            ((*graphics).*set)(current);
        }
    }
};

// The accessors and name tables are bound at compile time, so getter and setter need no object and
// can stand in the table of init like handwritten functions. A new enumerated property needs one
// such typedef and one table row.
typedef EnumeratedProperty<GraphicsContext::BlendMode, &GraphicsContext::getGlobalCompositeOperation,
                           &GraphicsContext::setGlobalCompositeOperation, &CanvasStyleNames::compositeOperation,
                           &CanvasStyleNames::compositeOperationName>
    CompositeProperty;
typedef EnumeratedProperty<GraphicsContext::TextBaseline, &GraphicsContext::getTextBaseline,
                           &GraphicsContext::setTextBaseline, &CanvasStyleNames::textBaseline,
                           &CanvasStyleNames::textBaselineName>
    BaselineProperty;
typedef EnumeratedProperty<GraphicsContext::TextAlign, &GraphicsContext::getTextAlign, &GraphicsContext::setTextAlign,
                           &CanvasStyleNames::textAlign, &CanvasStyleNames::textAlignName>
    AlignProperty;
typedef EnumeratedProperty<GraphicsContext::LineCap, &GraphicsContext::getLineCap, &GraphicsContext::setLineCap,
                           &CanvasStyleNames::lineCap, &CanvasStyleNames::lineCapName>
    CapProperty;
typedef EnumeratedProperty<GraphicsContext::LineJoin, &GraphicsContext::getLineJoin, &GraphicsContext::setLineJoin,
                           &CanvasStyleNames::lineJoin, &CanvasStyleNames::lineJoinName>
    JoinProperty;

JSValueRef getFont(const BindingCall& call) {
    const SPGraphicsContext graphics = JSCanvasRenderingContext2D::getGraphicsContext(call.ctx, call.self);
    if (!graphics) {
        return call.undefined();
    }
    const SPFont font = graphics->getFont();
    // A graphics context without a font answers an empty string, which keeps it apart from the
    // undefined of an object without a graphics context.
    return call.makeString(font ? font->toString() : std::string());
}

void setFont(const BindingCall& call) {
    const SPGraphicsContext graphics = JSCanvasRenderingContext2D::getGraphicsContext(call.ctx, call.self);
    if (graphics) {
        // A description that gives no font drops the whole assignment, so the former font stays in
        // use and goes on being what the property reads.
        const SPFont font = JSUtilities::getCachedFont(call.string(0));
        if (font) {
            graphics->setFont(font);
        }
    }
}

// The context object last found by a class test: a drawing loop calls its methods on one context.
ClassTestMemo contextMemo;

void finalize(JSObjectRef object) {
    // The memo compares object addresses, and the collector may give this address to a new object
    // of another class. A stale entry would let that object pass as a context and its private data
    // be read as a record.
    contextMemo.forget(object);
    CanvasContextRecord* record = static_cast<CanvasContextRecord*>(JSObjectGetPrivate(object));
    // There is no record when the object was made without private data.
    if (record != nullptr) {
        // The record is ended while it still exists in full, and only then freed; the script
        // object was its owner since makeObject.
        record->end();
        delete record;
    }
}

} // namespace

void JSCanvasRenderingContext2D::init() {
    // The entry with a null name marks the end of the table for JavaScriptCore, so new properties
    // go above it.
    static const JSStaticValue values[] = {
        {"globalAlpha", bindingGetter<getGlobalAlpha>, bindingSetter<setGlobalAlpha>, kJSPropertyAttributeNone},
        {"lineWidth", bindingGetter<getLineWidth>, bindingSetter<setLineWidth>, kJSPropertyAttributeNone},
        {"strokeStyle", bindingGetter<getStyle<strokeSide>>, bindingSetter<setStyle<strokeSide>>,
         kJSPropertyAttributeNone},
        {"fillStyle", bindingGetter<getStyle<fillSide>>, bindingSetter<setStyle<fillSide>>, kJSPropertyAttributeNone},
        {"globalCompositeOperation", bindingGetter<CompositeProperty::getter>, bindingSetter<CompositeProperty::setter>,
         kJSPropertyAttributeNone},
        {"textBaseline", bindingGetter<BaselineProperty::getter>, bindingSetter<BaselineProperty::setter>,
         kJSPropertyAttributeNone},
        {"textAlign", bindingGetter<AlignProperty::getter>, bindingSetter<AlignProperty::setter>,
         kJSPropertyAttributeNone},
        {"font", bindingGetter<getFont>, bindingSetter<setFont>, kJSPropertyAttributeNone},
        {"lineCap", bindingGetter<CapProperty::getter>, bindingSetter<CapProperty::setter>, kJSPropertyAttributeNone},
        {"lineJoin", bindingGetter<JoinProperty::getter>, bindingSetter<JoinProperty::setter>,
         kJSPropertyAttributeNone},
        {nullptr, nullptr, nullptr, 0},
    };
    // object_init runs for each new object of the class and finalize when one is collected, which
    // makes finalize the place where the record is freed.
    defineClass("CanvasRenderingContext2D", values, CanvasDrawingFunctions::getFunctions(), object_init, finalize);
}

void JSCanvasRenderingContext2D::releaseClass() {
    // Objects of the released class must not be recognised by address later on, so the memo is
    // emptied before the class goes.
    contextMemo.clear();
    MeasureTextCache::clear();
    JSAbstractObject::releaseClass();
}

void JSCanvasRenderingContext2D::exportConstructor(JSContextRef ctx) {
    CanvasMathFunctions::install(ctx);
}

JSObjectRef JSCanvasRenderingContext2D::makeObject(JSContextRef ctx, const SPGraphicsContext& graphicsContext) {
    // The record belongs to the unique_ptr until a script object has taken it over. If no object
    // could be made, it is freed on return and the caller gets null.
    std::unique_ptr<CanvasRenderingContext> record(new CanvasRenderingContext(graphicsContext));
    // Private data is an untyped pointer, and getRecord and finalize read it back as
    // CanvasContextRecord. The cast to that same type before storing keeps the address right
    // whatever the layout of the derived class.
    const JSObjectRef object = makeObjectWithPrivate(ctx, static_cast<CanvasContextRecord*>(record.get()));
    if (object != nullptr) {
        record.release();
    }
    return object;
}

// Only a successful class test is remembered, so other values are tested on each call. The memo's
// flag has no meaning here: false is stored and the recalled value is dropped. The result may also
// be null for an object of the class that has no private data, so callers check the pointer.
CanvasContextRecord* JSCanvasRenderingContext2D::getRecord(JSContextRef ctx, JSValueRef value) {
    bool unused = false;
    if (!contextMemo.recall(value, unused)) {
        if (!isObjectOfClass(ctx, value)) {
            return nullptr;
        }
        contextMemo.remember(value, false);
    }
    return static_cast<CanvasContextRecord*>(JSObjectGetPrivate(const_cast<JSObjectRef>(value)));
}

SPGraphicsContext JSCanvasRenderingContext2D::getGraphicsContext(JSContextRef ctx, JSValueRef value) {
    const CanvasContextRecord* record = getRecord(ctx, value);
    return record != nullptr ? record->getGraphicsContext() : SPGraphicsContext();
}

// Only the record changes: the script object keeps its identity and its stored style values. A
// caller that puts in a fresh graphics context follows up with forgetStyles if the styles are to
// read as new.
void JSCanvasRenderingContext2D::setGraphicsContext(JSContextRef ctx, JSValueRef value,
                                                    const SPGraphicsContext& graphicsContext) {
    CanvasContextRecord* record = getRecord(ctx, value);
    if (record != nullptr) {
        record->setGraphicsContext(graphicsContext);
    }
}

void JSCanvasRenderingContext2D::forgetStyles(JSContextRef ctx, JSValueRef value) {
    // The class test comes first so that properties of these names on an unrelated object are not
    // deleted.
    if (getRecord(ctx, value) == nullptr) {
        return;
    }
    // Only the values for reading back are removed; the styles in the graphics context stay as
    // they are. Deleting a property that was never set does no harm, so one side may be
    // unassigned.
    for (const StyleSide* side : {&fillSide, &strokeSide}) {
        JSStringRef name = JSStringCreateWithUTF8CString(side->property);
        JSObjectDeleteProperty(ctx, const_cast<JSObjectRef>(value), name, nullptr);
        JSStringRelease(name);
    }
}

void JSCanvasRenderingContext2D::object_init(JSContextRef ctx, JSObjectRef object) {
    JSStringRef script = JSStringCreateWithUTF8CString(BINDING_SCRIPT);
    JSValueRef exception = nullptr;
    // The new object is passed as "this"; with null there, the script's assignments would go to
    // the global object.
    JSEvaluateScript(ctx, script, object, nullptr, 0, &exception);
    JSStringRelease(script);
    // A failure is logged and goes no further, so the object is still handed out.
    if (exception != nullptr) {
        QPLX_LOG_ERROR_MODULE("JS", "Canvas init: %s", JSUtilities::valueToString(ctx, exception));
    }
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
