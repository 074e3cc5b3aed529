#include "com/tessarine/core/util/CipheringWriter.h"

#include <algorithm>
#include <utility>

#include "com/tessarine/core/Data.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

namespace {

static_assert(CipheringWriter::PIECE % 16 == 0, "a piece is enciphered without padding: whole blocks only");

// The bytes as a Data that only looks at them: the cipher reads them and never changes its input.
SPData viewOf(const char* bytes, std::size_t length) {
    return std::make_shared<Data>(const_cast<char*>(bytes), static_cast<uint32>(length), false);
}

} // namespace

const std::size_t CipheringWriter::PIECE;

CipheringWriter::CipheringWriter(SPCipher cipher, std::string password, Output output)
    : cipher(std::move(cipher)), password(std::move(password)), output(std::move(output)) {
    pending.reserve(PIECE);
}

void CipheringWriter::write(const char* bytes, std::size_t length) {
    if (!pending.empty()) {
        const std::size_t taken = std::min(length, PIECE - pending.size());
        pending.append(bytes, taken);
        bytes += taken;
        length -= taken;
        if (pending.size() < PIECE) {
            return;
        }
        cipherWholeBlocks(pending.data(), PIECE);
        pending.clear();
    }
    // Long runs are enciphered where they stand, without a copy.
    for (; length >= PIECE; bytes += PIECE, length -= PIECE) {
        cipherWholeBlocks(bytes, PIECE);
    }
    pending.append(bytes, length);
}

void CipheringWriter::finish() {
    const SPData last = cipher->cipherWithPassword(viewOf(pending.data(), pending.size()), password);
    output(last->getBytes(), last->getLength());
    pending.clear();
}

void CipheringWriter::cipherWholeBlocks(const char* bytes, std::size_t length) {
    // The padding of a text of whole blocks is a block of its own, after theirs: it is left out.
    const SPData blocks = cipher->cipherWithPassword(viewOf(bytes, length), password);
    output(blocks->getBytes(), length);
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
