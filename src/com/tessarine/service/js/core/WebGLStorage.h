#ifndef COM_TESSARINE_SERVICE_JS_CORE_WEBGLSTORAGE_H
#define COM_TESSARINE_SERVICE_JS_CORE_WEBGLSTORAGE_H

#include <map>
#include <memory>
#include <utility>

#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/util/MemoryBudget.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class WebGLStorage
 The game's memory budget held by the storage GL keeps for one buffer,
 texture or renderbuffer: a buffer's data store, a renderbuffer's pixels,
 each image of a texture (one per target face and level) and the smaller
 levels generateMipmap makes of it. The WebGL functions charge a new size
 before GL allocates it, and are refused (then GL is not called) when the
 budget has no room.

 GL keeps an object's storage for as long as anything holds the object: its
 wrapper, until the script deletes it or it is collected, and every
 framebuffer it is attached to, until that framebuffer goes or lets go of
 it (WebGLObjectHolders). So those share the storage (SPWebGLStorage), and
 its bytes go back when the last of them lets go, whatever became of the GL
 name.

 Main thread only; makes no GL call.
*/
class WebGLStorage {
public:
    WebGLStorage() = default;
    WebGLStorage(const WebGLStorage&) = delete;
    WebGLStorage& operator=(const WebGLStorage&) = delete;

    /*!
     Makes the image at target and level (0 and 0 for a buffer or a
     renderbuffer) hold bytes from budget, in place of what it held. False,
     nothing changed, when budget has no room for them.
    */
    bool charge(com::tessarine::core::util::MemoryBudget& budget, uint32 target, int32 level, uint64 bytes);

    /*!
     charge for the image at target and level of width × height pixels of
     pixelBytes each; its sides are kept for chargeMipmaps.
    */
    bool chargeImage(com::tessarine::core::util::MemoryBudget& budget, uint32 target, int32 level, uint32 width,
                     uint32 height, uint64 pixelBytes);

    /*!
     Charges the levels generateMipmap makes on target (TEXTURE_2D, or
     TEXTURE_CUBE_MAP for its six faces) from the level 0 images charged:
     each level halves the sides (to 1) down to 1 × 1, in place of what
     earlier mipmaps held. True, charging nothing, when no level 0 image is
     known (GL then makes nothing); false, nothing changed, when budget has
     no room.
    */
    bool chargeMipmaps(com::tessarine::core::util::MemoryBudget& budget, uint32 target);

    /*! The level under which a texture's generated mipmaps are charged, below every level GL has. */
    static const int32 MIPMAP_LEVELS = -1;

private:
    typedef std::pair<uint32, int32> Key;
    struct Image {
        com::tessarine::core::util::MemoryBudget::Charge charge;
        uint32 width = 0;
        uint32 height = 0;
        uint64 pixelBytes = 0;
    };
    // The bytes of the levels below a level 0 image.
    static uint64 mipmapBytes(const Image& image);

    std::map<Key, Image> images;
};

typedef std::shared_ptr<WebGLStorage> SPWebGLStorage;

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
