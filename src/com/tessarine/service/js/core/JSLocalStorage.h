#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSLOCALSTORAGE_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSLOCALSTORAGE_H

#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSLocalStorage
 The binding class "LocalStorage" of the global "localStorage" object, a
 view of the LocalStorageManager's items. Its read-only members: length,
 setItem, getItem, removeItem, clear and key. Any other property name
 reads the item of that key (declining when there is none, so the
 engine's own lookup answers) and an assignment to it stores the value's
 text as an item, creating no property. There is no enumeration and no
 delete of items through the object.

 Exporting the class sets the global object and loads the items from the
 file (LocalStorageManager::loadData). Main thread only.
*/
class JSLocalStorage : public JSBindingClass<JSLocalStorage> {
public:
    void init() override;

    /*! Sets the global "localStorage" (writable), then loads the items. */
    void exportConstructor(JSContextRef ctx) override;

    /*! The context is ending: waits until the game's changes are saved, then deletes the singleton. */
    void destroySharedInstance() override;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
