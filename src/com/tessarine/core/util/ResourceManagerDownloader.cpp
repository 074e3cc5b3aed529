#include "com/tessarine/core/util/ResourceManagerDownloader.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::util::ResourceManagerDownloader);

namespace com {
namespace tessarine {
namespace core {
namespace util {

ResourceManagerDownloader::~ResourceManagerDownloader() = default;

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
