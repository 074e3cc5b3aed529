/*
 * Gives the header's key constants their one definition and their text. The strings are filled
 * during static initialization, so a static initializer in another source must not count on
 * finding them ready.
 */
#include "com/tessarine/service/store/StoreProduct.h"

namespace com {
namespace tessarine {
namespace service {
namespace store {

const std::string StoreProduct::PRODUCT_ALIAS = "productAlias";
const std::string StoreProduct::PRODUCT_ID = "productId";
const std::string StoreProduct::PRODUCT_TYPE = "productType";
const std::string StoreProduct::TITLE = "title";
const std::string StoreProduct::DESCRIPTION = "description";
const std::string StoreProduct::PRICE = "price";
const std::string StoreProduct::LOCALIZED_PRICE = "localizedPrice";
const std::string StoreProduct::DOWNLOAD_URL = "downloadURL";
const std::string StoreProduct::LOCALIZATIONS = "localizations";
const std::string StoreProduct::LANG_CODE = "langCode";

} // namespace store
} // namespace service
} // namespace tessarine
} // namespace com
