/*
 * Lets scripts collect Path objects into a native shape. The global constructor leads to
 * makeObject, which wraps a new ShapeData as a node; addPath then checks its argument, copies the
 * style texts from the script object to the native path and adds that path to the shape. Native
 * code gets the collected paths through getShape. Both addPath and getShape find the native data
 * through shapeDataOf.
 */
#include "com/tessarine/service/js/core/JSShape.h"

#include <memory>

#include "com/tessarine/service/js/core/BindingCall.h"
#include "com/tessarine/service/js/core/JSNode.h"
#include "com/tessarine/service/js/core/JSPath.h"
#include "com/tessarine/service/js/core/ShapeData.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::path::SPPath;
using com::tessarine::core::path::SPShape;
using com::tessarine::service::js::utils::JSUtilities;

namespace {

const JSPropertyAttributes readOnly = kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontDelete;

// Empty for a null value, before the class is made, for objects of other classes and when the node
// is not a ShapeData. Callers must test the result before using it.
SPShapeData shapeDataOf(JSContextRef ctx, JSValueRef value) {
    JSShape* shapes = JSShape::JSClass();
    if (value == nullptr || shapes->getClassRef() == nullptr ||
        !JSValueIsObjectOfClass(ctx, value, shapes->getClassRef())) {
        return SPShapeData();
    }
    return std::dynamic_pointer_cast<ShapeData>(JSNode::getNativeNode(ctx, value));
}

// A style property's text as the Path object holds it now; undefined counts as empty.
std::string styleText(JSContextRef ctx, JSObjectRef path, const char* name) {
    const JSValueRef value = JSUtilities::getPropertyAsValue(ctx, path, name);
    return value == nullptr || JSValueIsUndefined(ctx, value) ? std::string() : JSUtilities::valueToString(ctx, value);
}

JSValueRef addPath(const BindingCall& call) {
    if (call.count == 0) {
        return call.undefined();
    }
    const SPPath path = JSPath::getPath(call.ctx, call.args[0]);
    // The class test decides about the exception, not the result of getPath: a Path object without
    // a native path passes here and ends in the quiet return below.
    if (!JSValueIsObjectOfClass(call.ctx, call.args[0], JSPath::JSClass()->getClassRef())) {
        return call.fail("Argument passed to Shape addPath() is not a Path instance.");
    }
    const SPShapeData data = shapeDataOf(call.ctx, call.self);
    // data->shape can be empty although data exists, so both are tested.
    if (!path || !data || !data->shape) {
        return call.undefined();
    }
    // The class test above proved that the value is an object, so the conversion needs no
    // exception slot.
    const JSObjectRef pathObject = JSValueToObject(call.ctx, call.args[0], nullptr);
    // Scripts set the styles as properties of the Path object, so they are carried over to the
    // native path here, before it is added. A later change of fillStyle is not picked up by this
    // code until addPath runs again.
    path->setFillStyle(styleText(call.ctx, pathObject, "fillStyle"));
    path->setStrokeStyle(styleText(call.ctx, pathObject, "strokeStyle"));
    path->setLineWidth(styleText(call.ctx, pathObject, "lineWidth"));
    data->shape->addPath(path);
    return call.undefined();
}

void initialize(JSContextRef, JSObjectRef) {}

// Does not touch the private data. JavaScriptCore also runs the finalizers of parent classes, so a
// delete here could clash with one done for the Node class.
void finalize(JSObjectRef) {}

// Ignores the arguments and the constructor object; each call makes a separate shape.
JSObjectRef construct(JSContextRef ctx, JSObjectRef, size_t, const JSValueRef[], JSValueRef*) {
    return JSShape::JSClass()->makeObject(ctx);
}

} // namespace

JSShape::JSShape() : JSBindingClass(true) {
    constructorName = "Shape";
}

void JSShape::init() {
    static const JSStaticFunction functions[] = {
        {"addPath", bindingFunction<addPath>, readOnly},
        {nullptr, nullptr, 0},
    };
    defineClass("Shape", nullptr, functions, initialize, finalize, JSNode::JSClass()->getClassRef());
}

JSObjectRef JSShape::makeObject(JSContextRef ctx) {
    return makeObjectWithPrivate(ctx, new SPWebKitNode(std::make_shared<ShapeData>()));
}

void JSShape::exportConstructor(JSContextRef ctx) {
    const JSObjectRef constructor = makeConstructor(ctx, construct);
    // Without a constructor object the global is left as it was.
    if (constructor != nullptr) {
        JSUtilities::setPropertyAsObject(ctx, JSContextGetGlobalObject(ctx), "Shape", constructor, false);
    }
}

SPShape JSShape::getShape(JSContextRef ctx, JSValueRef value) {
    const SPShapeData data = shapeDataOf(ctx, value);
    return data ? data->shape : SPShape();
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
