/*
 * Checks the script's WebGL context from argument conversion to pixels on the screen. Each page
 * test evaluates the helpers of the prelude, runs snippets through run(), which answers the result
 * or "threw" with the message, and compares that with what reached GL, as seen by the call log and
 * the delete record. Refused calls must leave no GL call behind yet still answer through getError.
 * Other tests collect garbage between snippets to see which objects bindings and framebuffers keep
 * alive. The last ones cover how contexts are created, chosen and released.
 */
#include "com/tessarine/service/js/core/JSWebGLRenderingContext.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/service/js/core/JSCanvas.h"
#include "com/tessarine/service/js/core/WebGLFrameFlags.h"
#include "com/tessarine/service/js/core/WebGLStateDefender.h"
#include "com/tessarine/service/js/engine/GarbageCollection.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "com/tessarine/service/js/utils/TypedArrayUtilities.h"
#include "support/GLCallCounter.h"
#include "support/StackClearing.h"
#include "support/WebGLTestPage.h"

extern "C" void JSSynchronousGarbageCollectForDebugging(JSContextRef ctx);

using com::tessarine::core::graphics::GraphicsContext;
using com::tessarine::core::graphics::SPGraphicsContext;
using com::tessarine::service::js::core::JSCanvas;
using com::tessarine::service::js::core::JSWebGLRenderingContext;
using com::tessarine::service::js::core::WebGLFrameFlags;
using com::tessarine::service::js::core::webGLStateDefender;
using com::tessarine::service::js::utils::JSUtilities;
using testsupport::loggedGLCallsNamed;

namespace {

// A program drawing attribute "pos" (vec2) in uniform "color"; a helper making buffers of numbers.
const char prelude[] = R"(
function makeProgram(vertex, fragment) {
    var vs = gl.createShader(gl.VERTEX_SHADER);
    gl.shaderSource(vs, vertex || 'attribute vec2 pos; void main() { gl_Position = vec4(pos, 0.0, 1.0); }');
    gl.compileShader(vs);
    var fs = gl.createShader(gl.FRAGMENT_SHADER);
    gl.shaderSource(fs, fragment || 'precision mediump float; uniform vec4 color; void main() { gl_FragColor = color; }');
    gl.compileShader(fs);
    var p = gl.createProgram();
    gl.attachShader(p, vs);
    gl.attachShader(p, fs);
    gl.bindAttribLocation(p, 0, 'pos');
    gl.linkProgram(p);
    return p;
}
function makeBuffer(target, data) {
    var b = gl.createBuffer();
    gl.bindBuffer(target, b);
    gl.bufferData(target, data, gl.STATIC_DRAW);
    return b;
}
)";

class JSWebGLRenderingContextTest : public testsupport::WebGLTestPage {
protected:
    void SetUp() override {
        WebGLTestPage::SetUp();
        // The snippets of the tests call makeProgram and makeBuffer, so a prelude that fails to
        // run must stop the test here.
        ASSERT_NE(nullptr, page.script().evaluate(prelude));
        // Comes last, so that the counts hold only what the test itself does.
        testsupport::resetGLCallCounts();
    }
};

TEST_F(JSWebGLRenderingContextTest, TheCallingFrameConvertsAndReportsAsScriptsExpect) {
    // The var declarations make p and loc globals, which the snippets below reach from their own
    // functions.
    page.script().evaluate("var p = makeProgram(); gl.useProgram(p); var loc = gl.getUniformLocation(p, 'color');");
    // The log starts after the setup, so it holds only calls made by the cases.
    testsupport::logGLCalls(true);
    // The cases run in order on one context and share its bindings: the texture cases expect no 2D
    // texture until a later one binds it. The binding is checked before the number of arguments,
    // so texImage2D(gl.TEXTURE_2D) fails for want of a texture, while a cube map face with a cube
    // map bound gets as far as "Not enough arguments". 1280 is GL's INVALID_ENUM.
    const struct Case {
        const char* script;
        const char* expected;
    } cases[] = {
        {"return gl.uniform1f(loc);", "threw TypeError: Not enough arguments"},
        {"return gl.uniform4fv(loc);", "undefined"},
        {"return gl.uniform4fv(loc, [1, 2, 3]);", "threw uniform4fv INVALID_VALUE"},
        {"return gl.vertexAttrib4fv(0, [1]);", "threw vertexAttrib4fv INVALID_VALUE"},
        {"return gl.createShader(0);", "threw createShader OpenGL error '1280'"},
        {"return gl.createShader();", "threw TypeError: Not enough arguments"},
        {"return gl.TEXTURE_2D + ',' + WebGLRenderingContext.TEXTURE_2D;", "3553,3553"},
        {"return new WebGLRenderingContext();", "threw Illegal constructor"},
        {"return gl.UNPACK_FLIP_Y_WEBGL + ',' + gl.BROWSER_DEFAULT_WEBGL + ',' + gl.STENCIL_INDEX;",
         "37440,37444,6401"},
        {"return [gl.getExtension('OES_texture_float'), gl.getSupportedExtensions().length, gl.isContextLost(), "
         "gl.getContextAttributes()].join(',');",
         ",0,false,"},
        {"return gl.getProgramParameter(p, gl.LINK_STATUS);", "1"},
        {"return gl.getUniformLocation(p, 'nothing');", "null"},
        {"return gl.createTexture() instanceof WebGLTexture;", "true"},
        {"return gl.bufferData(gl.ARRAY_BUFFER, null, gl.STATIC_DRAW);",
         "threw bufferData Invalid ArrayBuffer, not and object."},
        {"return gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, {});",
         "threw texImage2D No binded Texture!"},
        {"gl.bindTexture(gl.TEXTURE_2D, null); return gl.texImage2D(gl.TEXTURE_2D);",
         "threw texImage2D No binded Texture!"},
        {"gl.bindTexture(gl.TEXTURE_CUBE_MAP, gl.createTexture()); return gl.texImage2D(gl.TEXTURE_2D);",
         "threw texImage2D No binded Texture!"},
        {"return gl.texImage2D(gl.TEXTURE_CUBE_MAP_POSITIVE_X);", "threw TypeError: Not enough arguments"},
        {"gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());"
         "return gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, null);",
         "threw texSubImage2D Invalid ArrayBuffer, not and object."},
        {"return Object.keys(WebGLRenderingContext).length;", "295"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(test.expected, run(test.script)) << test.script;
    }
    // Covers two cases: the missing list, which returns quietly, and the list of three numbers,
    // which is no multiple of four and throws.
    EXPECT_TRUE(loggedGLCallsNamed("glUniform4fv").empty()) << "a list that does not fit reaches no GL call";
    EXPECT_TRUE(loggedGLCallsNamed("glVertexAttrib4fv").empty()) << "a short list reaches no GL call";
}

TEST_F(JSWebGLRenderingContextTest, NumbersStringsAndObjectsConvertWithoutGuessing) {
    page.script().evaluate("var p = makeProgram();");
    testsupport::logGLCalls(true);
    EXPECT_EQ("undefined", run("gl.enable('3042'); gl.useProgram({}); gl.useProgram(p); gl.useProgram(7);"));
    EXPECT_TRUE(loggedGLCallsNamed("glEnable").empty()) << "numeric strings are not converted: 0 is no capability";
    // GL never received the refused enable, yet getError answers INVALID_ENUM for it. The second
    // value shows that blending stayed off, although 3042 is the number of gl.BLEND.
    EXPECT_EQ("1280,false", run("return [gl.getError(), gl.isEnabled(gl.BLEND)].join();"));
    const auto programs = loggedGLCallsNamed("glUseProgram");
    // All three calls reach GL, the ones without a usable program as name 0. The assertion
    // protects the indexing below.
    ASSERT_EQ(3u, programs.size());
    EXPECT_EQ(0, programs[0].args[0]) << "a plain object holds no name";
    EXPECT_NE(0, programs[1].args[0]);
    EXPECT_EQ(0, programs[2].args[0]) << "a number is boxed without a name";
    // A null location is accepted without an exception, as in WebGL.
    EXPECT_EQ("null", run("gl.uniform1f(null, 1.0); return null;"));
}

TEST_F(JSWebGLRenderingContextTest, ListsAreReadInPlaceOrCopiedByTheirRules) {
    // The shader reads all four uniforms because a linker may drop unused ones, and their
    // locations would then be null.
    page.script().evaluate("var p = makeProgram('attribute vec2 pos; uniform vec4 v[2]; uniform int n[4]; "
                           "uniform float f[4]; uniform vec3 t[2]; void main() { gl_Position = v[0] + v[1] + "
                           "vec4(float(n[0] + n[1] + n[2] + n[3]) + f[0] + f[1] + f[2] + f[3] + t[0].x + t[1].x); }',"
                           "'void main() { gl_FragColor = vec4(1.0); }');"
                           "gl.useProgram(p); var f32 = new Float32Array([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]);"
                           "var sub = f32.subarray(4);");
    const JSObjectRef f32 = page.script().globalAsObject("f32");
    float* storage = nullptr;
    uint32 length = 0;
    // Gives the address of the array's own storage, so that the logged pointer can show whether
    // the data was copied.
    ASSERT_TRUE(com::tessarine::service::js::utils::getFloat32ArrayData(ctx(), f32, &length, &storage));
    // Switched on after the setup, so the log begins with the list calls.
    testsupport::logGLCalls(true);
    EXPECT_EQ("undefined", run("var v = gl.getUniformLocation(p, 'v'); gl.uniform4fv(v, sub);"
                               "gl.uniform4fv(v, [1, 2, 3, 4, 5, 6, 7, 8]);"
                               "gl.uniform1iv(gl.getUniformLocation(p, 'n'), [1.9, -1.9, NaN, 3e10]);"
                               "gl.uniform1fv(gl.getUniformLocation(p, 'f'), [1, '2', null, undefined]);"
                               "gl.uniform3fv(gl.getUniformLocation(p, 't'), []);"));
    const auto vectors = loggedGLCallsNamed("glUniform4fv");
    ASSERT_EQ(2u, vectors.size());
    // subarray(4) begins at the fifth float, so the pointer must be four floats past the start of
    // f32's storage.
    EXPECT_EQ(storage + 4, vectors[0].data) << "a subarray is passed from its own first element, not copied";
    // The second GL argument is the number of vectors, not of floats: 12 - 4 = 8 floats make 2
    // vectors of four.
    EXPECT_EQ(2, vectors[0].args[1]);
    EXPECT_EQ((std::vector<double>{5, 6, 7, 8, 9, 10, 11, 12}), vectors[0].values);
    EXPECT_EQ(2, vectors[1].args[1]);
    EXPECT_EQ((std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}), vectors[1].values);
    const auto ints = loggedGLCallsNamed("glUniform1iv");
    ASSERT_EQ(1u, ints.size());
    // Numbers are cut towards zero, so 1.9 gives 1 and -1.9 gives -1. NaN becomes 0, and 3e10 is
    // held at the largest 32-bit integer.
    EXPECT_EQ((std::vector<double>{1, -1, 0, 2147483647}), ints[0].values);
    const auto floats = loggedGLCallsNamed("glUniform1fv");
    ASSERT_EQ(1u, floats.size());
    ASSERT_EQ(4u, floats[0].values.size());
    // Elements of a plain array follow script conversion: '2' becomes 2, null becomes 0 and
    // undefined becomes NaN. A single string argument is treated differently and is not converted
    // at all.
    EXPECT_EQ(1, floats[0].values[0]);
    EXPECT_EQ(2, floats[0].values[1]);
    EXPECT_EQ(0, floats[0].values[2]);
    // NaN equals nothing, itself included, so it cannot be compared with the expected value like
    // the other elements.
    EXPECT_TRUE(std::isnan(floats[0].values[3]));
    const auto empty = loggedGLCallsNamed("glUniform3fv");
    ASSERT_EQ(1u, empty.size());
    // The call still reaches GL, with a count of 0.
    EXPECT_EQ(0, empty[0].args[1]) << "an empty list sets no item";

    // Only a Float32Array or a real array fits the float calls; an object that merely has a length
    // does not. The location is null here, so the list is checked even when there is nothing to
    // set.
    for (const char* list : {"new Float64Array(4)", "new Uint8Array(4)", "4", "'1,2'", "{length: 4}"}) {
        EXPECT_EQ("threw uniform2fv Invalid Typed Array Or Sequence",
                  run(std::string("gl.uniform2fv(null, ") + list + ");"))
            << list;
    }
    // The integer calls are just as strict the other way: a Float32Array is refused.
    EXPECT_EQ("threw uniform2iv Invalid Typed Array Or Sequence", run("gl.uniform2iv(null, new Float32Array(2));"));
}

TEST_F(JSWebGLRenderingContextTest, AnIndexedQuadDrawsItsColourAndFlagsTheFrame) {
    // The flag is static and may still be set by an earlier draw, so it is cleared before the draw
    // under test.
    WebGLFrameFlags::drewThisFrame = false;
    // The four corners lie on the edges of clip space, and the indices 0, 1, 2 and 0, 2, 3 make
    // two triangles that cover all of it. The target is cleared to red first, so a green pixel can
    // only come from the draw.
    EXPECT_EQ("0", run("var p = makeProgram(); gl.useProgram(p);"
                       "makeBuffer(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, 1, 1, -1, 1]));"
                       "makeBuffer(gl.ELEMENT_ARRAY_BUFFER, new Uint16Array([0, 1, 2, 0, 2, 3]));"
                       "gl.enableVertexAttribArray(0); gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);"
                       "gl.uniform4f(gl.getUniformLocation(p, 'color'), 0, 1, 0, 1);"
                       "gl.clearColor(1, 0, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT);"
                       "gl.drawElements(gl.TRIANGLES, 6, gl.UNSIGNED_SHORT, 0); return gl.getError();"));
    EXPECT_TRUE(WebGLFrameFlags::drewThisFrame);
    // The pixel is read after the draw and lies within the quad, which covers the whole viewport.
    // join is borrowed from Array.prototype so that the snippet does not depend on typed arrays
    // having one.
    EXPECT_EQ("0,255,0,255", run("var px = new Uint8Array(4); gl.readPixels(160, 240, 1, 1, gl.RGBA, "
                                 "gl.UNSIGNED_BYTE, px); return Array.prototype.join.call(px);"));
}

TEST_F(JSWebGLRenderingContextTest, DrawsThatWouldReadClientMemoryAreRefusedInGLsOrder) {
    page.script().evaluate("var p = makeProgram(); gl.useProgram(p);");
    testsupport::logGLCalls(true);
    const struct Case {
        const char* script;
        // The second value shows that one refused call leaves one error and not more. 1282 is
        // INVALID_OPERATION and 1280 is INVALID_ENUM.
        const char* errors; // getError, then getError again
    } cases[] = {
        {"gl.drawElements(gl.TRIANGLES, 6, gl.UNSIGNED_SHORT, 0);", "1282,0"},
        {"gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);", "1282,0"},
        {"gl.enableVertexAttribArray(1); gl.drawArrays(gl.TRIANGLES, 0, 3); gl.disableVertexAttribArray(1);", "1282,0"},
        {"var b = makeBuffer(gl.ARRAY_BUFFER, new Float32Array(8)); gl.enableVertexAttribArray(0);"
         "gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0); gl.deleteBuffer(b); gl.drawArrays(gl.TRIANGLES, 0, 3);",
         "1282,0"},
        {"gl.bindBuffer(0x88EB, gl.createBuffer());", "1280,0"},
        {"gl.pixelStorei(0x0CF2, 4);", "1280,0"},
        // A refused call's error comes before GL's own, and GL's is still reported.
        {"gl.bindBuffer(0x88EB, null); gl.activeTexture(0);", "1280,1280"},
    };
    // The cases share one context, so a case that enables an array only for itself disables it
    // again.
    for (const Case& test : cases) {
        EXPECT_EQ(test.errors, run(std::string(test.script) + " return [gl.getError(), gl.getError()].join(',');"))
            << test.script;
    }
    EXPECT_TRUE(loggedGLCallsNamed("glDrawElements").empty());
    EXPECT_TRUE(loggedGLCallsNamed("glDrawArrays").empty());
    // The call without a buffer was stopped before GL, where the 0 would have meant an address in
    // client memory.
    EXPECT_EQ(1u, loggedGLCallsNamed("glVertexAttribPointer").size()) << "only the one with a buffer bound";
    // Starts at -1, so the 0 expected below shows both that the query answered and that no buffer
    // was left bound there.
    GLint packBuffer = -1;
    glGetIntegerv(0x88ED /* PIXEL_PACK_BUFFER_BINDING */, &packBuffer);
    EXPECT_EQ(0, packBuffer);
    // Array 0 is still enabled while its buffer is deleted, so this draw is refused as well. It
    // must not throw, which would end the script's frame.
    EXPECT_EQ("ok", run("gl.drawArrays(gl.TRIANGLES, 0, 3); return 'ok';")) << "the game goes on";
    // Past a buffer's end GL reads nothing outside it (the sanitizer build watches).
    EXPECT_EQ("ok", run("makeBuffer(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, 1, 1]));"
                        "gl.enableVertexAttribArray(0); gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);"
                        "gl.drawArrays(gl.TRIANGLES, 0, 30000); gl.drawArrays(gl.TRIANGLES, 100000, 3);"
                        "makeBuffer(gl.ELEMENT_ARRAY_BUFFER, new Uint16Array([0, 1, 60000, 2, 65535, 1]));"
                        "gl.drawElements(gl.TRIANGLES, 6, gl.UNSIGNED_SHORT, 0);"
                        "gl.drawElements(gl.TRIANGLES, 600, gl.UNSIGNED_SHORT, 0);"
                        "gl.drawElements(gl.TRIANGLES, 3, gl.UNSIGNED_SHORT, 1000); return 'ok';"));
}

TEST_F(JSWebGLRenderingContextTest, DrawsReadOnlyWhatTheirBuffersHold) {
    // Each case starts with every array disabled and a program reading "pos" (vec2) and "w" (float).
    page.script().evaluate(R"(
function fresh() {
    for (var i = 0; i < 8; ++i) gl.disableVertexAttribArray(i);
    var p = makeProgram('attribute vec2 pos; attribute float w; void main() { gl_Position = vec4(pos, w, 1.0); }');
    gl.useProgram(p);
    return gl.getAttribLocation(p, 'w');
}
function feed(location, floats, stride, offset) {
    makeBuffer(gl.ARRAY_BUFFER, new Float32Array(floats));
    gl.enableVertexAttribArray(location);
    gl.vertexAttribPointer(location, location == 0 ? 2 : 1, gl.FLOAT, false, stride || 0, offset || 0);
}
)");
    // Each draw must be weighed against the buffers as they are at that moment. feed(0, 8, 16, 8)
    // gives 32 bytes with a stride of 16 and an offset of 8, so vertex i ends at byte 16 * (i +
    // 1): vertices 0 and 1 fit, vertex 2 would end at 48. That is why drawing two vertices from 0
    // passes and two from 1 fails.
    const struct Case {
        const char* name;
        // For the indexed cases eight floats hold vertices 0 to 3, so index 3 passes and 4 does
        // not. A byte offset of 2 skips one short index: from [0, 1, 2, 4] it reads 1, 2, 4, and
        // from three indices it would need bytes 2 to 8 of 6. After bufferData shrinks the buffer
        // to 20 bytes, only two vertices of 8 bytes fit. bufferSubData at byte 4 turns the third
        // index into 3, past the three vertices held.
        const char* script;
        const char* error;
        // How many draws reached GL. The two cases that draw once before changing a buffer expect
        // 1 together with an error: the first draw passed, the second was refused.
        size_t draws;
    } cases[] = {
        {"drawArrays past the end", //
         "fresh(); feed(0, 8, 16, 8); gl.drawArrays(gl.POINTS, 1, 2);", "1282", 0},
        {"drawArrays exactly to the end", //
         "fresh(); feed(0, 8, 16, 8); gl.drawArrays(gl.POINTS, 0, 2);", "0", 1},
        {"drawArrays of nothing", //
         "fresh(); feed(0, 6); gl.drawArrays(gl.TRIANGLES, 100, 0);", "0", 1},
        {"an enabled attribute the program reads",
         "var w = fresh(); feed(0, 6); feed(w, 1); gl.drawArrays(gl.TRIANGLES, 0, 3);", "1282", 0},
        {"a disabled attribute",
         "var w = fresh(); feed(0, 6); feed(w, 1); gl.disableVertexAttribArray(w); gl.drawArrays(gl.TRIANGLES, 0, 3);",
         "0", 1},
        {"an attribute the program does not read",
         "fresh(); feed(0, 6); feed(5, 1); gl.drawArrays(gl.TRIANGLES, 0, 3);", "0", 1},
        {"drawElements to the last vertex",
         "fresh(); feed(0, 8); makeBuffer(gl.ELEMENT_ARRAY_BUFFER, new Uint8Array([0, 3, 1]));"
         "gl.drawElements(gl.TRIANGLES, 3, gl.UNSIGNED_BYTE, 0);",
         "0", 1},
        {"drawElements with an index past the end",
         "fresh(); feed(0, 8); makeBuffer(gl.ELEMENT_ARRAY_BUFFER, new Uint16Array([0, 1, 2, 4]));"
         "gl.drawElements(gl.TRIANGLES, 3, gl.UNSIGNED_SHORT, 2);",
         "1282", 0},
        {"drawElements past the element buffer",
         "fresh(); feed(0, 8); makeBuffer(gl.ELEMENT_ARRAY_BUFFER, new Uint16Array([0, 1, 2]));"
         "gl.drawElements(gl.TRIANGLES, 3, gl.UNSIGNED_SHORT, 2);",
         "1282", 0},
        {"a bufferData that shrinks a buffer",
         "fresh(); feed(0, 6); gl.drawArrays(gl.TRIANGLES, 0, 3); gl.bufferData(gl.ARRAY_BUFFER, 20, gl.STATIC_DRAW);"
         "gl.drawArrays(gl.TRIANGLES, 0, 3);",
         "1282", 1},
        // Without a program GL would run every vertex through what the 2D renderer left, however many.
        {"drawArrays without a program", //
         "fresh(); feed(0, 6); gl.useProgram(null); gl.drawArrays(gl.POINTS, 0, 1e9);", "1282", 0},
        {"drawElements without a program",
         "fresh(); feed(0, 8); makeBuffer(gl.ELEMENT_ARRAY_BUFFER, new Uint8Array([0, 3, 1])); gl.useProgram(null);"
         "gl.drawElements(gl.TRIANGLES, 3, gl.UNSIGNED_BYTE, 0);",
         "1282", 0},
        {"drawArrays of a billion vertices from six", //
         "fresh(); feed(0, 12); gl.drawArrays(gl.TRIANGLES, 0, 1e9);", "1282", 0},
        {"drawElements of two billion indices from three",
         "fresh(); feed(0, 8); makeBuffer(gl.ELEMENT_ARRAY_BUFFER, new Uint8Array([0, 3, 1]));"
         "gl.drawElements(gl.TRIANGLES, 2e9, gl.UNSIGNED_BYTE, 0);",
         "1282", 0},
        {"a bufferSubData moving an index past the end",
         "fresh(); feed(0, 6); makeBuffer(gl.ELEMENT_ARRAY_BUFFER, new Uint16Array([0, 1, 2]));"
         "gl.drawElements(gl.TRIANGLES, 3, gl.UNSIGNED_SHORT, 0);"
         "gl.bufferSubData(gl.ELEMENT_ARRAY_BUFFER, 4, new Uint16Array([3]));"
         "gl.drawElements(gl.TRIANGLES, 3, gl.UNSIGNED_SHORT, 0);",
         "1282", 1},
    };
    for (const Case& test : cases) {
        // The log starts afresh for each case, because the number of draws is compared case by
        // case.
        testsupport::logGLCalls(true);
        EXPECT_EQ(std::string(test.error) + ",0",
                  run(std::string(test.script) + " return [gl.getError(), gl.getError()].join(',');"))
            << test.name;
        // A refused draw must be missing from the log, since an error alone would not show that GL
        // was spared the read.
        EXPECT_EQ(test.draws, loggedGLCallsNamed("glDrawArrays").size() + loggedGLCallsNamed("glDrawElements").size())
            << test.name;
    }
}

// Runs script in a frame of its own, then collects with nothing of it left on the stack.
__attribute__((noinline)) void runAndCollect(testsupport::PageTestHost& page, const std::string& script) {
    page.script().evaluate(script);
    // The collector treats whatever looks like a pointer on the stack as a reference. Slots left
    // over from the finished script could keep its objects alive and make the result a matter of
    // chance, so they are cleared first. The function is not inlined for the same reason.
    testsupport::clearStackBelowCaller();
    com::tessarine::service::js::engine::collectGarbageNow(page.context());
}

// As tutorials write it: a program, a texture and buffers the script binds inline and keeps nowhere, the array buffer
// held by array 0 alone.
const char unkeptObjects[] = R"((function() {
    gl.useProgram(makeProgram('attribute vec2 pos; varying vec2 uv;' +
                              'void main() { uv = pos * 0.5 + 0.5; gl_Position = vec4(pos, 0.0, 1.0); }',
                              'precision mediump float; uniform sampler2D s; varying vec2 uv;' +
                              'void main() { gl_FragColor = texture2D(s, uv); }'));
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
    gl.bindBuffer(gl.ARRAY_BUFFER, null);
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, new Uint16Array([0, 1, 2, 2, 1, 3]), gl.STATIC_DRAW);
    gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array([0, 255, 0, 255]));
})())";

// Clears to red, draws the textured quad and answers the GL error followed by one pixel. The
// texture is a single green texel, so "0 0,255,0,255" is only possible while the program, the
// texture and both buffers all still exist.
const char drawUnkept[] = "gl.clearColor(1, 0, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT);"
                          "gl.drawElements(gl.TRIANGLES, 6, gl.UNSIGNED_SHORT, 0); var px = new Uint8Array(4);"
                          "gl.readPixels(160, 240, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);"
                          "return gl.getError() + ' ' + Array.prototype.join.call(px);";

TEST_F(JSWebGLRenderingContextTest, WhatIsBoundOutlivesTheScriptsReferencesUntilUnboundOrDeleted) {
    // After this the script refers to none of the objects; only the GL bindings and array 0 lead
    // to them.
    runAndCollect(page, unkeptObjects);
    EXPECT_EQ("0 0,255,0,255", run(drawUnkept)) << "still bound, nothing was deleted";
    EXPECT_TRUE(testsupport::glCallCounts().deletedTextures.empty());
    // Once nothing binds them they are garbage like any other object.
    runAndCollect(page, "gl.bindTexture(gl.TEXTURE_2D, null); gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, null);"
                        "gl.useProgram(null); makeBuffer(gl.ARRAY_BUFFER, new Float32Array(8));"
                        "gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0); gl.bindBuffer(gl.ARRAY_BUFFER, null);");
    // The second script unbinds the texture, the index buffer and the program, and points array 0
    // at another buffer. The texture is the one kind of object whose deletes are counted here, and
    // it must have gone exactly once.
    EXPECT_EQ(1u, testsupport::glCallCounts().deletedTextures.size());
    // A delete deletes at once, bound or not, and GL draws no more with what it deleted.
    runAndCollect(page, unkeptObjects);
    // The objects are made anew, since the collection above took the first set, and they must draw
    // before the deletes are tried.
    EXPECT_EQ("0 0,255,0,255", run(drawUnkept));
    // Deleting b also takes it away from array 0, so the draw has no vertex data and is refused
    // with 1282. Deleting t unbinds it, so the texture binding reads 0.
    EXPECT_EQ("1282 0", run("var b = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, b);"
                            "gl.bufferData(gl.ARRAY_BUFFER, new Float32Array(8), gl.STATIC_DRAW);"
                            "gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0); var t = gl.createTexture();"
                            "gl.bindTexture(gl.TEXTURE_2D, t); gl.deleteTexture(t); gl.deleteBuffer(b);"
                            "gl.drawElements(gl.TRIANGLES, 6, gl.UNSIGNED_SHORT, 0);"
                            "return gl.getError() + ' ' + gl.getParameter(gl.TEXTURE_BINDING_2D);"));
    // One texture went in the collection above and one through deleteTexture(t).
    EXPECT_EQ(2u, testsupport::glCallCounts().deletedTextures.size());
}

// A framebuffer keeps what is attached to it alive, as a browser does: a game that keeps only its render target's
// framebuffer draws into it frame after frame, whether a collection comes while that framebuffer is bound or not.
// Once the game drops the framebuffer too, both go, even when the attached object refers back to its framebuffer.
TEST_F(JSWebGLRenderingContextTest, WhatIsAttachedLivesAsLongAsItsFramebuffer) {
    // renderTarget unbinds the texture or renderbuffer once it is attached, so that afterwards
    // only the framebuffer leads to it. drawInto clears to green and answers the framebuffer
    // status, the GL error and the green channel of one pixel.
    page.script().evaluate(R"(
function renderTarget(kind) {
    var fb = gl.createFramebuffer(), o;
    gl.bindFramebuffer(gl.FRAMEBUFFER, fb);
    if (kind == 'texture') {
        o = gl.createTexture();
        gl.bindTexture(gl.TEXTURE_2D, o);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 4, 4, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
        gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, o, 0);
        gl.bindTexture(gl.TEXTURE_2D, null);
    } else {
        o = gl.createRenderbuffer();
        gl.bindRenderbuffer(gl.RENDERBUFFER, o);
        gl.renderbufferStorage(gl.RENDERBUFFER, gl.RGBA4, 4, 4);
        gl.framebufferRenderbuffer(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.RENDERBUFFER, o);
        gl.bindRenderbuffer(gl.RENDERBUFFER, null);
    }
    return {fb: fb, o: o};
}
function drawInto(fb) {
    gl.bindFramebuffer(gl.FRAMEBUFFER, fb);
    gl.clearColor(0, 1, 0, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    var px = new Uint8Array(4);
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);
    return [gl.checkFramebufferStatus(gl.FRAMEBUFFER), gl.getError(), px[1]].join();
}
var kept;
)");
    for (const char* kind : {"texture", "renderbuffer"}) {
        for (const bool bound : {true, false}) {
            SCOPED_TRACE(std::string(kind) + (bound ? ", collected while bound" : ", collected while not bound"));
            // Only fb is kept from the returned pair, so the script loses its reference to the
            // attached object before the collection. Each pass also drops the render target kept
            // by the pass before.
            runAndCollect(page, std::string("kept = renderTarget('") + kind + "').fb;" +
                                    (bound ? "" : "gl.bindFramebuffer(gl.FRAMEBUFFER, null);"));
            // 36053 is FRAMEBUFFER_COMPLETE. Had the attached object been deleted, the framebuffer
            // would be incomplete and the pixel would not turn green.
            EXPECT_EQ("36053,0,255", run("return drawInto(kept);"));
        }
    }
    // The texture wrapper refers back to its framebuffer, which makes a cycle. It must not keep
    // either alive once the framebuffer is unbound and t is null.
    runAndCollect(page, "kept = null; var t = renderTarget('texture'); t.o.framebuffer = t.fb; t = null;"
                        "gl.bindFramebuffer(gl.FRAMEBUFFER, null);");
    // Two textures come from the passes of the loop with kind 'texture' and one from the cycle;
    // the renderbuffer passes add none.
    EXPECT_EQ(3u, testsupport::glCallCounts().deletedTextures.size()) << "every texture went with its framebuffer";
}

// A call GL refuses changes nothing GL has bound: uploads go on to the texture or renderbuffer bound before it, and a
// name no object of its kind owns is refused as GL refuses a wrong object, not as memory exhausted.
TEST_F(JSWebGLRenderingContextTest, UploadsGoOnAfterABindingCallGLRefused) {
    // 2 * 2 texels of four bytes need the 16 bytes given. Errors pile up until they are read, so
    // each case reads the error of the refused call before it uploads.
    page.script().evaluate("function upload() { gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 2, 2, 0, gl.RGBA,"
                           "  gl.UNSIGNED_BYTE, new Uint8Array(16)); return gl.getError(); }");
    const struct Case {
        const char* name;
        // In the refused activeTexture cases the unit active before stays active, and the new
        // texture is bound and filled there. In the cube map case the 2D texture bound just before
        // stays bound and takes the upload. The last case differs: the bind itself answers 0 and
        // the upload fails with 1282, INVALID_OPERATION.
        const char* script; // answers the refused call's error, then the upload's
        const char* errors;
    } cases[] = {
        {"a valid unit", "gl.activeTexture(gl.TEXTURE1); var e = gl.getError();"
                         "gl.bindTexture(gl.TEXTURE_2D, gl.createTexture()); return [e, upload()].join();",
         "0,0"},
        {"unit 0 for TEXTURE0", "gl.activeTexture(gl.TEXTURE1); gl.activeTexture(0); var e = gl.getError();"
                                "gl.bindTexture(gl.TEXTURE_2D, gl.createTexture()); return [e, upload()].join();",
         "1280,0"},
        {"a unit past the last", "gl.activeTexture(gl.TEXTURE0 + 100000); var e = gl.getError();"
                                 "gl.bindTexture(gl.TEXTURE_2D, gl.createTexture()); return [e, upload()].join();",
         "1280,0"},
        {"a cube map bound as 2D", "var c = gl.createTexture(); gl.bindTexture(gl.TEXTURE_CUBE_MAP, c);"
                                   "gl.bindTexture(gl.TEXTURE_2D, gl.createTexture()); gl.bindTexture(gl.TEXTURE_2D, c);"
                                   "return [gl.getError(), upload()].join();",
         "1282,0"},
        {"a renderbuffer on another target",
         "gl.bindRenderbuffer(gl.RENDERBUFFER, gl.createRenderbuffer()); gl.bindRenderbuffer(0x1234, null);"
         "var e = gl.getError(); gl.renderbufferStorage(gl.RENDERBUFFER, gl.RGBA4, 2, 2);"
         "return [e, gl.getError()].join();",
         "1280,0"},
        {"a buffer bound as a texture", "gl.bindTexture(gl.TEXTURE_2D, gl.createBuffer());"
                                        "return [gl.getError(), upload()].join();",
         "0,1282"},
    };
    for (const Case& test : cases) {
        // Some cases leave unit 1 active, so each begins by going back to unit 0.
        EXPECT_EQ(test.errors, run(std::string("gl.activeTexture(gl.TEXTURE0);") + test.script)) << test.name;
    }
}

// An upload writes the texture bound to its target on the active unit, whatever was bound last elsewhere; with none
// there it fails, and GL's default texture takes nothing. A bind GL or a browser refuses changes nothing.
TEST_F(JSWebGLRenderingContextTest, AnUploadWritesTheTextureBoundToItsTargetOnTheActiveUnit) {
    // texel answers 0,0,0,0 for a texture without an image: its framebuffer is incomplete,
    // readPixels writes nothing and the fresh array keeps its zeros. That read leaves a GL error
    // behind, which unbindAll drains before the next case. unbindAll counts the units downwards so
    // that it ends with unit 0 active.
    page.script().evaluate(R"(
var red = new Uint8Array([255, 0, 0, 255]);
function upload(target) {
    return attempt(function() {
        return gl.texImage2D(target, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, red);
    });
}
// The texel at 0, 0 of level 0 of t at face (TEXTURE_2D unless given), read through a framebuffer of its own.
function texel(t, face) {
    var fb = gl.createFramebuffer();
    gl.bindFramebuffer(gl.FRAMEBUFFER, fb);
    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, face || gl.TEXTURE_2D, t, 0);
    var px = new Uint8Array(4);
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
    gl.deleteFramebuffer(fb);
    return Array.prototype.join.call(px);
}
function unbindAll() {
    for (var unit = 1; unit >= 0; --unit) {
        gl.activeTexture(gl.TEXTURE0 + unit);
        gl.bindTexture(gl.TEXTURE_2D, null);
        gl.bindTexture(gl.TEXTURE_CUBE_MAP, null);
    }
    for (var i = 0; i < 4 && gl.getError(); ++i) {}
}
)");
    const struct Case {
        const char* name;
        // An upload that went through gives 'undefined', one without a texture gives the text of
        // the exception. A target that is no upload target throws nothing and leaves GL's 1280
        // instead. A refused bind sets e to 1282 and leaves the earlier binding, or the lack of
        // one, as it was.
        const char* script;   // sets t (read at face), r (the upload's outcome) and e (a refused bind's error)
        // The texel shows where the data went: 255,0,0,255 means that t took the red upload, and
        // 0,0,0,0 that t has no image.
        const char* expected; // e, r, the error after the upload, t's texel
    } cases[] = {
        {"unit 1's texture, the cube map unbound last",
         "gl.activeTexture(gl.TEXTURE1); t = gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, t);"
         "gl.bindTexture(gl.TEXTURE_CUBE_MAP, null); r = upload(gl.TEXTURE_2D);",
         "0 undefined 0 255,0,0,255"},
        {"unit 0's texture updated after unit 1 was unbound",
         "t = gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, t);"
         "gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);"
         "gl.activeTexture(gl.TEXTURE1); gl.bindTexture(gl.TEXTURE_2D, null); gl.activeTexture(gl.TEXTURE0);"
         "r = attempt(function() { return gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 1, 1, gl.RGBA,"
         "  gl.UNSIGNED_BYTE, red); });",
         "0 undefined 0 255,0,0,255"},
        {"unit 0 empty, unit 1 bound last",
         "t = gl.createTexture(); gl.activeTexture(gl.TEXTURE1); gl.bindTexture(gl.TEXTURE_2D, t);"
         "gl.activeTexture(gl.TEXTURE0); r = upload(gl.TEXTURE_2D) + ', ' + attempt(function() {"
         "  return gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, red); });",
         "0 threw texImage2D No binded Texture!, threw texSubImage2D No binded Texture! 0 0,0,0,0"},
        {"a face of the cube map bound",
         "t = gl.createTexture(); gl.bindTexture(gl.TEXTURE_CUBE_MAP, t); face = gl.TEXTURE_CUBE_MAP_NEGATIVE_Y;"
         "r = upload(face);",
         "0 undefined 0 255,0,0,255"},
        {"a face, only a 2D texture bound",
         "var c = gl.createTexture(); gl.bindTexture(gl.TEXTURE_CUBE_MAP, c);"
         "gl.bindTexture(gl.TEXTURE_CUBE_MAP, null); gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());"
         "t = c; face = gl.TEXTURE_CUBE_MAP_POSITIVE_X;"
         "r = upload(face);",
         "0 threw texImage2D No binded Texture! 0 0,0,0,0"},
        {"a target that is no texture target",
         "t = gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, t);"
         "r = upload(gl.TEXTURE_CUBE_MAP) + ', ' + upload(0x1234);",
         "0 undefined, undefined 1280 0,0,0,0"},
        {"a deleted texture bound over a live one",
         "t = gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, t); var d = gl.createTexture(); gl.deleteTexture(d);"
         "gl.bindTexture(gl.TEXTURE_2D, d); e = gl.getError(); r = upload(gl.TEXTURE_2D);",
         "1282 undefined 0 255,0,0,255"},
        {"a deleted texture bound over none",
         "t = gl.createTexture(); gl.deleteTexture(t); gl.bindTexture(gl.TEXTURE_2D, t); e = gl.getError();"
         "r = upload(gl.TEXTURE_2D);",
         "1282 threw texImage2D No binded Texture! 0 0,0,0,0"},
        {"a cube map bound as 2D over none",
         "t = gl.createTexture(); gl.bindTexture(gl.TEXTURE_CUBE_MAP, t); gl.bindTexture(gl.TEXTURE_2D, t);"
         "e = gl.getError(); face = gl.TEXTURE_CUBE_MAP_POSITIVE_X; r = upload(gl.TEXTURE_2D);",
         "1282 threw texImage2D No binded Texture! 0 0,0,0,0"},
    };
    for (const Case& test : cases) {
        testsupport::logGLCalls(true);
        // The error is read before texel runs, because texel may raise an error of its own that
        // has nothing to do with the upload. A case that sets no face reads TEXTURE_2D, and one
        // without a refused bind reports 0 for e.
        const std::string result = run(std::string("unbindAll(); var t, face, r, e = 0;") + test.script +
                                       "var error = gl.getError(); return [e, r, error, texel(t, face)].join(' ');");
        EXPECT_EQ(test.expected, result) << test.name;
        // The exception alone does not prove that GL was left out, so the log of this case must
        // hold no upload either.
        if (result.find("threw") != std::string::npos) {
            EXPECT_TRUE(loggedGLCallsNamed("glTexImage2D").empty()) << test.name << ": GL's default texture took it";
        }
    }
}

TEST_F(JSWebGLRenderingContextTest, DeletesHappenOnceAndCompileFailuresAreLogged) {
    // An object of another kind names another object: deleting it as a texture deletes nothing.
    EXPECT_EQ("undefined", run("var t = gl.createTexture(); gl.deleteTexture(t); gl.deleteTexture(t);"
                               "gl.deleteTexture(null); gl.deleteTexture(gl.createBuffer());"));
    // Only the first of the four calls deletes something: the second finds the wrapper already
    // emptied, null names nothing, and a buffer is no texture even if its number matches one.
    EXPECT_EQ(1u, testsupport::glCallCounts().deletedTextures.size());
    page.script().beginLogCapture();
    // The script never asks for the compile status or the info log, so the message must come from
    // compileShader itself.
    run("var s = gl.createShader(gl.FRAGMENT_SHADER); gl.shaderSource(s, 'not glsl'); gl.compileShader(s);");
    const std::string log = page.script().endLogCapture();
    EXPECT_NE(std::string::npos, log.find("Found an error when compiling a GLSL shader: ")) << log;
}

// A delete lets go at once of all the object held, its wrapper's own data too: kept until the wrapper's collection,
// the data of a texture and a buffer a game makes and deletes each frame would sit on the heap between the blocks GL
// gave back, which could then not be handed out again, and the heap would grow until the next collection. The
// wrappers, still the script's, name nothing from then on, and their collection deletes nothing more.
TEST_F(JSWebGLRenderingContextTest, ADeleteLetsGoOfAllTheObjectHeldAtOnce) {
    const struct Case {
        const char* create;
        const char* remove;
        const char* is;
    } cases[] = {
        {"createBuffer()", "deleteBuffer", "isBuffer"},
        {"createFramebuffer()", "deleteFramebuffer", "isFramebuffer"},
        {"createProgram()", "deleteProgram", "isProgram"},
        {"createRenderbuffer()", "deleteRenderbuffer", "isRenderbuffer"},
        {"createShader(gl.VERTEX_SHADER)", "deleteShader", "isShader"},
        {"createTexture()", "deleteTexture", "isTexture"},
    };
    // Gives the address of the wrapper's private data. The tests only compare such addresses and
    // never read through them, since the data may be gone by then.
    const auto dataOf = [this](const char* global) { return JSObjectGetPrivate(page.script().globalAsObject(global)); };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.remove);
        page.script().evaluate(std::string("var a = gl.") + test.create + ", b = gl." + test.create + ";");
        const void* const liveData = dataOf("a");
        // Two live objects have data of their own; without this, the equality after the deletes
        // would prove nothing.
        ASSERT_NE(liveData, dataOf("b"));
        EXPECT_EQ("false", run(std::string("gl.") + test.remove + "(a); gl." + test.remove + "(b); return gl." +
                               test.is + "(a);"));
        EXPECT_NE(liveData, dataOf("a")) << "its own data went";
        // After the delete both wrappers point to one shared record that stands for no object, so
        // nothing of their own is left to free.
        EXPECT_EQ(dataOf("a"), dataOf("b")) << "both carry the data of nothing";
    }
    // The loop ends with the textures in a and b. Both were already deleted by the script, so
    // collecting their wrappers must not raise the count above 2.
    runAndCollect(page, "a = null; b = null;");
    EXPECT_EQ(2u, testsupport::glCallCounts().deletedTextures.size()) << "each texture was deleted once";
}

TEST_F(JSWebGLRenderingContextTest, BindingNullTargetsTheCanvasFramebufferAndUndefinedZero) {
    const uint32 screen = page.renderer().getGraphicsContext()->getFramebufferName();
    // The canvas framebuffer must have a name other than 0, or null and undefined could not be
    // told apart below.
    ASSERT_NE(0u, screen);
    // Another framebuffer is bound first, so that null has something to change.
    run("gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer()); gl.bindFramebuffer(gl.FRAMEBUFFER, null);");
    EXPECT_EQ(screen, webGLStateDefender.getFramebuffer());
    // The script's own query must agree with the binding that webGLStateDefender keeps.
    EXPECT_EQ(std::to_string(screen), run("return gl.getParameter(gl.FRAMEBUFFER_BINDING);"));
    run("gl.bindFramebuffer(gl.FRAMEBUFFER, undefined);");
    // undefined binds GL's framebuffer 0, unlike null, which means the canvas.
    EXPECT_EQ(0u, webGLStateDefender.getFramebuffer());
}

// An offscreen graphics context of 64 × 32 made with the options.
SPGraphicsContext makeOffscreen(bool preserveDrawingBuffer, bool depth) {
    const SPGraphicsContext graphics = GraphicsContext::createGraphicsContext();
    GraphicsContext::InitializationOptions options;
    options.preserveDrawingBuffer = preserveDrawingBuffer;
    options.depth = depth;
    graphics->initRenderToTexture(64, 32, options);
    // The caller gets the only reference to the graphics context, which the use count check in the
    // test below relies on.
    return graphics;
}

// A context object kept nowhere.
__attribute__((noinline)) void makeUnkeptContext(JSContextRef ctx, const SPGraphicsContext& graphics) {
    // Four context objects share one graphics context, so each of them must let go before the use
    // count is back to 1. The function is not inlined, so its references do not stay in the frame
    // of the test.
    for (int index = 0; index < 4; ++index) {
        JSWebGLRenderingContext::JSClass()->makeObject(ctx, graphics);
    }
}

TEST_F(JSWebGLRenderingContextTest, ALaterContextKeepsItsOptionsClearMaskAndACollectedOneLetsGo) {
    const struct Case {
        bool preserveDrawingBuffer;
        bool depth;
        // Here 1280 is a bit mask and no error code: DEPTH_BUFFER_BIT 256 plus STENCIL_BUFFER_BIT
        // 1024. It is set only when the drawing buffer is preserved and has depth; with either
        // option off the mask is 0.
        uint32 clearMask;
    } cases[] = {{true, true, 1280}, {false, true, 0}, {true, false, 0}};
    for (const Case& test : cases) {
        const SPGraphicsContext offscreen = makeOffscreen(test.preserveDrawingBuffer, test.depth);
        makeUnkeptContext(ctx(), offscreen);
        // The mask is shared state that the newest context sets, so it is compared right after the
        // contexts are made.
        EXPECT_EQ(test.clearMask, webGLStateDefender.clearMask) << test.preserveDrawingBuffer << test.depth;
        // Creating a context also makes its own framebuffer the bound one.
        EXPECT_EQ(offscreen->getFramebufferName(), webGLStateDefender.getFramebuffer());
        JSSynchronousGarbageCollectForDebugging(ctx());
        // The one reference left is offscreen itself.
        EXPECT_EQ(1, offscreen.use_count()) << "a collected context ends its record";
    }
}

TEST(JSWebGLRenderingContextCreationTest, TheTargetTableAndTheAttributes) {
    const char* attributes[] = {"true", "1", "", "false"};
    // Rows: webglScreenCanvasMode 0, 1, 2, 3, 4; columns: the attributes above; S screen, O offscreen.
    const char* expected[] = {"SSSO", "SSOO", "SSSS", "OOOO", "SSOO"};
    // Modes 2 and 3 ignore the attribute and always answer screen and offscreen. Modes 1 and 4
    // draw on screen only for "true" and "1". Mode 0 goes offscreen only for "false", so an empty
    // attribute means screen there.
    for (int mode = 0; mode <= 4; ++mode) {
        std::string row;
        for (const char* attribute : attributes) {
            row += JSWebGLRenderingContext::drawsOnScreen(mode, attribute) ? "S" : "O";
        }
        EXPECT_EQ(expected[mode], row) << "mode " << mode;
    }

    testsupport::ScriptTestHost host;
    const JSContextRef ctx = host.context();
    GraphicsContext::InitializationOptions options;
    // Starts at a value other than the expected default, so that the check notices if it is not
    // written.
    float32 quality = 0;
    // Without attributes the defaults apply: depth and stencil on, the drawing buffer not
    // preserved.
    JSWebGLRenderingContext::readAttributes(ctx, JSValueMakeUndefined(ctx), options, quality);
    EXPECT_TRUE(options.depth && options.stencil && !options.preserveDrawingBuffer);
    EXPECT_EQ(GraphicsContext::getDefaultRenderQuality(), quality);
    // The same variables are passed again, so each value from the object must replace the one set
    // before.
    JSWebGLRenderingContext::readAttributes(
        ctx, host.evaluate("({depth: false, stencil: false, preserveDrawingBuffer: true, renderquality: 0.5})"),
        options, quality);
    EXPECT_TRUE(!options.depth && !options.stencil && options.preserveDrawingBuffer);
    EXPECT_EQ(0.5f, quality);
}

TEST(JSWebGLRenderingContextCreationTest, WebGLNeedsOpenGLES2AndTheSetting) {
    // Both conditions must hold: the page must run on OpenGL ES 2.0 and the setting must be on.
    // With the first one missing, the setting alone does not help.
    for (const bool openGLES2 : {true, false}) {
        testsupport::PageTestHost page(openGLES2);
        ASSERT_TRUE(page.ready());
        EXPECT_EQ(openGLES2, JSWebGLRenderingContext::isAvailable());
        JSCanvas::setWebGLEnabled(false);
        EXPECT_FALSE(JSWebGLRenderingContext::isAvailable());
        // The setting is static and outlives the page, so it is switched on again for the next
        // pass and for later tests.
        JSCanvas::setWebGLEnabled(true);
    }
}

} // namespace
