#include "com/tessarine/service/js/core/JSCanvasRenderingContext2D.h"

#include <memory>
#include <string>

#include "com/tessarine/core/Logger.h"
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

#define QPLX_CANVAS_GETTER(name) JSValueRef name(JSContextRef ctx, JSObjectRef object, JSStringRef, JSValueRef*)
#define QPLX_CANVAS_SETTER(name)                                                                                       \
    bool name(JSContextRef ctx, JSObjectRef object, JSStringRef, JSValueRef value, JSValueRef* exception)

QPLX_CANVAS_GETTER(getGlobalAlpha) {
    const SPGraphicsContext graphics = JSCanvasRenderingContext2D::getGraphicsContext(ctx, object);
    return graphics ? JSValueMakeNumber(ctx, graphics->getGlobalAlpha()) : JSValueMakeUndefined(ctx);
}

QPLX_CANVAS_SETTER(setGlobalAlpha) {
    (void)exception;
    const SPGraphicsContext graphics = JSCanvasRenderingContext2D::getGraphicsContext(ctx, object);
    if (graphics) {
        // A value that is no number reads as 2, which the graphics context ignores as it does NaN.
        graphics->setGlobalAlpha(static_cast<float32>(JSUtilities::toNumberOrDefault(ctx, value, 2.0)));
    }
    return true;
}

QPLX_CANVAS_GETTER(getLineWidth) {
    const SPGraphicsContext graphics = JSCanvasRenderingContext2D::getGraphicsContext(ctx, object);
    return graphics ? JSValueMakeNumber(ctx, graphics->getLineWidth()) : JSValueMakeUndefined(ctx);
}

QPLX_CANVAS_SETTER(setLineWidth) {
    const SPGraphicsContext graphics = JSCanvasRenderingContext2D::getGraphicsContext(ctx, object);
    if (graphics) {
        double width = JSUtilities::toNumberOrDefault(ctx, value, 0.0);
        if (width == 0.0) {
            width = JSValueToNumber(ctx, value, exception);
        }
        graphics->setLineWidth(static_cast<float32>(width));
    }
    return true;
}

// fillStyle and strokeStyle: the value is kept as it was given; a string sets the colour type (and the colour when
// it parses), a pattern or gradient object its style.
struct StyleSide {
    const char* property;
    void (GraphicsContext::*setStyleType)(GraphicsContext::StyleType);
    void (GraphicsContext::*setColor)(const Color4<unsigned char>&);
    void (GraphicsContext::*setPattern)(const com::tessarine::core::graphics::Pattern&);
    void (GraphicsContext::*setGradient)(const com::tessarine::core::graphics::Gradient&);
};

const StyleSide fillSide = {"__fillStyle__", &GraphicsContext::setFillStyleType, &GraphicsContext::setFillColor,
                            &GraphicsContext::setFillPattern, &GraphicsContext::setFillGradient};
const StyleSide strokeSide = {"__strokeStyle__", &GraphicsContext::setStrokeStyleType,
                              &GraphicsContext::setStrokeColor, &GraphicsContext::setStrokePattern,
                              &GraphicsContext::setStrokeGradient};

template <const StyleSide& side> QPLX_CANVAS_GETTER(getStyle) {
    if (!JSCanvasRenderingContext2D::getGraphicsContext(ctx, object)) {
        return JSValueMakeUndefined(ctx);
    }
    return JSUtilities::getPropertyAsValue(ctx, object, side.property);
}

template <const StyleSide& side> QPLX_CANVAS_SETTER(setStyle) {
    (void)exception;
    const SPGraphicsContext graphics = JSCanvasRenderingContext2D::getGraphicsContext(ctx, object);
    if (!graphics) {
        return true;
    }
    JSUtilities::setPropertyAsValue(ctx, object, side.property, value, false);
    GraphicsContext& context = *graphics;
    if (JSValueIsString(ctx, value)) {
        (context.*side.setStyleType)(GraphicsContext::STYLE_TYPE_COLOR);
        Color4<unsigned char> color;
        if (JSUtilities::valueToColor(ctx, value, color)) {
            (context.*side.setColor)(color);
        }
    } else if (const auto* pattern = JSPattern::getPattern(ctx, value)) {
        (context.*side.setPattern)(*pattern);
        (context.*side.setStyleType)(GraphicsContext::STYLE_TYPE_PATTERN);
    } else if (const auto* gradient = JSGradient::getGradient(ctx, value)) {
        (context.*side.setGradient)(*gradient);
        (context.*side.setStyleType)(GraphicsContext::STYLE_TYPE_GRADIENT);
    }
    return true;
}

// An enumerated property: its name table both ways; an unknown name writes back the current value.
template <typename Value, Value (GraphicsContext::*get)() const, void (GraphicsContext::*set)(Value),
          bool (*lookup)(const std::string&, Value&), const char* (*nameOf)(Value)>
struct EnumeratedProperty {
    static QPLX_CANVAS_GETTER(getter) {
        const SPGraphicsContext graphics = JSCanvasRenderingContext2D::getGraphicsContext(ctx, object);
        return graphics ? JSUtilities::makeJSString(ctx, nameOf(((*graphics).*get)())) : JSValueMakeUndefined(ctx);
    }

    static QPLX_CANVAS_SETTER(setter) {
        (void)exception;
        const SPGraphicsContext graphics = JSCanvasRenderingContext2D::getGraphicsContext(ctx, object);
        if (graphics) {
            Value current = ((*graphics).*get)();
            lookup(JSUtilities::valueToString(ctx, value), current);
            ((*graphics).*set)(current);
        }
        return true;
    }
};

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

QPLX_CANVAS_GETTER(getFont) {
    const SPGraphicsContext graphics = JSCanvasRenderingContext2D::getGraphicsContext(ctx, object);
    if (!graphics) {
        return JSValueMakeUndefined(ctx);
    }
    const SPFont font = graphics->getFont();
    return JSUtilities::makeJSString(ctx, font ? font->toString() : std::string());
}

QPLX_CANVAS_SETTER(setFont) {
    (void)exception;
    const SPGraphicsContext graphics = JSCanvasRenderingContext2D::getGraphicsContext(ctx, object);
    if (graphics) {
        const SPFont font = JSUtilities::getCachedFont(JSUtilities::valueToString(ctx, value));
        if (font) {
            graphics->setFont(font);
        }
    }
    return true;
}

// The context object last found by a class test: a drawing loop calls its methods on one context.
ClassTestMemo contextMemo;

void finalize(JSObjectRef object) {
    contextMemo.forget(object);
    CanvasContextRecord* record = static_cast<CanvasContextRecord*>(JSObjectGetPrivate(object));
    if (record != nullptr) {
        record->end();
        delete record;
    }
}

} // namespace

void JSCanvasRenderingContext2D::init() {
    static const JSStaticValue values[] = {
        {"globalAlpha", getGlobalAlpha, setGlobalAlpha, kJSPropertyAttributeNone},
        {"lineWidth", getLineWidth, setLineWidth, kJSPropertyAttributeNone},
        {"strokeStyle", getStyle<strokeSide>, setStyle<strokeSide>, kJSPropertyAttributeNone},
        {"fillStyle", getStyle<fillSide>, setStyle<fillSide>, kJSPropertyAttributeNone},
        {"globalCompositeOperation", CompositeProperty::getter, CompositeProperty::setter, kJSPropertyAttributeNone},
        {"textBaseline", BaselineProperty::getter, BaselineProperty::setter, kJSPropertyAttributeNone},
        {"textAlign", AlignProperty::getter, AlignProperty::setter, kJSPropertyAttributeNone},
        {"font", getFont, setFont, kJSPropertyAttributeNone},
        {"lineCap", CapProperty::getter, CapProperty::setter, kJSPropertyAttributeNone},
        {"lineJoin", JoinProperty::getter, JoinProperty::setter, kJSPropertyAttributeNone},
        {nullptr, nullptr, nullptr, 0},
    };
    defineClass("CanvasRenderingContext2D", values, CanvasDrawingFunctions::getFunctions(), object_init, finalize);
}

void JSCanvasRenderingContext2D::releaseClass() {
    contextMemo.clear();
    MeasureTextCache::clear();
    JSAbstractObject::releaseClass();
}

void JSCanvasRenderingContext2D::exportConstructor(JSContextRef ctx) {
    CanvasMathFunctions::install(ctx);
}

JSObjectRef JSCanvasRenderingContext2D::makeObject(JSContextRef ctx, const SPGraphicsContext& graphicsContext) {
    std::unique_ptr<CanvasRenderingContext> record(new CanvasRenderingContext(graphicsContext));
    const JSObjectRef object = makeObjectWithPrivate(ctx, static_cast<CanvasContextRecord*>(record.get()));
    if (object != nullptr) {
        record.release();
    }
    return object;
}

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

void JSCanvasRenderingContext2D::setGraphicsContext(JSContextRef ctx, JSValueRef value,
                                                    const SPGraphicsContext& graphicsContext) {
    CanvasContextRecord* record = getRecord(ctx, value);
    if (record != nullptr) {
        record->setGraphicsContext(graphicsContext);
    }
}

void JSCanvasRenderingContext2D::object_init(JSContextRef ctx, JSObjectRef object) {
    JSStringRef script = JSStringCreateWithUTF8CString(BINDING_SCRIPT);
    JSValueRef exception = nullptr;
    JSEvaluateScript(ctx, script, object, nullptr, 0, &exception);
    JSStringRelease(script);
    if (exception != nullptr) {
        QPLX_LOG_ERROR_MODULE("JS", "Canvas init: %s", JSUtilities::valueToString(ctx, exception));
    }
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#undef QPLX_CANVAS_GETTER
#undef QPLX_CANVAS_SETTER
