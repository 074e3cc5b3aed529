/*
 * Registers the store interface with the class system and defines the names under which products
 * and purchases are stored and the server paths that go with them.
 */
#include "com/tessarine/service/store/StoreService.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::service::store::StoreService);

namespace com {
namespace tessarine {
namespace service {
namespace store {

StoreService::~StoreService() = default;

const std::string StoreService::PRODUCTS = "products";
// The storage key is the record name "products" behind the prefix "com.tessarine.service.store.";
// the purchases follow the same pattern.
const std::string StoreService::PRODUCTS_STORAGE_KEY = "com.tessarine.service.store.products";
const std::string StoreService::PURCHASES = "purchases";
const std::string StoreService::PURCHASES_STORAGE_KEY = "com.tessarine.service.store.purchases";
const std::string StoreService::GET_PRODUCTS_PATH = "/api/v2/get-products/";
const std::string StoreService::VERIFY_PURCHASES_PATH = "/api/v2/verify-purchases/";

} // namespace store
} // namespace service
} // namespace tessarine
} // namespace com
