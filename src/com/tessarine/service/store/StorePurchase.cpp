/*
 * Defines the purchase record's key strings. PRODUCT_ID holds the same text, "productId", as the
 * key of that name in StoreProduct, so both records name a product alike.
 */
#include "com/tessarine/service/store/StorePurchase.h"

namespace com {
namespace tessarine {
namespace service {
namespace store {

const std::string StorePurchase::TRANSACTION_ID = "transactionId";
const std::string StorePurchase::PURCHASE_TIME = "purchaseTime";
const std::string StorePurchase::PURCHASE_STATE = "purchaseState";
const std::string StorePurchase::PRODUCT_ID = "productId";
const std::string StorePurchase::QUANTITY = "quantity";

} // namespace store
} // namespace service
} // namespace tessarine
} // namespace com
