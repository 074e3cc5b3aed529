#ifndef COM_TESSARINE_CORE_GRAPHICS_GLES2_SHADERPROGRAM_H
#define COM_TESSARINE_CORE_GRAPHICS_GLES2_SHADERPROGRAM_H

#include <vector>

#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/graphics/gles2/ShaderProgramUniformData.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles2 {

/*!
 @class ShaderProgram
 A GLSL ES program of the 2D renderer: compiles its two shaders, links them and
 keeps a table of its uniforms, indexed by a slot number the caller chooses,
 with the value last sent to each so that an unchanged value costs no GL call.
 Main thread only, with a current GL context.
*/
class ShaderProgram {
public:
    /*! The attribute locations every program binds before linking. */
    enum AttributeLocation { ATTRIBUTE_POSITION = 0, ATTRIBUTE_COLOR = 1, ATTRIBUTE_TEX_COORD = 2 };

    /*! The uniform slots, the same in every program that declares the uniform. */
    enum UniformSlot {
        UNIFORM_PROJECTION = 0,
        UNIFORM_COLOR = 1,
        UNIFORM_TEXTURE0 = 2,
        UNIFORM_ALPHA_VALUE = 3,
        UNIFORM_PATTERN = 4,
        UNIFORM_COORD_BOUNDS = 5,
        UNIFORM_MODEL_MATRIX = 6,
        /*! The texture coordinates past which sampling takes no texel (ContentEdge). */
        UNIFORM_CONTENT_EDGE = 7
    };

    ShaderProgram();
    ~ShaderProgram();

    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /*!
     @method initWithString
     Creates the program object and compiles both shaders; does not link.
     @param vertexSource NUL-terminated GLSL; null throws IllegalArgumentException "Received a NULL vertexShader".
     @param fragmentSource NUL-terminated GLSL; null throws "Received a NULL fragmentShader".
     @discussion A shader that does not compile throws IllegalArgumentException "Error compiling shader: " with the
     log and " Source: " with the text; a GL error afterwards throws IllegalStateException.
    */
    void initWithString(const char* vertexSource, const char* fragmentSource);

    /*!
     @method link
     Attaches both shaders, links and validates. A failed link deletes the program and throws
     IllegalArgumentException "Error linking program: " with the log.
    */
    void link();

    /*!
     @method addUniform
     Looks the uniform up and stores its location in slot, growing the table when needed.
     @result The location.
    */
    int32 addUniform(const char* name, uint32 slot);

    // The setters send the value to the slot's uniform unless it is byte for byte the value last sent there.
    // They do not select the program: the caller has.
    void setUniform1i(uint32 slot, int32 value);
    void setUniform1f(uint32 slot, float32 value);
    void setUniform2f(uint32 slot, float32 x, float32 y);
    void setUniform4f(uint32 slot, float32 x, float32 y, float32 z, float32 w);
    void setUniformMatrix4fv(uint32 slot, const float32* matrices, uint32 count);

    /*! Deletes the program object (and its shaders) unless it is already gone. */
    void deleteProgram();

    uint32 getProgram() const { return program; }
    uint32 getVertexShader() const { return vertexShader; }
    uint32 getFragmentShader() const { return fragmentShader; }
    std::size_t getUniformTableSize() const { return uniforms.size(); }

    /*!
     @method use
     Makes program the current program through the process's current-program cache: glUseProgram only when it is
     not already the one last selected.
    */
    static void use(uint32 program);

    /*!
     @method reselectCurrent
     Issues glUseProgram with the program last selected, after another GL user may have changed it.
    */
    static void reselectCurrent();

    /*! Forgets the program last selected, so that the next use() calls GL (the GL context was replaced). */
    static void forgetCurrent();

    /*! The program last selected; all bits set before the first. */
    static uint32 getCurrent();

private:
    void compileShader(uint32& shader, uint32 type, const char* source);
    ShaderProgramUniformData* uniformAt(uint32 slot);
    bool changes(uint32 slot, const void* bytes, std::size_t size, int32& location);
    void checkGLError();

    uint32 program = 0;
    uint32 vertexShader = 0;
    uint32 fragmentShader = 0;
    std::vector<ShaderProgramUniformData> uniforms;
};

} // namespace gles2
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
