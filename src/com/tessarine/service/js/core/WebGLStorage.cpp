/*
 * Counts the bytes GL keeps for one object against a memory budget, with one entry in images per
 * target and level. chargeImage goes through charge and then records the image's sides, which
 * chargeMipmaps reads back to size the smaller levels, so level 0 has to be charged first. A
 * refusal comes back as false.
 */
#include "com/tessarine/service/js/core/WebGLStorage.h"

#include <GLES2/gl2.h>

#include <algorithm>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

const int32 WebGLStorage::MIPMAP_LEVELS;

namespace {

const GLenum CUBE_MAP_FACES[] = {GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_NEGATIVE_X,
                                 GL_TEXTURE_CUBE_MAP_POSITIVE_Y, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y,
                                 GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z};

} // namespace

bool WebGLStorage::charge(com::tessarine::core::util::MemoryBudget& budget, uint32 target, int32 level, uint64 bytes) {
    const Key key(target, level);
    if (bytes == 0) {
        images.erase(key);
        return true;
    }
    // The lookup inserts an empty entry when there is none, so a refused charge erases it again
    // below; an entry that already held bytes stays.
    Image& held = images[key];
    if (budget.take(bytes, held.charge)) {
        return true;
    }
    if (held.charge.getBytes() == 0) {
        images.erase(key);
    }
    return false;
}

bool WebGLStorage::chargeImage(com::tessarine::core::util::MemoryBudget& budget, uint32 target, int32 level,
                               uint32 width, uint32 height, uint64 pixelBytes) {
    // Widened before multiplying: 65536 × 65536 would wrap to 0 in 32 bits and pass for an empty
    // image.
    if (!charge(budget, target, level, static_cast<uint64>(width) * height * pixelBytes)) {
        return false;
    }
    const auto stored = images.find(Key(target, level));
    if (stored != images.end()) {
        stored->second.width = width;
        stored->second.height = height;
        stored->second.pixelBytes = pixelBytes;
    }
    return true;
}

uint64 WebGLStorage::mipmapBytes(const Image& image) {
    uint64 bytes = 0;
    uint32 width = image.width;
    uint32 height = image.height;
    // An 8 × 2 image of 4 bytes a pixel adds 4 × 1, 2 × 1 and 1 × 1: 16 + 8 + 4 = 28 bytes.
    while (width > 1 || height > 1) {
        width = std::max<uint32>(1, width / 2);
        height = std::max<uint32>(1, height / 2);
        bytes += static_cast<uint64>(width) * height * image.pixelBytes;
    }
    return bytes;
}

bool WebGLStorage::chargeMipmaps(com::tessarine::core::util::MemoryBudget& budget, uint32 target) {
    uint64 bytes = 0;
    const auto addFace = [&](uint32 face) {
        const auto image = images.find(Key(face, 0));
        if (image != images.end()) {
            bytes += mipmapBytes(image->second);
        }
    };
    // The six faces are summed into one charge, keyed by GL_TEXTURE_CUBE_MAP itself rather than by
    // a face.
    if (target == GL_TEXTURE_CUBE_MAP) {
        for (const GLenum face : CUBE_MAP_FACES) {
            addFace(face);
        }
    } else {
        addFace(target);
    }
    // Nothing known of level 0: GL makes nothing, or fails; an earlier charge stays.
    return bytes == 0 || charge(budget, target, MIPMAP_LEVELS, bytes);
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
