#ifndef COM_TESSARINE_SERVICE_STORE_STORESERVICE_H
#define COM_TESSARINE_SERVICE_STORE_STORESERVICE_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace service {
namespace store {

/*!
 @class StoreService
 An in-game purchase service. Its operations and implementation belong to
 whatever deployment supplies one; the system registers the name so that a
 configuration can name it and instanceof tests work.
*/
class StoreService {
public:
    virtual ~StoreService();

    /*! The stored product list: its record name and its storage key. */
    static const std::string PRODUCTS;
    static const std::string PRODUCTS_STORAGE_KEY;
    /*! The stored purchases: their record name and their storage key. */
    static const std::string PURCHASES;
    static const std::string PURCHASES_STORAGE_KEY;
    /*! The store server's paths for fetching the products and verifying purchases. */
    static const std::string GET_PRODUCTS_PATH;
    static const std::string VERIFY_PURCHASES_PATH;

    virtual core::SPClass getClass() const = 0;
    static core::SPClass classObject;
};

typedef std::shared_ptr<StoreService> SPStoreService;

} // namespace store
} // namespace service
} // namespace tessarine
} // namespace com

#endif
