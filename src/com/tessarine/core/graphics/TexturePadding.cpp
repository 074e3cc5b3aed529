#include "com/tessarine/core/graphics/TexturePadding.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

namespace {

const uint32 RGBA_BYTES = 4;

} // namespace

void TexturePadding::extend(uint8* texels, uint32 bytesPerTexel, uint32 contentWidth, uint32 contentHeight,
                            uint32 textureWidth, uint32 textureHeight) {
    if (texels == nullptr || contentWidth == 0 || contentHeight == 0 || contentWidth > textureWidth ||
        contentHeight > textureHeight) {
        return;
    }
    const std::size_t stride = static_cast<std::size_t>(textureWidth) * bytesPerTexel;
    if (contentWidth < textureWidth) {
        for (uint32 y = 0; y < contentHeight; ++y) {
            uint8* row = texels + y * stride;
            std::memcpy(row + static_cast<std::size_t>(contentWidth) * bytesPerTexel,
                        row + static_cast<std::size_t>(contentWidth - 1) * bytesPerTexel, bytesPerTexel);
        }
    }
    if (contentHeight < textureHeight) {
        // The column just written is copied with the row: the corner past both edges takes the last texel.
        const std::size_t rowBytes = static_cast<std::size_t>(std::min(contentWidth + 1, textureWidth)) * bytesPerTexel;
        std::memcpy(texels + contentHeight * stride, texels + (contentHeight - 1) * stride, rowBytes);
    }
}

void TexturePadding::extendBoundTarget(uint32 contentWidth, uint32 contentHeight, uint32 textureWidth,
                                       uint32 textureHeight, std::vector<uint8>& texels) {
    if (contentWidth == 0 || contentHeight == 0 || contentWidth > textureWidth || contentHeight > textureHeight) {
        return;
    }
    // RGBA bytes: every row is a whole number of 4-byte texels, whatever alignment the pixel stores ask.
    if (contentWidth < textureWidth) {
        texels.resize(static_cast<std::size_t>(contentHeight) * RGBA_BYTES);
        glReadPixels(static_cast<GLint>(contentWidth - 1), 0, 1, static_cast<GLsizei>(contentHeight), GL_RGBA,
                     GL_UNSIGNED_BYTE, texels.data());
        glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(contentWidth), 0, 1, static_cast<GLsizei>(contentHeight),
                        GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    }
    if (contentHeight < textureHeight) {
        const uint32 rowWidth = std::min(contentWidth + 1, textureWidth);
        texels.resize(static_cast<std::size_t>(rowWidth) * RGBA_BYTES);
        glReadPixels(0, static_cast<GLint>(contentHeight - 1), static_cast<GLsizei>(rowWidth), 1, GL_RGBA,
                     GL_UNSIGNED_BYTE, texels.data());
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(contentHeight), static_cast<GLsizei>(rowWidth), 1,
                        GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    }
}

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
