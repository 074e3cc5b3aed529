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
    // Rows of one texel are packed only at an alignment of 1: WebGL may have left 8, and its rows would then run
    // past texels. Whoever relies on other alignments sets them (WebGL's are put back when it takes GL again).
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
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
