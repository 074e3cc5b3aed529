#ifndef COM_TESSARINE_SERVICE_STORE_STORESERVICELISTENER_H
#define COM_TESSARINE_SERVICE_STORE_STORESERVICELISTENER_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace service {
namespace store {

/*!
 @class StoreServiceListener
 Hears a StoreService. Its operations belong to whatever deployment supplies
 a store; the system registers the name only.
*/
class StoreServiceListener {
public:
    virtual ~StoreServiceListener();

    virtual core::SPClass getClass() const = 0;
    static core::SPClass classObject;
};

typedef std::shared_ptr<StoreServiceListener> SPStoreServiceListener;

} // namespace store
} // namespace service
} // namespace tessarine
} // namespace com

#endif
