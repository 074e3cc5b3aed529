#ifndef COM_TESSARINE_SERVICE_JS_CORE_CONSTANTSPROTOTYPE_H
#define COM_TESSARINE_SERVICE_JS_CORE_CONSTANTSPROTOTYPE_H

#include <JavaScriptCore/JavaScript.h>

#include <string>
#include <vector>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class ConstantsPrototype
 The prototype that gives the objects of one binding class its numbered
 constants (a request's DONE, a stream's CLOSED): a plain object holding
 the constants, whose own prototype is Object.prototype. The binding
 classes have no automatic prototype, so their constructor's "prototype"
 is Object.prototype itself, which must not receive them: each new object
 gets this prototype instead, and the constructor has none of the constants.

 The object is protected from make until release (call it before the
 global context ends). Main thread only.
*/
class ConstantsPrototype {
public:
    ConstantsPrototype();
    ~ConstantsPrototype();

    ConstantsPrototype(const ConstantsPrototype&) = delete;
    ConstantsPrototype& operator=(const ConstantsPrototype&) = delete;

    /*! Makes the prototype in ctx with the names valued 0, 1, 2 ... in order (no attributes); releases an older one. */
    void make(JSContextRef ctx, const std::vector<std::string>& names);

    /*! Gives object the prototype, when one was made. */
    void applyTo(JSContextRef ctx, JSObjectRef object) const;

    /*! Unprotects and forgets the prototype. */
    void release();

private:
    JSGlobalContextRef context;
    JSObjectRef prototype;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
