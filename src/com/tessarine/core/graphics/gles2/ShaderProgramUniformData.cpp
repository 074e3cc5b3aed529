/*
 * Compares and stores uniform values as raw bytes, so one entry serves ints, floats and matrices
 * alike.
 */
#include "com/tessarine/core/graphics/gles2/ShaderProgramUniformData.h"

#include <cstring>

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles2 {

bool ShaderProgramUniformData::hasCachedValue(const void* bytes, std::size_t size) const {
    // The size test keeps an empty entry from ever matching. Comparing bytes means 0.0 and -0.0
    // count as different.
    return cachedValue.size() == size && size > 0 && std::memcmp(cachedValue.data(), bytes, size) == 0;
}

void ShaderProgramUniformData::cacheValue(const void* bytes, std::size_t size) {
    const unsigned char* begin = static_cast<const unsigned char*>(bytes);
    cachedValue.assign(begin, begin + size);
}

void ShaderProgramUniformData::clearCachedValue() {
    cachedValue.clear();
    cachedValue.shrink_to_fit();
}

} // namespace gles2
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
