#ifndef COM_TESSARINE_CORE_GRAPHICS_GLES2_PROGRAMSOURCES_H
#define COM_TESSARINE_CORE_GRAPHICS_GLES2_PROGRAMSOURCES_H

#include <cstddef>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles2 {

/*!
 @class ProgramSources
 The GLSL ES 1.00 texts of the programs of the 2D renderer, with the
 attributes each binds and the uniforms each registers, in the order the
 renderer builds and keeps them.
*/
class ProgramSources {
public:
    /*! The programs, in the order they are built. */
    enum ProgramIndex {
        SOLID_COLOR = 0,
        VERTEX_COLOR,
        TEXTURE,
        TINTED_TEXTURE,
        COLORED_TEXTURE,
        ALPHA_TESTED_COLORED_TEXTURE,
        PATTERN_REPEAT,
        PATTERN_REPEAT_X,
        PATTERN_REPEAT_Y,
        PATTERN_NO_REPEAT,
        /*! TEXTURE, COLORED_TEXTURE and ALPHA_TESTED_COLORED_TEXTURE sampling no further than contentEdge. */
        EDGE_CLAMPED_TEXTURE,
        EDGE_CLAMPED_COLORED_TEXTURE,
        EDGE_CLAMPED_ALPHA_TESTED_COLORED_TEXTURE,
        PROGRAM_COUNT
    };

    /*! Bits of the attributes a program declares. */
    enum AttributeBits { POSITION = 1, COLOR = 2, TEX_COORD = 4 };

    struct Uniform {
        const char* name;
        uint32 slot;
    };

    struct Program {
        const char* vertexSource;
        const char* fragmentSource;
        uint32 attributes;
        const Uniform* uniforms;
        std::size_t uniformCount;
    };

    /*! The description of program index (below PROGRAM_COUNT). */
    static const Program& get(uint32 index);
};

} // namespace gles2
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
