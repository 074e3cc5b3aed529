#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSSCRIPTNODE_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSSCRIPTNODE_H

#include <string>

#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSScriptNode
 The binding class "Script" of "script" elements, a Node class whose
 objects hold a ScriptData. Its values: src (text; set, it loads nothing
 until the element is added again), type (the attribute "type"), async
 (boolean) and the handlers onload and onerror. The global
 "HTMLScriptElement" answers instanceof but only raises "Illegal
 constructor". Main thread only.
*/
class JSScriptNode : public JSBindingClass<JSScriptNode> {
public:
    /*! Makes the class, with the Node class as its parent. */
    void init() override;

    /*! A wrapper of a new ScriptData. */
    JSObjectRef makeObject(JSContextRef ctx) override;

    /*! "script". */
    std::string getTagName() override;

protected:
    JSScriptNode();
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
