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
 face and level) and each renderbuffer's storage. The WebGL functions ask
 for a new size before GL allocates it, and are refused (then GL is not
 called) when the budget has no room; a deleted object gives its bytes back.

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

    /*! A deleted object: every storage of it gives its bytes back. */
    void forget(Kind kind, uint32 name);

    /*! The global context ended: its objects went with it. */
    void clear();

private:
    typedef std::tuple<int32, uint32, uint32, int32> Key;
    std::map<Key, com::tessarine::core::util::MemoryBudget::Charge> charges;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
