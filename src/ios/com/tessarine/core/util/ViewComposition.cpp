/*
 * Builds one RGBA buffer by clipping each picture to the view and copying the remaining rows in
 * list order, without blending.
 */
#include "ios/com/tessarine/core/util/ViewComposition.h"

#include <algorithm>

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace util {

std::vector<uint8> composeView(uint32 width, uint32 height, const std::vector<platform::GLSurface::Overlay>& pictures) {
    std::vector<uint8> view(static_cast<std::size_t>(width) * height * 4, 0);
    for (const platform::GLSurface::Overlay& picture : pictures) {
        // The copy below trusts width and height for its offsets, so this check keeps it from
        // reading past the pixels.
        if (picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height * 4) {
            continue;
        }
        // The part of the picture inside the view, in the view's pixels; 64 bits, as a frame may lie far off.
        const int64 left = std::max<int64>(picture.x, 0);
        const int64 top = std::max<int64>(picture.y, 0);
        const int64 right = std::min<int64>(static_cast<int64>(picture.x) + picture.width, width);
        const int64 bottom = std::min<int64>(static_cast<int64>(picture.y) + picture.height, height);
        // A picture wholly outside would give a negative width, which would turn into a huge size
        // in rowBytes.
        if (left >= right || top >= bottom) {
            continue;
        }
        const std::size_t rowBytes = static_cast<std::size_t>(right - left) * 4;
        for (int64 y = top; y < bottom; ++y) {
            const std::size_t fromRow = static_cast<std::size_t>(y - picture.y);
            // Clipped columns and rows are skipped in the source. A picture 50 wide at x = -10 has
            // left 0 and right 40, so each row copies 160 bytes starting at its pixel 10.
            const std::size_t from = (fromRow * picture.width + static_cast<std::size_t>(left - picture.x)) * 4;
            const std::size_t to = (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(left)) * 4;
            std::copy_n(picture.pixels.begin() + static_cast<std::ptrdiff_t>(from), rowBytes,
                        view.begin() + static_cast<std::ptrdiff_t>(to));
        }
    }
    return view;
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
