#include "com/tessarine/core/util/Passwords.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

// Changing either value makes every file enciphered with it unreadable: the
// packages' configuration and manifest (default password) and the players'
// stored preferences.
const char DEFAULT_CIPHER_PASSWORD[] = "RknfyD:WVC";
const char PREFERENCES_PASSWORD[] = "Amber kites hum above cold quarry";

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
