#include "com/tessarine/service/js/core/JSPlaceholderClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

JSPlaceholderClass::JSPlaceholderClass(const char* name) : JSAbstractObject(true) {
    constructorName = name;
}

void JSPlaceholderClass::init() {
    JSClassDefinition definition = kJSClassDefinitionEmpty;
    definition.className = constructorName.c_str();
    classRef = createClass(definition);
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
