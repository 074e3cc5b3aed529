#ifndef COM_TESSARINE_SERVICE_STORE_STOREPRODUCT_H
#define COM_TESSARINE_SERVICE_STORE_STOREPRODUCT_H

#include <string>

namespace com {
namespace tessarine {
namespace service {
namespace store {

/*!
 @class StoreProduct
 The keys of a store's product record. Nothing in the system reads them;
 they bind whatever store a deployment supplies.
*/
class StoreProduct {
public:
    static const std::string PRODUCT_ALIAS;
    static const std::string PRODUCT_ID;
    static const std::string PRODUCT_TYPE;
    static const std::string TITLE;
    static const std::string DESCRIPTION;
    static const std::string PRICE;
    static const std::string LOCALIZED_PRICE;
    static const std::string DOWNLOAD_URL;
    static const std::string LOCALIZATIONS;
    static const std::string LANG_CODE;

    StoreProduct() = delete;
};

} // namespace store
} // namespace service
} // namespace tessarine
} // namespace com

#endif
