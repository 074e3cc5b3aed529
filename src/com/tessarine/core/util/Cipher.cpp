#include "com/tessarine/core/util/Cipher.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/Passwords.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::util::Cipher);

namespace com {
namespace tessarine {
namespace core {
namespace util {

const std::string Cipher::DEFAULT_PASSWORD(DEFAULT_CIPHER_PASSWORD);

namespace {

// The helpers serve code that holds no cipher of its own; without an
// application there is nothing to reach, which is a programming error worth a
// clear message rather than a null dereference.
SPCipher applicationCipher() {
    const framework::SPApplication application = framework::Application::getInstance();
    if (!application) {
        QPLX_THROW(IllegalStateException, "There is no application whose cipher could be used.");
    }
    SPCipher cipher = application->getCipher();
    if (!cipher) {
        QPLX_THROW(IllegalStateException, "The application has no cipher.");
    }
    return cipher;
}

} // namespace

Cipher::~Cipher() = default;

SPData Cipher::cipher(const SPData& data, const std::string& password) {
    return applicationCipher()->cipherWithPassword(data, password);
}

SPData Cipher::decipher(const SPData& data, const std::string& password) {
    return applicationCipher()->decipherWithPassword(data, password);
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
