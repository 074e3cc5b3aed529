#include "platform/Aes128Ecb.h"

#include <climits>
#include <memory>

#include <openssl/evp.h>

namespace platform {

namespace {

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

bool run(bool encrypting, const unsigned char* key, const unsigned char* input, std::size_t length,
         unsigned char* output, std::size_t capacity, std::size_t& written) {
    written = 0;
    // The library counts in int; padding adds up to one block.
    // Enciphering from a fresh context writes whole blocks only, so exactly the padded length; deciphering may
    // hold back its last block until the end, and the library asks room for one more.
    const std::size_t needed = encrypting ? Aes128Ecb::paddedLength(length) : length + Aes128Ecb::BLOCK_LENGTH;
    if (key == nullptr || output == nullptr || (input == nullptr && length != 0) ||
        length > static_cast<std::size_t>(INT_MAX) - Aes128Ecb::BLOCK_LENGTH || capacity < needed) {
        return false;
    }
    if (!encrypting && (length == 0 || length % Aes128Ecb::BLOCK_LENGTH != 0)) {
        return false;
    }
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context(EVP_CIPHER_CTX_new());
    if (!context) {
        return false;
    }
    // PKCS#7 padding is the library's default; ECB takes no initialisation vector.
    if (EVP_CipherInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, key, nullptr, encrypting ? 1 : 0) != 1) {
        return false;
    }
    int updated = 0;
    if (length != 0 && EVP_CipherUpdate(context.get(), output, &updated, input, static_cast<int>(length)) != 1) {
        return false;
    }
    int finished = 0;
    if (EVP_CipherFinal_ex(context.get(), output + updated, &finished) != 1) {
        return false;
    }
    written = static_cast<std::size_t>(updated) + static_cast<std::size_t>(finished);
    return true;
}

} // namespace

std::size_t Aes128Ecb::paddedLength(std::size_t length) {
    return (length / BLOCK_LENGTH + 1) * BLOCK_LENGTH;
}

bool Aes128Ecb::encrypt(const unsigned char* key, const unsigned char* input, std::size_t length, unsigned char* output,
                        std::size_t capacity, std::size_t& written) {
    return run(true, key, input, length, output, capacity, written);
}

bool Aes128Ecb::decrypt(const unsigned char* key, const unsigned char* input, std::size_t length, unsigned char* output,
                        std::size_t capacity, std::size_t& written) {
    return run(false, key, input, length, output, capacity, written);
}

} // namespace platform
