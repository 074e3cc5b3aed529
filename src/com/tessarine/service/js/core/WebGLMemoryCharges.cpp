/*
 * Keeps one budget charge per piece of GL storage, in a map ordered by kind, name, target and
 * level. charge is the step the others build on: chargeImage adds an image's sides to the entry,
 * and chargeMipmaps later reads those sides to work out the smaller levels. Callers therefore need
 * to charge level 0 before its mipmaps.
 */
#include "com/tessarine/service/js/core/WebGLMemoryCharges.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <limits>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

// The header gives the value; this definition gives the constant storage, which binding it to a
// reference needs.
const int32 WebGLMemoryCharges::MIPMAP_LEVELS;

namespace {

// Level 0 images are charged under these face targets, while the mipmaps of all six share one
// entry under GL_TEXTURE_CUBE_MAP.
const GLenum CUBE_MAP_FACES[] = {GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_NEGATIVE_X,
                                 GL_TEXTURE_CUBE_MAP_POSITIVE_Y, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y,
                                 GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z};

} // namespace

bool WebGLMemoryCharges::charge(com::tessarine::core::util::MemoryBudget& budget, Kind kind, uint32 name,
                                uint32 target, int32 level, uint64 bytes) {
    const Key key(kind, name, target, level);
    // Erasing the entry destroys its Charge along with the sides kept for chargeMipmaps.
    if (bytes == 0) {
        charges.erase(key);
        return true;
    }
    Storage& held = charges[key];
    if (budget.take(bytes, held.charge)) {
        return true;
    }
    // The lookup above may have just made this entry. An entry that held bytes before stays with
    // its old charge.
    if (held.charge.getBytes() == 0) {
        charges.erase(key);
    }
    return false;
}

bool WebGLMemoryCharges::chargeImage(com::tessarine::core::util::MemoryBudget& budget, uint32 name, uint32 target,
                                     int32 level, uint32 width, uint32 height, uint64 pixelBytes) {
    if (!charge(budget, TEXTURE, name, target, level, static_cast<uint64>(width) * height * pixelBytes)) {
        return false;
    }
    // Looked up again, not indexed: an image of 0 bytes has no entry, and indexing would make an
    // empty one.
    const auto stored = charges.find(Key(TEXTURE, name, target, level));
    if (stored != charges.end()) {
        stored->second.width = width;
        stored->second.height = height;
        stored->second.pixelBytes = pixelBytes;
    }
    return true;
}

uint64 WebGLMemoryCharges::mipmapBytes(const Storage& storage) {
    uint64 bytes = 0;
    uint32 width = storage.width;
    uint32 height = storage.height;
    // The clamp to 1 lets the longer side go on alone. For 8 × 2 at 4 bytes the levels are 4 × 1,
    // 2 × 1 and 1 × 1: 7 pixels, 28 bytes. A 1 × 1 image gives 0.
    while (width > 1 || height > 1) {
        width = std::max<uint32>(1, width / 2);
        height = std::max<uint32>(1, height / 2);
        bytes += static_cast<uint64>(width) * height * storage.pixelBytes;
    }
    return bytes;
}

bool WebGLMemoryCharges::chargeMipmaps(com::tessarine::core::util::MemoryBudget& budget, uint32 name,
                                       uint32 target) {
    uint64 bytes = 0;
    const auto addFace = [&](uint32 face) {
        const auto image = charges.find(Key(TEXTURE, name, face, 0));
        if (image != charges.end()) {
            bytes += mipmapBytes(image->second);
        }
    };
    // Six 4 × 4 faces at 4 bytes add (4 + 1) * 4 = 20 bytes each, 120 in all.
    if (target == GL_TEXTURE_CUBE_MAP) {
        for (const GLenum face : CUBE_MAP_FACES) {
            addFace(face);
        }
    } else {
        addFace(target);
    }
    // Nothing known of level 0 (texture 0, or no image): GL makes nothing, or fails; an earlier charge stays.
    return bytes == 0 || charge(budget, TEXTURE, name, target, MIPMAP_LEVELS, bytes);
}

void WebGLMemoryCharges::forget(Kind kind, uint32 name) {
    // Kind and name lead the key, so an object's entries lie side by side. The lowest level as
    // bound takes in MIPMAP_LEVELS, which is negative.
    const auto first = charges.lower_bound(Key(kind, name, 0, std::numeric_limits<int32>::min()));
    const auto last = charges.upper_bound(
        Key(kind, name, std::numeric_limits<uint32>::max(), std::numeric_limits<int32>::max()));
    charges.erase(first, last);
}

void WebGLMemoryCharges::clear() {
    charges.clear();
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
