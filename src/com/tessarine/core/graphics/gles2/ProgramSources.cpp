/*
 * Keeps the shader texts and, for each program, one table entry that joins a vertex text, a
 * fragment text, a mask of attributes and a list of uniforms with their slots. A caller asks for
 * an entry by index and gets a reference into constant data. The names in the uniform lists must
 * match the GLSL declarations, and the varyings of paired texts must agree in name and type; the
 * C++ compiler checks neither. Several entries share a vertex text or a uniform list, so one edit
 * can reach several programs.
 */
#include "com/tessarine/core/graphics/gles2/ProgramSources.h"

#include "com/tessarine/core/graphics/gles2/ShaderProgram.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles2 {

namespace {

// The position is a vec4 even for flat drawing: GL fills in z as 0 and w as 1 when the vertex
// array supplies only x and y.
const char* const POSITION_VERTEX = R"(
uniform mat4 projection;
attribute vec4 position;
void main() {
    gl_Position = projection * position;
}
)";

// GLSL ES 1.00 has no default float precision in fragment shaders, so each fragment text must
// state one.
const char* const SOLID_COLOR_FRAGMENT = R"(
precision lowp float;
uniform vec4 color;
void main() {
    gl_FragColor = color;
}
)";

// The colour comes in per vertex and is interpolated across the triangle, so one draw can hold
// many colours.
const char* const VERTEX_COLOR_VERTEX = R"(
uniform mat4 projection;
attribute vec4 position;
attribute lowp vec4 color;
varying lowp vec4 v_color;
void main() {
    v_color = color;
    gl_Position = projection * position;
}
)";

const char* const VERTEX_COLOR_FRAGMENT = R"(
precision lowp float;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

// Shared by the plain, tinted and edge-clamped texture programs, which differ only in their
// fragment text.
const char* const TEXTURE_VERTEX = R"(
uniform mat4 projection;
attribute vec4 position;
attribute vec2 texCoord;
varying mediump vec2 v_texCoord;
void main() {
    v_texCoord = texCoord;
    gl_Position = projection * position;
}
)";

// The coordinate is mediump despite the lowp default, because lowp only guarantees steps of 1/256,
// too coarse to address the texels of a larger texture.
const char* const TEXTURE_FRAGMENT = R"(
precision lowp float;
uniform sampler2D texture0;
varying mediump vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(texture0, v_texCoord);
}
)";

// The programs that clamp their coordinates to contentEdge, the centres of the picture's last column and row
// (ContentEdge): filtering then takes nothing from past the picture in its larger texture. They draw only what
// samples up to there; the plain ones keep the driver's fastest path for everything else.
const char* const EDGE_CLAMPED_TEXTURE_FRAGMENT = R"(
precision lowp float;
uniform sampler2D texture0;
uniform mediump vec2 contentEdge;
varying mediump vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(texture0, min(v_texCoord, contentEdge));
}
)";

// The colour scales all four channels, alpha included: a texel of (1, 0.5, 0, 1) under a colour of
// 0.5 throughout gives (0.5, 0.25, 0, 0.5).
const char* const TINTED_TEXTURE_FRAGMENT = R"(
precision lowp float;
uniform vec4 color;
uniform sampler2D texture0;
varying mediump vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(texture0, v_texCoord) * color;
}
)";

// Passes both colour and coordinates on; the coloured and alpha-tested programs use it, with and
// without edge clamping.
const char* const COLORED_TEXTURE_VERTEX = R"(
uniform mat4 projection;
attribute vec4 position;
attribute lowp vec4 color;
attribute vec2 texCoord;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    v_color = color;
    v_texCoord = texCoord;
    gl_Position = projection * position;
}
)";

const char* const COLORED_TEXTURE_FRAGMENT = R"(
precision lowp float;
uniform sampler2D texture0;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_FragColor = v_color * texture2D(texture0, v_texCoord);
}
)";

// The min works on each axis alone and limits only the upper end: with contentEdge (0.6, 0.4), a
// coordinate of (0.7, 0.3) samples at (0.6, 0.3). Coordinates below 0 pass through unchanged.
const char* const EDGE_CLAMPED_COLORED_TEXTURE_FRAGMENT = R"(
precision lowp float;
uniform sampler2D texture0;
uniform mediump vec2 contentEdge;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_FragColor = v_color * texture2D(texture0, min(v_texCoord, contentEdge));
}
)";

// The test looks at the texel's own alpha, before the vertex colour is applied, so fading a vertex
// does not change which fragments survive. An alpha equal to alphaValue is dropped too: a limit of
// 0 removes just the fully transparent texels. A discarded fragment writes neither colour nor
// stencil.
const char* const ALPHA_TESTED_FRAGMENT = R"(
precision lowp float;
uniform float alphaValue;
uniform sampler2D texture0;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    vec4 texel = texture2D(texture0, v_texCoord);
    if (texel.a <= alphaValue) {
        discard;
    }
    gl_FragColor = texel * v_color;
}
)";

// The coordinate is clamped before the texel is read, so the alpha tested is also from inside the
// picture. The test itself must stay in step with ALPHA_TESTED_FRAGMENT.
const char* const EDGE_CLAMPED_ALPHA_TESTED_FRAGMENT = R"(
precision lowp float;
uniform float alphaValue;
uniform sampler2D texture0;
uniform mediump vec2 contentEdge;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    vec4 texel = texture2D(texture0, min(v_texCoord, contentEdge));
    if (texel.a <= alphaValue) {
        discard;
    }
    gl_FragColor = texel * v_color;
}
)";

// The pattern's texture coordinates: the vertex in the pattern's own space, in units of the pattern's size, scaled
// to the part of the texture the image occupies.
const char* const PATTERN_VERTEX = R"(
uniform mat4 projection;
uniform mat4 modelMatrix;
uniform vec2 pattern;
uniform highp vec2 coordBounds;
attribute vec4 position;
varying highp vec2 v_texCoord;
void main() {
    v_texCoord = (modelMatrix * position).xy * coordBounds / pattern;
    gl_Position = projection * position;
}
)";

const char* const PATTERN_REPEAT_FRAGMENT = R"(
precision lowp float;
uniform vec4 color;
uniform highp vec2 coordBounds;
uniform sampler2D texture0;
uniform mediump vec2 contentEdge;
varying highp vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(texture0, min(mod(v_texCoord, coordBounds), contentEdge)) * color;
}
)";

// A non-repeating axis shows the image once, from 0 up to its edge and not beyond: past it, the texture holds its
// padding (the edge repeated) and then nothing of the image.
const char* const PATTERN_REPEAT_X_FRAGMENT = R"(
precision lowp float;
uniform vec4 color;
uniform highp vec2 coordBounds;
uniform sampler2D texture0;
uniform mediump vec2 contentEdge;
varying highp vec2 v_texCoord;
void main() {
    float inside = step(0.0, v_texCoord.y) * (1.0 - step(coordBounds.y, v_texCoord.y));
    vec2 at = min(vec2(mod(v_texCoord.x, coordBounds.x), v_texCoord.y), contentEdge);
    gl_FragColor = texture2D(texture0, at) * color * inside;
}
)";

// The same as the X variant with the axes exchanged. The two steps make inside 1 from 0 up to but
// not including coordBounds.x: with a bound of 0.75, 0 gives 1, while 0.75 and -0.1 give 0.
const char* const PATTERN_REPEAT_Y_FRAGMENT = R"(
precision lowp float;
uniform vec4 color;
uniform highp vec2 coordBounds;
uniform sampler2D texture0;
uniform mediump vec2 contentEdge;
varying highp vec2 v_texCoord;
void main() {
    float inside = step(0.0, v_texCoord.x) * (1.0 - step(coordBounds.x, v_texCoord.x));
    vec2 at = min(vec2(v_texCoord.x, mod(v_texCoord.y, coordBounds.y)), contentEdge);
    gl_FragColor = texture2D(texture0, at) * color * inside;
}
)";

// Both axes must be inside: with coordBounds (0.75, 0.5), the point (0.3, 0.5) yields (1, 0), and
// the product 0 makes the fragment transparent black. It is not discarded, so it still goes
// through blending.
const char* const PATTERN_NO_REPEAT_FRAGMENT = R"(
precision lowp float;
uniform vec4 color;
uniform highp vec2 coordBounds;
uniform sampler2D texture0;
uniform mediump vec2 contentEdge;
varying highp vec2 v_texCoord;
void main() {
    vec2 inside = step(vec2(0.0), v_texCoord) * (vec2(1.0) - step(coordBounds, v_texCoord));
    gl_FragColor = texture2D(texture0, min(v_texCoord, contentEdge)) * color * (inside.x * inside.y);
}
)";

typedef ProgramSources::Uniform Uniform;

// Each list pairs a GLSL name with the slot its location is kept in. A uniform has the same slot
// in all the lists, so code that sets one need not know which program it is for.
const Uniform SOLID_COLOR_UNIFORMS[] = {{"projection", ShaderProgram::UNIFORM_PROJECTION},
                                        {"color", ShaderProgram::UNIFORM_COLOR}};
const Uniform VERTEX_COLOR_UNIFORMS[] = {{"projection", ShaderProgram::UNIFORM_PROJECTION}};
// Also serves the coloured texture program, whose colour is an attribute and so has no entry here.
const Uniform TEXTURE_UNIFORMS[] = {{"projection", ShaderProgram::UNIFORM_PROJECTION},
                                    {"texture0", ShaderProgram::UNIFORM_TEXTURE0}};
// Shared by the edge-clamped plain and coloured texture programs.
const Uniform EDGE_CLAMPED_TEXTURE_UNIFORMS[] = {{"projection", ShaderProgram::UNIFORM_PROJECTION},
                                                 {"texture0", ShaderProgram::UNIFORM_TEXTURE0},
                                                 {"contentEdge", ShaderProgram::UNIFORM_CONTENT_EDGE}};
const Uniform TINTED_TEXTURE_UNIFORMS[] = {{"projection", ShaderProgram::UNIFORM_PROJECTION},
                                           {"color", ShaderProgram::UNIFORM_COLOR},
                                           {"texture0", ShaderProgram::UNIFORM_TEXTURE0}};
const Uniform ALPHA_TESTED_UNIFORMS[] = {{"projection", ShaderProgram::UNIFORM_PROJECTION},
                                         {"alphaValue", ShaderProgram::UNIFORM_ALPHA_VALUE},
                                         {"texture0", ShaderProgram::UNIFORM_TEXTURE0}};
const Uniform EDGE_CLAMPED_ALPHA_TESTED_UNIFORMS[] = {{"projection", ShaderProgram::UNIFORM_PROJECTION},
                                                      {"alphaValue", ShaderProgram::UNIFORM_ALPHA_VALUE},
                                                      {"texture0", ShaderProgram::UNIFORM_TEXTURE0},
                                                      {"contentEdge", ShaderProgram::UNIFORM_CONTENT_EDGE}};
// Shared by the four pattern programs, so a uniform added to one of them needs thought for the
// other three.
const Uniform PATTERN_UNIFORMS[] = {{"projection", ShaderProgram::UNIFORM_PROJECTION},
                                    {"color", ShaderProgram::UNIFORM_COLOR},
                                    {"pattern", ShaderProgram::UNIFORM_PATTERN},
                                    {"coordBounds", ShaderProgram::UNIFORM_COORD_BOUNDS},
                                    {"modelMatrix", ShaderProgram::UNIFORM_MODEL_MATRIX},
                                    {"texture0", ShaderProgram::UNIFORM_TEXTURE0},
                                    {"contentEdge", ShaderProgram::UNIFORM_CONTENT_EDGE}};

// Fills the last two fields of an entry, the list and its length. It needs the array itself: on a
// pointer, sizeof would give a wrong count.
#define PROGRAM_UNIFORMS(table) table, sizeof(table) / sizeof(table[0])

const uint32 POSITION = ProgramSources::POSITION;
const uint32 COLOR = ProgramSources::COLOR;
const uint32 TEX_COORD = ProgramSources::TEX_COORD;

// The entries must stand in the order of ProgramIndex, because the position is the only link
// between them. Two entries swapped would still compile and hand out the wrong program.
const ProgramSources::Program PROGRAMS[ProgramSources::PROGRAM_COUNT] = {
    {POSITION_VERTEX, SOLID_COLOR_FRAGMENT, POSITION, PROGRAM_UNIFORMS(SOLID_COLOR_UNIFORMS)},
    {VERTEX_COLOR_VERTEX, VERTEX_COLOR_FRAGMENT, POSITION | COLOR, PROGRAM_UNIFORMS(VERTEX_COLOR_UNIFORMS)},
    {TEXTURE_VERTEX, TEXTURE_FRAGMENT, POSITION | TEX_COORD, PROGRAM_UNIFORMS(TEXTURE_UNIFORMS)},
    {TEXTURE_VERTEX, TINTED_TEXTURE_FRAGMENT, POSITION | TEX_COORD, PROGRAM_UNIFORMS(TINTED_TEXTURE_UNIFORMS)},
    {COLORED_TEXTURE_VERTEX, COLORED_TEXTURE_FRAGMENT, POSITION | COLOR | TEX_COORD,
     PROGRAM_UNIFORMS(TEXTURE_UNIFORMS)},
    {COLORED_TEXTURE_VERTEX, ALPHA_TESTED_FRAGMENT, POSITION | COLOR | TEX_COORD,
     PROGRAM_UNIFORMS(ALPHA_TESTED_UNIFORMS)},
    {PATTERN_VERTEX, PATTERN_REPEAT_FRAGMENT, POSITION, PROGRAM_UNIFORMS(PATTERN_UNIFORMS)},
    {PATTERN_VERTEX, PATTERN_REPEAT_X_FRAGMENT, POSITION, PROGRAM_UNIFORMS(PATTERN_UNIFORMS)},
    {PATTERN_VERTEX, PATTERN_REPEAT_Y_FRAGMENT, POSITION, PROGRAM_UNIFORMS(PATTERN_UNIFORMS)},
    {PATTERN_VERTEX, PATTERN_NO_REPEAT_FRAGMENT, POSITION, PROGRAM_UNIFORMS(PATTERN_UNIFORMS)},
    {TEXTURE_VERTEX, EDGE_CLAMPED_TEXTURE_FRAGMENT, POSITION | TEX_COORD,
     PROGRAM_UNIFORMS(EDGE_CLAMPED_TEXTURE_UNIFORMS)},
    {COLORED_TEXTURE_VERTEX, EDGE_CLAMPED_COLORED_TEXTURE_FRAGMENT, POSITION | COLOR | TEX_COORD,
     PROGRAM_UNIFORMS(EDGE_CLAMPED_TEXTURE_UNIFORMS)},
    {COLORED_TEXTURE_VERTEX, EDGE_CLAMPED_ALPHA_TESTED_FRAGMENT, POSITION | COLOR | TEX_COORD,
     PROGRAM_UNIFORMS(EDGE_CLAMPED_ALPHA_TESTED_UNIFORMS)},
};

#undef PROGRAM_UNIFORMS

} // namespace

// An index of PROGRAM_COUNT or more gets entry 0, the solid colour program, instead of reading
// past the table. The reference stays valid for as long as the process runs.
const ProgramSources::Program& ProgramSources::get(uint32 index) {
    return PROGRAMS[index < PROGRAM_COUNT ? index : 0];
}

} // namespace gles2
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
