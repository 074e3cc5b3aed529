#include "com/tessarine/core/util/FontManager.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::util::FontManager);

namespace com {
namespace tessarine {
namespace core {
namespace util {

FontManager::~FontManager() = default;

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
