/*
 * Registers the cron parser's exception with the class registry and defines its constructors, the
 * one with a message passing it unchanged to Exception.
 */
#include "com/tessarine/core/util/CronException.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_CLASS(com::tessarine::core::util::CronException)

namespace com {
namespace tessarine {
namespace core {
namespace util {

CronException::CronException() = default;

CronException::CronException(const std::string& message) : Exception(message) {
}

CronException::~CronException() = default;

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
