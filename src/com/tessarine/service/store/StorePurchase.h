#ifndef COM_TESSARINE_SERVICE_STORE_STOREPURCHASE_H
#define COM_TESSARINE_SERVICE_STORE_STOREPURCHASE_H

#include <string>

namespace com {
namespace tessarine {
namespace service {
namespace store {

/*!
 @class StorePurchase
 The keys of a store's purchase record. Nothing in the system reads them;
 they bind whatever store a deployment supplies.
*/
class StorePurchase {
public:
    static const std::string TRANSACTION_ID;
    static const std::string PURCHASE_TIME;
    static const std::string PURCHASE_STATE;
    static const std::string PRODUCT_ID;
    static const std::string QUANTITY;

    StorePurchase() = delete;
};

} // namespace store
} // namespace service
} // namespace tessarine
} // namespace com

#endif
