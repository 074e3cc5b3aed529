#ifndef COM_TESSARINE_SERVICE_JS_CORE_WEBGLCONSTANTS_H
#define COM_TESSARINE_SERVICE_JS_CORE_WEBGLCONSTANTS_H

#include <cstddef>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class WebGLConstants
 The GL constants a WebGL context and its global constructor show scripts:
 a fixed table of names and values, in the order they are defined. The
 table is constant data; any thread may read it.
*/
class WebGLConstants {
public:
    struct Entry {
        const char* name;
        uint32 value;
    };

    static const Entry* begin();
    static const Entry* end();
    /*! The number of entries (295). */
    static std::size_t size();

private:
    WebGLConstants() = delete;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
