/*
 * Makes the script objects of a plain layout tag: each one wraps a new WebKitNode of that tag with
 * layout turned on.
 */
#include "com/tessarine/service/js/core/JSLayoutElement.h"

#include <memory>

#include "com/tessarine/service/js/WebKitNode.h"
#include "com/tessarine/service/js/core/JSNode.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

JSLayoutElement::JSLayoutElement(const std::string& tag, const std::string& className)
    : JSAbstractObject(true), tag(tag) {
    // Must be set before init runs, which names the class after it.
    constructorName = className;
}

void JSLayoutElement::init() {
    defineClass(constructorName.c_str(), nullptr, nullptr, nullptr, nullptr, JSNode::JSClass()->getClassRef());
}

JSObjectRef JSLayoutElement::makeObject(JSContextRef ctx) {
    const SPWebKitNode node = std::make_shared<WebKitNode>(tag);
    node->setLayoutEnabled(true);
    // The private data is a heap copy of the shared pointer, so the object holds its own reference
    // to the node.
    return makeObjectWithPrivate(ctx, new SPWebKitNode(node));
}

std::string JSLayoutElement::getTagName() {
    return tag;
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
