#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSMETA_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSMETA_H

#include <string>

#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSMeta
 The binding class "meta" of meta elements, a Node class whose objects hold
 a JSMetaNode. Values "name" and "content": reading gives the node's text,
 setting replaces it (converted to text) and updates the viewport. No
 global constructor. Main thread only.
*/
class JSMeta : public JSBindingClass<JSMeta> {
public:
    /*! Makes the class, with the Node class as its parent. */
    void init() override;

    /*! A wrapper of a new JSMetaNode with empty name and content. */
    JSObjectRef makeObject(JSContextRef ctx) override;

    /*! "meta". */
    std::string getTagName() override;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
