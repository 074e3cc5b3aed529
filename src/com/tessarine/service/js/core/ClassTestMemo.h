#ifndef COM_TESSARINE_SERVICE_JS_CORE_CLASSTESTMEMO_H
#define COM_TESSARINE_SERVICE_JS_CORE_CLASSTESTMEMO_H

#include <JavaScriptCore/JavaScript.h>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class ClassTestMemo
 The last object that passed a binding's class test, remembered with one
 more fact about it (say, the answer of a second class test), so that a
 method called again and again with the same object (the context of a
 drawing loop, the image it draws) answers without the engine's class test,
 which takes the engine's lock each time.

 An object's class never changes, so the memo holds for as long as the
 object lives. The finalize callback of the tested class forgets the
 object before the engine can make another object in its place, and
 releasing the class forgets everything.

 Main thread only.
*/
class ClassTestMemo {
public:
    /*! A memo that remembers nothing. */
    ClassTestMemo();

    /*! True when value is the remembered object; fact is then the fact remembered with it. */
    bool recall(JSValueRef value, bool& fact) const {
        if (value == nullptr || value != remembered) {
            return false;
        }
        fact = rememberedFact;
        return true;
    }

    /*! Remembers object, which passed the class test, with fact. */
    void remember(JSValueRef object, bool fact);

    /*! Forgets object when it is the remembered one. */
    void forget(JSObjectRef object);

    /*! Forgets the remembered object. */
    void clear();

private:
    JSValueRef remembered;
    bool rememberedFact;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
