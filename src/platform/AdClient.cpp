#include "platform/AdClient.h"

namespace platform {

AdClient::~AdClient() = default;

} // namespace platform
