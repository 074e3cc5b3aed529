#ifndef COM_TESSARINE_SERVICE_JS_CORE_WEBGLMEMORYCHARGES_H
#define COM_TESSARINE_SERVICE_JS_CORE_WEBGLMEMORYCHARGES_H

#include <map>
#include <tuple>

#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/util/MemoryBudget.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class WebGLMemoryCharges
 The game's memory budget held by the GL objects WebGL allocates storage
 for: each buffer's data store, each image of a texture (one per target
 face and level), the smaller levels generateMipmap makes of a texture,
 and each renderbuffer's storage. The WebGL functions ask for a new size
 before GL allocates it, and are refused (then GL is not called) when the
 budget has no room; a deleted object gives its bytes back.

 One per process, kept by the WebGL state keeper (memoryCharges), as the GL
 names live in the one GL context.
 Main thread only; makes no GL call.
*/
class WebGLMemoryCharges {
public:
    /*! What GL allocates storage for. */
    enum Kind { BUFFER, TEXTURE, RENDERBUFFER };

    WebGLMemoryCharges() = default;
    WebGLMemoryCharges(const WebGLMemoryCharges&) = delete;
    WebGLMemoryCharges& operator=(const WebGLMemoryCharges&) = delete;

    /*!
     Makes the storage of object name (for a texture, its image at target
     and level; 0 for the others) hold bytes from budget, in place of what it
     held. False, nothing changed, when budget has no room for them.
    */
    bool charge(com::tessarine::core::util::MemoryBudget& budget, Kind kind, uint32 name, uint32 target, int32 level,
                uint64 bytes);

    /*!
     charge for the image of texture name at target and level, of width ×
     height pixels of pixelBytes each; its sides are kept for
     chargeMipmaps.
    */
    bool chargeImage(com::tessarine::core::util::MemoryBudget& budget, uint32 name, uint32 target, int32 level,
                     uint32 width, uint32 height, uint64 pixelBytes);

    /*!
     Charges the levels generateMipmap makes of texture name on target
     (TEXTURE_2D, or TEXTURE_CUBE_MAP for its six faces) from the level 0
     images charged for it: each level halves the sides (to 1) down to
     1 × 1, in place of what earlier mipmaps held. True, charging nothing,
     when no level 0 image is known (GL then makes nothing); false, nothing
     changed, when budget has no room.
    */
    bool chargeMipmaps(com::tessarine::core::util::MemoryBudget& budget, uint32 name, uint32 target);

    /*! A deleted object: every storage of it gives its bytes back. */
    void forget(Kind kind, uint32 name);

    /*! The global context ended: its objects went with it. */
    void clear();

    /*! The level under which a texture's generated mipmaps are charged, below every level GL has. */
    static const int32 MIPMAP_LEVELS = -1;

private:
    typedef std::tuple<int32, uint32, uint32, int32> Key;
    struct Storage {
        com::tessarine::core::util::MemoryBudget::Charge charge;
        uint32 width = 0;
        uint32 height = 0;
        uint64 pixelBytes = 0;
    };
    // The bytes of the levels below a level 0 image of storage.
    static uint64 mipmapBytes(const Storage& storage);

    std::map<Key, Storage> charges;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
