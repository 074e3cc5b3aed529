#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/util/CipheringWriter.h"
#include "ios_osx/com/tessarine/core/util/IOSAndOSXCipher.h"

using namespace com::tessarine::core;
using com::tessarine::core::util::CipheringWriter;
using ios_osx::com::tessarine::core::util::IOSAndOSXCipher;

namespace {

// A text handed over in pieces of the given lengths (the last one repeated until the text is used up) comes out
// as the cipher's bytes for the whole text, whatever the pieces' borders, and never in pieces larger than PIECE
// plus the padding.
TEST(CipheringWriterTest, PiecesCipherToTheWholeTextsBytes) {
    const std::size_t piece = CipheringWriter::PIECE;
    const struct {
        std::size_t length;
        std::vector<std::size_t> pieces;
    } cases[] = {
        {0, {1}},
        {15, {15}},
        {16, {16}},
        {17, {1, 16}},
        {piece, {piece}},
        {piece, {piece - 1, 1}},
        {piece + 1, {1, piece}},
        {3 * piece + 5, {7}},
        {3 * piece + 5, {3 * piece + 5}},
        {5 * piece + 16, {piece - 3, 2 * piece + 1}},
    };
    const auto cipher = std::make_shared<IOSAndOSXCipher>();
    for (const auto& c : cases) {
        std::string text(c.length, ' ');
        for (std::size_t i = 0; i < text.size(); ++i) {
            text[i] = static_cast<char>('a' + (i * 7 + i / 16) % 26);
        }
        std::string out;
        std::size_t largest = 0;
        CipheringWriter writer(cipher, "a password", [&out, &largest](const uint8* bytes, std::size_t length) {
            out.append(reinterpret_cast<const char*>(bytes), length);
            largest = std::max(largest, length);
        });
        std::size_t at = 0;
        for (std::size_t i = 0; at < text.size(); ++i) {
            const std::size_t length = std::min(c.pieces[std::min(i, c.pieces.size() - 1)], text.size() - at);
            writer.write(text.data() + at, length);
            at += length;
        }
        writer.finish();
        EXPECT_EQ(cipher->cipherWithPassword(Data::New(text), "a password")->toString(), out) << c.length;
        EXPECT_LE(largest, piece + 16) << c.length;
    }
}

} // namespace
