#include "com/tessarine/core/framework/ApplicationGraphicsMode.h"

namespace com {
namespace tessarine {
namespace core {
namespace framework {

int getApplicationGraphicsMode() {
    return 1;
}

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
