/*
 * Checks composeView, which lays pictures over a view of a given size and returns the view's
 * pixels row by row, four bytes each. The test's pictures carry their own coordinates as colours,
 * and the result is turned back into text, so a misplaced pixel shows which picture, column and
 * row it came from. One table of cases runs against a view 4 wide and 3 high.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ios/com/tessarine/core/util/ViewComposition.h"

using ios::com::tessarine::core::util::composeView;
using Picture = platform::GLSurface::Overlay;

namespace {

// A picture whose every pixel tells where it came from: red is the picture's letter, green its column, blue its row.
Picture picture(char letter, int32 x, int32 y, uint32 width, uint32 height) {
    Picture made;
    made.x = x;
    made.y = y;
    made.width = width;
    made.height = height;
    for (uint32 row = 0; row < height; ++row) {
        for (uint32 column = 0; column < width; ++column) {
            // Full alpha keeps the pixel at column 0, row 0 from being read as an empty one, since
            // rowsOf goes by alpha alone.
            made.pixels.insert(made.pixels.end(),
                               {static_cast<uint8>(letter), static_cast<uint8>(column), static_cast<uint8>(row), 255});
        }
    }
    return made;
}

// The view's rows, each pixel as the picture's letter with its column and row ("a01"), or "." where transparent.
std::vector<std::string> rowsOf(const std::vector<uint8>& view, uint32 width) {
    std::vector<std::string> rows;
    for (std::size_t at = 0; at < view.size(); at += 4) {
        // A row takes width * 4 bytes, so with width 4 new rows start at 0, 16 and 32. Offset 0
        // always opens the first row, which is why rows.back() never meets an empty vector. The
        // width must not be zero, as it is part of the divisor.
        if (at % (width * 4) == 0) {
            rows.emplace_back();
        } else {
            rows.back() += ' ';
        }
        if (view[at + 3] == 0) {
            rows.back() += '.';
        } else {
            // Column and row are written without a separator, so the text is unambiguous only
            // while both stay below 10.
            rows.back() += static_cast<char>(view[at]) + std::to_string(view[at + 1]) + std::to_string(view[at + 2]);
        }
    }
    return rows;
}

TEST(ViewCompositionTest, PicturesLieAtTheirPlacesTheLaterOnTopAndWhatLiesOutsideIsLeftOut) {
    Picture unfilled = picture('z', 0, 0, 2, 2);
    // A 2 by 2 picture needs 16 bytes and this one keeps 12. The whole picture must be left out,
    // not just its missing fourth pixel.
    unfilled.pixels.resize(3 * 4);
    const struct {
        const char* name;
        std::vector<Picture> pictures;
        std::vector<std::string> rows;
    } cases[] = {
        {"none", {}, {". . . .", ". . . .", ". . . ."}},
        {"inside", {picture('a', 1, 1, 2, 2)}, {". . . .", ". a00 a10 .", ". a01 a11 ."}},
        {"over the top left corner", {picture('a', -1, -1, 2, 2)}, {"a11 . . .", ". . . .", ". . . ."}},
        {"over the bottom right corner", {picture('a', 3, 2, 2, 2)}, {". . . .", ". . . .", ". . . a00"}},
        {"wider and taller than the view",
         {picture('a', -1, 0, 6, 4)},
         {"a10 a20 a30 a40", "a11 a21 a31 a41", "a12 a22 a32 a42"}},
        {"the later over the earlier",
         {picture('a', 0, 0, 2, 2), picture('b', 1, 1, 2, 2)},
         {"a00 a10 . .", "a01 b00 b10 .", ". b01 b11 ."}},
        {"beside, below or far off the view",
         {picture('a', 4, 0, 2, 2), picture('a', -2, 0, 2, 2), picture('a', 0, 3, 2, 2),
          picture('a', 2147483647, 2147483647, 2, 2), picture('a', -2147483647 - 1, 0, 2, 2)},
         {". . . .", ". . . .", ". . . ."}},
        {"pixels that do not fill the picture", {unfilled}, {". . . .", ". . . .", ". . . ."}},
    };
    // One case puts a picture at 2147483647, the largest int32, where adding its width of 2 in
    // that type would overflow. It must still count as outside the view.
    for (const auto& test : cases) {
        EXPECT_EQ(test.rows, rowsOf(composeView(4, 3, test.pictures), 4)) << test.name;
    }
}

} // namespace
