#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSLAYOUTELEMENT_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSLAYOUTELEMENT_H

#include <string>

#include "com/tessarine/service/js/core/JSAbstractObject.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSLayoutElement
 What the div and span classes share: a Node class of its own name whose
 objects are made with a new plain node of its tag that takes part in
 layout, and a global constructor of that name that only raises "Illegal
 constructor" but answers instanceof. Main thread only.
*/
class JSLayoutElement : public JSAbstractObject {
public:
    /*! Makes the class, with the Node class as its parent. */
    void init() override;

    /*! A wrapper of a new node of the tag, taking part in layout. */
    JSObjectRef makeObject(JSContextRef ctx) override;

    std::string getTagName() override;

protected:
    /*! The class of tag elements, named and published as className. */
    JSLayoutElement(const std::string& tag, const std::string& className);

private:
    const std::string tag;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
