#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSCLASSWITHCONSTANTS_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSCLASSWITHCONSTANTS_H

#include <string>
#include <vector>

#include "com/tessarine/service/js/core/ConstantsPrototype.h"
#include "com/tessarine/service/js/core/JSAbstractObject.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSClassWithConstants
 The base of a binding class whose global constructor makes objects that
 read numbered constants (0, 1, 2 ... in the order of their names) through
 their prototype, while the constructor itself has none of them.
 Main thread only.
*/
class JSClassWithConstants : public JSAbstractObject {
public:
    /*! Sets the global constructorName to a constructor calling construct, and makes the constants' prototype. */
    void exportConstructor(JSContextRef ctx) override;

    /*! Releases the constants' prototype, then the class handle. */
    void releaseClass() override;

    /*! Gives a new object of the class the prototype of the constants. */
    void applyConstants(JSContextRef ctx, JSObjectRef object) const;

protected:
    JSClassWithConstants(const std::string& constructorName, const std::vector<std::string>& constants,
                         JSObjectCallAsConstructorCallback construct);

private:
    const std::vector<std::string> constants;
    const JSObjectCallAsConstructorCallback constructCallback;
    ConstantsPrototype prototype;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
