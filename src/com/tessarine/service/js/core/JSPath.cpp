/*
 * Gives scripts a "Path" object whose calls build up a native path. A call enters through onPath,
 * which finds the PathData behind the script object and runs one small body on it; the body checks
 * the argument count, narrows the arguments to float and passes them to the path or to its matrix.
 * The path and its PathData share that one matrix, so the transform calls change it in place.
 * Wrappers are Node wrappers too, and their private data follows the rules of JSNode.
 */
#include "com/tessarine/service/js/core/JSPath.h"

#include <memory>

#include "com/tessarine/service/js/core/BindingCall.h"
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

// Scripts can neither overwrite nor delete a function that carries these attributes.
const JSPropertyAttributes readOnly = kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontDelete;

// Empty for null, for an object of another class and for a wrapper without a node. The class test
// comes before the node lookup, so an ordinary element is refused here and the cast only has to
// turn the node into its PathData.
SPPathData pathDataOf(JSContextRef ctx, JSValueRef value) {
    JSPath* paths = JSPath::JSClass();
    if (value == nullptr || paths->getClassRef() == nullptr || !JSValueIsObjectOfClass(ctx, value, paths->getClassRef())) {
        return SPPathData();
    }
    return std::dynamic_pointer_cast<PathData>(JSNode::getNativeNode(ctx, value));
}

// Argument i as a float: a number, a boolean as 1 or 0, anything else 0.
float32 number(const BindingCall& call, size_t i) {
    return static_cast<float32>(call.number(i));
}

// The path's matrix, made (and handed to the path) on first use: it maps the points added from now on.
TransformationMatrix& matrixOf(PathData& data) {
    // setMatrix is called only this once; later calls change the same shared matrix, so
    // data.matrix must not be replaced by another object without handing that one to the path as
    // well.
    if (!data.matrix) {
        data.matrix = std::make_shared<TransformationMatrix>();
        data.path->setMatrix(data.matrix);
    }
    return *data.matrix;
}

TransformationMatrix affine(const BindingCall& call) {
    TransformationMatrix matrix;
    matrix.setAffine(number(call, 0), number(call, 1), number(call, 2), number(call, 3), number(call, 4),
                     number(call, 5));
    return matrix;
}

// A path function: body runs with the node's data when the node still has its path.
template <void (*body)(const BindingCall&, PathData&)> JSValueRef onPath(const BindingCall& call) {
    // This local shared pointer keeps the data alive until body returns.
    const SPPathData data = pathDataOf(call.ctx, call.self);
    if (data && data->path) {
        body(call, *data);
    }
    return nullptr;
}

// The path is begun anew whatever the arguments; exactly two of them also set the starting point,
// so beginPath(3, 4) does the work of beginPath() and moveTo(3, 4).
void beginPath(const BindingCall& call, PathData& data) {
    data.path->beginPath();
    if (call.count == 2) {
        data.path->moveTo(number(call, 0), number(call, 1));
    }
}

void moveTo(const BindingCall& call, PathData& data) {
    if (call.count == 2) {
        data.path->moveTo(number(call, 0), number(call, 1));
    }
}

void lineTo(const BindingCall& call, PathData& data) {
    // The count must match exactly: lineTo(5) adds nothing, rather than a point with y read as 0.
    if (call.count == 2) {
        data.path->lineTo(number(call, 0), number(call, 1));
    }
}

void arc(const BindingCall& call, PathData& data) {
    if (call.count >= 5) {
        // Scripts pass an anticlockwise flag, the path takes the opposite one. With five arguments
        // the flag is false and the path gets true; with true as the sixth, number gives 1 and the
        // path gets false.
        const bool anticlockwise = call.count > 5 && number(call, 5) != 0.0f;
        data.path->arc(number(call, 0), number(call, 1), number(call, 2), number(call, 3), number(call, 4),
                       !anticlockwise);
    }
}

void arcTo(const BindingCall&, PathData&) {
    // Reusable paths draw no tangent arcs.
}

void bezierCurveTo(const BindingCall& call, PathData& data) {
    if (call.count == 6) {
        data.path->bezierCurveTo(number(call, 0), number(call, 1), number(call, 2), number(call, 3), number(call, 4),
                                 number(call, 5));
    }
}

void quadraticCurveTo(const BindingCall& call, PathData& data) {
    if (call.count == 4) {
        data.path->quadraticCurveTo(number(call, 0), number(call, 1), number(call, 2), number(call, 3));
    }
}

void closePath(const BindingCall&, PathData& data) {
    data.path->closePath();
}

void rect(const BindingCall& call, PathData& data) {
    if (call.count == 4) {
        data.path->rect(number(call, 0), number(call, 1), number(call, 2), number(call, 3));
    }
}

void translate(const BindingCall& call, PathData& data) {
    if (call.count == 2) {
        matrixOf(data).translate(number(call, 0), number(call, 1));
    }
}

void rotate(const BindingCall& call, PathData& data) {
    if (call.count == 1) {
        // The axis (0, 0, 1) keeps the turn within the plane of the path.
        matrixOf(data).rotate(0.0f, 0.0f, 1.0f, number(call, 0));
    }
}

void scale(const BindingCall& call, PathData& data) {
    if (call.count == 2) {
        matrixOf(data).scale(number(call, 0), number(call, 1));
    }
}

void setTransform(const BindingCall& call, PathData& data) {
    if (call.count >= 6) {
        // Overwrites the affine values, where transform multiplies onto those already there.
        // Arguments after the sixth are ignored.
        matrixOf(data).setAffine(number(call, 0), number(call, 1), number(call, 2), number(call, 3), number(call, 4),
                                 number(call, 5));
    }
}

void transform(const BindingCall& call, PathData& data) {
    if (call.count >= 6) {
        matrixOf(data).multiply(affine(call));
    }
}

void initialize(JSContextRef, JSObjectRef) {}

// Stays empty because the engine also runs the finalize callback of the parent class, and JSNode's
// releases the node pointer; deleting it here too would free it twice.
void finalize(JSObjectRef) {}

JSObjectRef construct(JSContextRef ctx, JSObjectRef, size_t, const JSValueRef[], JSValueRef*) {
    return JSPath::JSClass()->makeObject(ctx);
}

} // namespace

JSPath::JSPath() : JSBindingClass(true) {
    constructorName = "Path";
}

void JSPath::init() {
    static const JSStaticFunction functions[] = {
        {"beginPath", bindingFunction<onPath<beginPath>>, readOnly},
        {"moveTo", bindingFunction<onPath<moveTo>>, readOnly},
        {"lineTo", bindingFunction<onPath<lineTo>>, readOnly},
        {"arc", bindingFunction<onPath<arc>>, readOnly},
        {"arcTo", bindingFunction<onPath<arcTo>>, readOnly},
        {"bezierCurveTo", bindingFunction<onPath<bezierCurveTo>>, readOnly},
        {"quadraticCurveTo", bindingFunction<onPath<quadraticCurveTo>>, readOnly},
        {"closePath", bindingFunction<onPath<closePath>>, readOnly},
        {"rect", bindingFunction<onPath<rect>>, readOnly},
        {"translate", bindingFunction<onPath<translate>>, readOnly},
        {"rotate", bindingFunction<onPath<rotate>>, readOnly},
        {"scale", bindingFunction<onPath<scale>>, readOnly},
        {"setTransform", bindingFunction<onPath<setTransform>>, readOnly},
        {"transform", bindingFunction<onPath<transform>>, readOnly},
        {nullptr, nullptr, 0},
    };
    // Naming Node's class as the parent gives Path objects its properties and callbacks, and lets
    // pathDataOf read them through JSNode::getNativeNode.
    defineClass("Path", nullptr, functions, initialize, finalize, JSNode::JSClass()->getClassRef());
}

JSObjectRef JSPath::makeObject(JSContextRef ctx) {
    // The private data has to be a heap-held SPWebKitNode, not a PathData pointer, since JSNode's
    // callbacks and getNativeNode treat every wrapper alike.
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
    // The result shares ownership, so the geometry outlives the script object for as long as the
    // caller holds it.
    return data ? data->path : SPPath();
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
