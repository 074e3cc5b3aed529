#ifndef COM_TESSARINE_CORE_GRAPHICS_GLES2_SHADERPROGRAMUNIFORMDATA_H
#define COM_TESSARINE_CORE_GRAPHICS_GLES2_SHADERPROGRAMUNIFORMDATA_H

#include <cstddef>
#include <vector>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles2 {

/*!
 @class ShaderProgramUniformData
 One uniform of a shader program: its GL location and a copy of the bytes last
 sent to it, so that sending the same value again costs no GL call. An empty
 entry has location 0 and no cached value.
*/
class ShaderProgramUniformData {
public:
    int32 location = 0;

    /*!
     @method hasCachedValue
     @result Whether the entry holds exactly these bytes.
    */
    bool hasCachedValue(const void* bytes, std::size_t size) const;

    /*! Replaces the cached bytes with a copy of these. */
    void cacheValue(const void* bytes, std::size_t size);

    /*! Forgets the cached value, so that the next setter sends whatever it gets. */
    void clearCachedValue();

    std::size_t getCachedSize() const { return cachedValue.size(); }

private:
    std::vector<unsigned char> cachedValue;
};

} // namespace gles2
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
