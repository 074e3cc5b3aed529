#include "com/tessarine/service/js/core/JSPath.h"

#include <memory>

#include "com/tessarine/service/js/core/JSNode.h"
#include "com/tessarine/service/js/core/PathData.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::TransformationMatrix;
using com::tessarine::core::path::SPPath;
using com::tessarine::service::js::utils::JSUtilities;

namespace {

const JSPropertyAttributes readOnly = kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontDelete;

SPPathData pathDataOf(JSContextRef ctx, JSValueRef value) {
    JSPath* paths = JSPath::JSClass();
    if (value == nullptr || paths->getClassRef() == nullptr || !JSValueIsObjectOfClass(ctx, value, paths->getClassRef())) {
        return SPPathData();
    }
    return std::dynamic_pointer_cast<PathData>(JSNode::getNativeNode(ctx, value));
}

// Argument i as a float: a number, a boolean as 1 or 0, anything else 0.
float32 number(JSContextRef ctx, const JSValueRef arguments[], size_t i) {
    return static_cast<float32>(JSUtilities::toNumberOrDefault(ctx, arguments[i], 0.0));
}

// The path's matrix, made (and handed to the path) on first use: it maps the points added from now on.
TransformationMatrix& matrixOf(PathData& data) {
    if (!data.matrix) {
        data.matrix = std::make_shared<TransformationMatrix>();
        data.path->setMatrix(data.matrix);
    }
    return *data.matrix;
}

TransformationMatrix affine(JSContextRef ctx, const JSValueRef arguments[]) {
    TransformationMatrix matrix;
    matrix.setAffine(number(ctx, arguments, 0), number(ctx, arguments, 1), number(ctx, arguments, 2),
                     number(ctx, arguments, 3), number(ctx, arguments, 4), number(ctx, arguments, 5));
    return matrix;
}

// A path function's body: runs with the node's data when the node still has its path.
#define QPLX_PATH_FUNCTION(name)                                                                                       \
    void name##Body(JSContextRef ctx, PathData& data, size_t argumentCount, const JSValueRef arguments[]);            \
    JSValueRef name(JSContextRef ctx, JSObjectRef, JSObjectRef thisObject, size_t argumentCount,                      \
                    const JSValueRef arguments[], JSValueRef*) {                                                       \
        const SPPathData data = pathDataOf(ctx, thisObject);                                                           \
        if (data && data->path) {                                                                                      \
            name##Body(ctx, *data, argumentCount, arguments);                                                          \
        }                                                                                                              \
        return JSValueMakeUndefined(ctx);                                                                              \
    }                                                                                                                  \
    void name##Body(JSContextRef ctx, PathData& data, size_t argumentCount, const JSValueRef arguments[])

QPLX_PATH_FUNCTION(beginPath) {
    data.path->beginPath();
    if (argumentCount == 2) {
        data.path->moveTo(number(ctx, arguments, 0), number(ctx, arguments, 1));
    }
}

QPLX_PATH_FUNCTION(moveTo) {
    if (argumentCount == 2) {
        data.path->moveTo(number(ctx, arguments, 0), number(ctx, arguments, 1));
    }
}

QPLX_PATH_FUNCTION(lineTo) {
    if (argumentCount == 2) {
        data.path->lineTo(number(ctx, arguments, 0), number(ctx, arguments, 1));
    }
}

QPLX_PATH_FUNCTION(arc) {
    if (argumentCount >= 5) {
        const bool anticlockwise = argumentCount > 5 && number(ctx, arguments, 5) != 0.0f;
        data.path->arc(number(ctx, arguments, 0), number(ctx, arguments, 1), number(ctx, arguments, 2),
                       number(ctx, arguments, 3), number(ctx, arguments, 4), !anticlockwise);
    }
}

QPLX_PATH_FUNCTION(arcTo) {
    // Reusable paths draw no tangent arcs.
    (void)ctx;
    (void)data;
    (void)argumentCount;
    (void)arguments;
}

QPLX_PATH_FUNCTION(bezierCurveTo) {
    if (argumentCount == 6) {
        data.path->bezierCurveTo(number(ctx, arguments, 0), number(ctx, arguments, 1), number(ctx, arguments, 2),
                                 number(ctx, arguments, 3), number(ctx, arguments, 4), number(ctx, arguments, 5));
    }
}

QPLX_PATH_FUNCTION(quadraticCurveTo) {
    if (argumentCount == 4) {
        data.path->quadraticCurveTo(number(ctx, arguments, 0), number(ctx, arguments, 1), number(ctx, arguments, 2),
                                    number(ctx, arguments, 3));
    }
}

QPLX_PATH_FUNCTION(closePath) {
    (void)ctx;
    (void)argumentCount;
    (void)arguments;
    data.path->closePath();
}

QPLX_PATH_FUNCTION(rect) {
    if (argumentCount == 4) {
        data.path->rect(number(ctx, arguments, 0), number(ctx, arguments, 1), number(ctx, arguments, 2),
                        number(ctx, arguments, 3));
    }
}

QPLX_PATH_FUNCTION(translate) {
    if (argumentCount == 2) {
        matrixOf(data).translate(number(ctx, arguments, 0), number(ctx, arguments, 1));
    }
}

QPLX_PATH_FUNCTION(rotate) {
    if (argumentCount == 1) {
        matrixOf(data).rotate(0.0f, 0.0f, 1.0f, number(ctx, arguments, 0));
    }
}

QPLX_PATH_FUNCTION(scale) {
    if (argumentCount == 2) {
        matrixOf(data).scale(number(ctx, arguments, 0), number(ctx, arguments, 1));
    }
}

QPLX_PATH_FUNCTION(setTransform) {
    if (argumentCount >= 6) {
        matrixOf(data).setAffine(number(ctx, arguments, 0), number(ctx, arguments, 1), number(ctx, arguments, 2),
                                 number(ctx, arguments, 3), number(ctx, arguments, 4), number(ctx, arguments, 5));
    }
}

QPLX_PATH_FUNCTION(transform) {
    if (argumentCount >= 6) {
        matrixOf(data).multiply(affine(ctx, arguments));
    }
}

#undef QPLX_PATH_FUNCTION

void initialize(JSContextRef, JSObjectRef) {}

void finalize(JSObjectRef) {}

JSObjectRef construct(JSContextRef ctx, JSObjectRef, size_t, const JSValueRef[], JSValueRef*) {
    return JSPath::JSClass()->makeObject(ctx);
}

} // namespace

JSPath* JSPath::sharedInstance = nullptr;

JSPath::JSPath() : JSAbstractObject(true) {
    constructorName = "Path";
}

JSPath* JSPath::JSClass() {
    return getSharedInstance(sharedInstance);
}

void JSPath::init() {
    static const JSStaticFunction functions[] = {
        {"beginPath", beginPath, readOnly},
        {"moveTo", moveTo, readOnly},
        {"lineTo", lineTo, readOnly},
        {"arc", arc, readOnly},
        {"arcTo", arcTo, readOnly},
        {"bezierCurveTo", bezierCurveTo, readOnly},
        {"quadraticCurveTo", quadraticCurveTo, readOnly},
        {"closePath", closePath, readOnly},
        {"rect", rect, readOnly},
        {"translate", translate, readOnly},
        {"rotate", rotate, readOnly},
        {"scale", scale, readOnly},
        {"setTransform", setTransform, readOnly},
        {"transform", transform, readOnly},
        {nullptr, nullptr, 0},
    };
    JSClassDefinition definition = kJSClassDefinitionEmpty;
    definition.className = "Path";
    definition.parentClass = JSNode::JSClass()->getClassRef();
    definition.staticFunctions = functions;
    definition.initialize = initialize;
    definition.finalize = finalize;
    classRef = createClass(definition);
}

void JSPath::destroySharedInstance() {
    deleteSharedInstance(sharedInstance);
}

JSObjectRef JSPath::makeObject(JSContextRef ctx) {
    return makeObjectWithPrivate(ctx, new SPWebKitNode(std::make_shared<PathData>()));
}

void JSPath::exportConstructor(JSContextRef ctx) {
    const JSObjectRef constructor = makeConstructor(ctx, construct);
    if (constructor != nullptr) {
        JSUtilities::setPropertyAsObject(ctx, JSContextGetGlobalObject(ctx), "Path", constructor, false);
    }
}

SPPath JSPath::getPath(JSContextRef ctx, JSValueRef value) {
    const SPPathData data = pathDataOf(ctx, value);
    return data ? data->path : SPPath();
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
