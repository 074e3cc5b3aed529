/*
 * Checks what the WebGL getters hand back to script, who owns the shaders they hand back, and
 * which pixel transfers are refused before GL sees them. The prelude compiles, links and uses one
 * program, p, whose uniforms cover the types that getUniform has to convert. Most tests are tables
 * of scripts and expected strings, with kind() spelling out a value's type, length and contents.
 * The cases of a table run in order in one context, so bindings, pixel alignment and uniforms set
 * by one are seen by those after it.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/core/JSWebGLRenderingContext.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "support/GLCallCounter.h"
#include "support/WebGLTestPage.h"

// JavaScriptCore exports this function but leaves it out of its public headers, hence the
// declaration. It needs C linkage to match the library's symbol.
extern "C" void JSSynchronousGarbageCollectForDebugging(JSContextRef ctx);

using com::tessarine::service::js::core::JSWebGLRenderingContext;
using com::tessarine::service::js::utils::JSUtilities;
using testsupport::loggedGLCallsNamed;

namespace {

// The shaders' main functions use every uniform, because a linker may drop an unused one and
// getUniformLocation would then answer null. p is left in use, as gl.uniform* writes to the
// current program. kind() tests null first, since typeof null is 'object', and borrows join from
// Array.prototype so that it works for typed arrays too: a depth range reads "Float32Array(2)
// 0,1".
const char prelude[] = R"(
function shader(type, source) {
    var s = gl.createShader(type);
    gl.shaderSource(s, source);
    gl.compileShader(s);
    return s;
}
var vs = shader(gl.VERTEX_SHADER, 'attribute vec4 pos; uniform float f; uniform int i; uniform bool b; uniform mat4 m;' +
    ' uniform ivec3 iv; uniform bvec2 bv; void main() { gl_Position = m * pos + vec4(f + float(i + iv.x + iv.y + iv.z)' +
    ' + (b ? 1.0 : 0.0) + (bv.x ? 1.0 : 0.0) + (bv.y ? 1.0 : 0.0)); }');
var fs = shader(gl.FRAGMENT_SHADER, 'precision mediump float; uniform sampler2D s;' +
    ' void main() { gl_FragColor = texture2D(s, vec2(0.5)); }');
var p = gl.createProgram();
gl.attachShader(p, vs);
gl.attachShader(p, fs);
gl.linkProgram(p);
gl.useProgram(p);
function kind(v) {
    if (v === null || v === undefined) return String(v);
    if (typeof v !== 'object') return typeof v + ' ' + v;
    var name = Object.prototype.toString.call(v).slice(8, -1);
    return name + '(' + v.length + ') ' + Array.prototype.join.call(v);
}
)";

class WebGLQueriesTest : public testsupport::WebGLTestPage {
protected:
    // The assertion catches a script that throws, not a shader that fails to compile or a program
    // that fails to link; the COMPILE_STATUS and LINK_STATUS case covers those.
    void SetUp() override {
        WebGLTestPage::SetUp();
        ASSERT_NE(nullptr, page.script().evaluate(prelude));
    }
};

TEST_F(WebGLQueriesTest, EachQueryAnswersItsKindOfValue) {
    // Some numbers: 33984 is TEXTURE0 and 35666 is FLOAT_VEC4. Uniform m is never set and so reads
    // as sixteen zeros. In bv the 5 comes back as true, as any non-zero value does for a bool. The
    // index 1e10 fits no 32-bit integer and still gives null. The second bufferData replaces the
    // first, so the size falls from 1,024 to 4 floats × 4 bytes = 16.
    const struct Case {
        const char* script;
        const char* expected;
    } cases[] = {
        {"return kind(gl.getParameter(gl.BLEND));", "boolean false"},
        {"return kind(gl.getParameter(gl.LINE_WIDTH));", "number 1"},
        {"return kind(gl.getParameter(gl.ACTIVE_TEXTURE));", "number 33984"},
        {"return kind(gl.getParameter(gl.DEPTH_RANGE));", "Float32Array(2) 0,1"},
        {"gl.clearColor(0.5, 0.25, 1, 0); return kind(gl.getParameter(gl.COLOR_CLEAR_VALUE));",
         "Float32Array(4) 0.5,0.25,1,0"},
        {"gl.viewport(0, 0, 320, 480); return kind(gl.getParameter(gl.VIEWPORT));", "Int32Array(4) 0,0,320,480"},
        {"return kind(gl.getParameter(gl.COLOR_WRITEMASK));", "Uint8Array(4) 1,1,1,1"},
        {"return gl.getParameter(gl.COMPRESSED_TEXTURE_FORMATS).length === "
         "gl.getParameter(0x86A2 /* NUM_COMPRESSED_TEXTURE_FORMATS */);",
         "true"},
        {"var c = gl.getParameter(gl.CURRENT_PROGRAM); return (typeof c) + ' ' + (c == p);", "number false"},
        {"return kind(gl.getParameter(gl.VERSION));", "undefined"},
        {"gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, true); return kind(gl.getParameter(gl.UNPACK_FLIP_Y_WEBGL));",
         "undefined"},
        {"gl.uniform1f(gl.getUniformLocation(p, 'f'), 2.5); return kind(gl.getUniform(p, gl.getUniformLocation(p, "
         "'f')));",
         "number 2.5"},
        {"gl.uniform1i(gl.getUniformLocation(p, 'i'), -3); return kind(gl.getUniform(p, gl.getUniformLocation(p, "
         "'i')));",
         "number -3"},
        {"return kind(gl.getUniform(p, gl.getUniformLocation(p, 's')));", "number 0"},
        {"gl.uniform1i(gl.getUniformLocation(p, 'b'), 1); return kind(gl.getUniform(p, gl.getUniformLocation(p, "
         "'b')));",
         "boolean true"},
        {"return kind(gl.getUniform(p, gl.getUniformLocation(p, 'm')));",
         "Float32Array(16) 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"},
        {"gl.uniform3i(gl.getUniformLocation(p, 'iv'), 1, 2, 3); return kind(gl.getUniform(p, "
         "gl.getUniformLocation(p, 'iv')));",
         "Int32Array(3) 1,2,3"},
        {"gl.uniform2i(gl.getUniformLocation(p, 'bv'), 0, 5); return kind(gl.getUniform(p, "
         "gl.getUniformLocation(p, 'bv')));",
         "Array(2) false,true"},
        {"return kind(gl.getUniform(p, null));", "null"},
        {"return kind(gl.getVertexAttrib(0, gl.CURRENT_VERTEX_ATTRIB));", "Float32Array(4) 0,0,0,1"},
        {"var a = gl.getActiveAttrib(p, 0); return [a instanceof WebGLActiveInfo, a.name, a.size, a.type].join();",
         "true,pos,1,35666"},
        {"return gl.getActiveAttrib(p, 99);", "null"},
        {"return gl.getActiveUniform(p, 1e10);", "null"},
        {"var f = gl.getShaderPrecisionFormat(0, 0); return [f instanceof WebGLShaderPrecisionFormat, f.rangeMin, "
         "f.rangeMax, f.precision].join();",
         "true,0,0,0"},
        {"return JSON.stringify(gl.getShaderInfoLog(vs));", "\"\""},
        {"return gl.getShaderParameter(vs, gl.COMPILE_STATUS) + ',' + gl.getProgramParameter(p, gl.LINK_STATUS);",
         "1,1"},
        {"return JSON.stringify(gl.getShaderSource(null)) + gl.getAttachedShaders(null).length;", "\"\"0"},
        {"var b = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, b); gl.bufferData(gl.ARRAY_BUFFER, 1024, "
         "gl.STATIC_DRAW); var n = gl.getBufferParameter(gl.ARRAY_BUFFER, gl.BUFFER_SIZE);"
         "gl.bufferData(gl.ARRAY_BUFFER, new Float32Array(4), gl.STATIC_DRAW);"
         "return n + ',' + gl.getBufferParameter(gl.ARRAY_BUFFER, gl.BUFFER_SIZE);",
         "1024,16"},
    };
    // The log is captured from standard output, where a failure would be written too: compare afterwards.
    std::vector<std::string> answers;
    page.script().beginLogCapture();
    for (const Case& test : cases) {
        answers.push_back(run(test.script));
    }
    const std::string log = page.script().endLogCapture();
    // answers was filled in the order of cases, so one index serves both.
    for (size_t index = 0; index < answers.size(); ++index) {
        EXPECT_EQ(cases[index].expected, answers[index]) << cases[index].script;
    }
    // 7938 is GL_VERSION, whose query answered undefined above: a name that getParameter does not
    // handle leaves a line in the log and raises no exception.
    EXPECT_NE(std::string::npos, log.find("Unhandled WebGL enum in getParameter: 7938")) << log;
}

// A binding, and the object attached to a framebuffer, are answered as the GL name, a number (a browser answers the
// object): a game that saves a binding this way and binds with it binds nothing, as undefined would, and a delete
// given it deletes nothing, without an error. Binding the object itself restores it.
TEST_F(WebGLQueriesTest, ABindingIsAnsweredAsAGLNameThatBindsAndDeletesNothing) {
    // q is linked so that useProgram accepts it as the second program; an unlinked one would raise
    // an error and leave p in use. In saved(), the first bind(a) also brings the object into
    // being, as GL's is-queries answer false for a generated name that was never bound.
    // attachment() binds target each time, because the framebuffer case run before it binds
    // others.
    page.script().evaluate(R"(
var q = gl.createProgram();
gl.attachShader(q, vs);
gl.attachShader(q, fs);
gl.linkProgram(q);
// Binds a, saves what query answers, binds b and then what was saved: what was saved, what query answers then,
// whether a is still there after a delete given what was saved, the error left, and what binding a again answers.
function saved(query, a, b, bind, remove, exists) {
    bind(a);
    var n = query();
    bind(b);
    bind(n);
    var after = query();
    remove(n);
    var answer = ['saved a ' + typeof n, 'then ' + after, exists(a) ? 'kept' : 'deleted', 'error ' + gl.getError()];
    bind(a);
    return answer.concat(query() === n ? 'a binds' : 'a does not bind').join(', ');
}
function parameter(name) { return function () { return gl.getParameter(name); }; }
function texture(target) { return function (t) { gl.bindTexture(target, t); }; }
function buffer(target) { return function (b) { gl.bindBuffer(target, b); }; }
// A texture attached at the colour point of a framebuffer of its own, and what that point answers.
var attached = gl.createTexture(), target = gl.createFramebuffer();
gl.bindTexture(gl.TEXTURE_2D, attached);
gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 4, 4, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
gl.bindFramebuffer(gl.FRAMEBUFFER, target);
gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, attached, 0);
function attachment() {
    gl.bindFramebuffer(gl.FRAMEBUFFER, target);
    return gl.getFramebufferAttachmentParameter(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0,
                                                gl.FRAMEBUFFER_ATTACHMENT_OBJECT_NAME);
}
)");
    // Say a is named 5 and b 6. The query answers 5, b is bound, and binding the number 5 leaves 0
    // bound, as null would. Deleting the number leaves a alive with no error, and binding the
    // object a makes the query answer 5 again.
    const char* const answer = "saved a number, then 0, kept, error 0, a binds";
    // In the last case the values stand for: the type of the attachment's name, its equality with
    // the texture's binding, the binding after using the number, the texture surviving the delete,
    // the attachment unchanged, and no error.
    const struct {
        const char* script;
        const char* answer;
    } cases[] = {
        {"saved(parameter(gl.TEXTURE_BINDING_2D), gl.createTexture(), gl.createTexture(), texture(gl.TEXTURE_2D), "
         "gl.deleteTexture, gl.isTexture)",
         answer},
        {"saved(parameter(gl.TEXTURE_BINDING_CUBE_MAP), gl.createTexture(), gl.createTexture(), "
         "texture(gl.TEXTURE_CUBE_MAP), gl.deleteTexture, gl.isTexture)",
         answer},
        {"saved(parameter(gl.ARRAY_BUFFER_BINDING), gl.createBuffer(), gl.createBuffer(), buffer(gl.ARRAY_BUFFER), "
         "gl.deleteBuffer, gl.isBuffer)",
         answer},
        {"saved(parameter(gl.ELEMENT_ARRAY_BUFFER_BINDING), gl.createBuffer(), gl.createBuffer(), "
         "buffer(gl.ELEMENT_ARRAY_BUFFER), gl.deleteBuffer, gl.isBuffer)",
         answer},
        {"saved(parameter(gl.CURRENT_PROGRAM), p, q, function (o) { gl.useProgram(o); }, gl.deleteProgram, "
         "gl.isProgram)",
         answer},
        {"saved(parameter(gl.RENDERBUFFER_BINDING), gl.createRenderbuffer(), gl.createRenderbuffer(), "
         "function (r) { gl.bindRenderbuffer(gl.RENDERBUFFER, r); }, gl.deleteRenderbuffer, gl.isRenderbuffer)",
         answer},
        {"saved(parameter(gl.FRAMEBUFFER_BINDING), gl.createFramebuffer(), gl.createFramebuffer(), "
         "function (f) { gl.bindFramebuffer(gl.FRAMEBUFFER, f); }, gl.deleteFramebuffer, gl.isFramebuffer)",
         answer},
        // The attached texture's name is what binding it answers; bound by that name, no texture is.
        {"var n = attachment(); gl.bindTexture(gl.TEXTURE_2D, attached);"
         "var named = n === gl.getParameter(gl.TEXTURE_BINDING_2D); gl.bindTexture(gl.TEXTURE_2D, n); "
         "gl.deleteTexture(n); [typeof n, named, gl.getParameter(gl.TEXTURE_BINDING_2D), gl.isTexture(attached), "
         "attachment() === n, gl.getError()].join(' ')",
         "number true 0 true true 0"},
    };
    for (const auto& c : cases) {
        // These scripts are expressions without a return, so they go through text() and not run().
        EXPECT_EQ(c.answer, text(c.script)) << c.script;
    }
}

TEST_F(WebGLQueriesTest, ALongSourceAndAFailedLinkComeBackWhole) {
    const std::string source = "// " + std::string(20000, 'x') + "\nvoid main() {}";
    // The first 20,003 characters are the comment line: "// " and 20,000 x's. The line break is
    // written as an escape because a raw one would end the script's string literal with a syntax
    // error. The whole source is 20,003 + 1 + 14 = 20,018 characters, the length expected below.
    page.script().evaluate("var longSource = '" + source.substr(0, 20003) + "\\nvoid main() {}';");
    EXPECT_EQ("20018,true", run("var s = gl.createShader(gl.VERTEX_SHADER); gl.shaderSource(s, longSource);"
                                "var back = gl.getShaderSource(s); return back.length + ',' + (back === longSource);"));
    page.script().beginLogCapture();
    // q gets a vertex shader and no fragment shader, which GL ES 2.0 refuses to link. The status
    // comes back as the number 0, not as false.
    EXPECT_EQ("0", run("var q = gl.createProgram(); gl.attachShader(q, vs); gl.linkProgram(q);"
                       "return gl.getProgramParameter(q, gl.LINK_STATUS);"));
    const std::string log = page.script().endLogCapture();
    EXPECT_NE(std::string::npos, log.find("Found an error when linking a GLSL program: ")) << log;
}

// Copies of the shaders, kept nowhere.
__attribute__((noinline)) std::string copyShaders(testsupport::PageTestHost& page) {
    // The inner function keeps the copies out of the global object, and being noinline keeps their
    // references out of the caller's stack frame, where JavaScriptCore's conservative stack scan
    // could find them and keep the copies alive. The result shows that a copy is a different
    // object from vs, though it is still a WebGLShader.
    const JSValueRef value = page.script().evaluate(
        "(function() { var copies = gl.getAttachedShaders(p); return [copies.length, copies[0] === vs, "
        "copies[0] === copies[0], copies[0] instanceof WebGLShader].join(); })()");
    return value != nullptr ? page.script().text(value) : "(script failed)";
}

TEST_F(WebGLQueriesTest, AttachedShaderCopiesNeverDeleteWhatTheOriginalsHold) {
    // Logging begins before the copies are made, so a delete issued at any point of their life is
    // seen.
    testsupport::logGLCalls(true);
    EXPECT_EQ("2,false,true,true", copyShaders(page));
    for (int round = 0; round < 3; ++round) {
        // Collecting here, and not whenever the engine chooses, puts any delete made by a
        // collected copy into the log before it is checked.
        JSSynchronousGarbageCollectForDebugging(page.context());
    }
    EXPECT_TRUE(loggedGLCallsNamed("glDeleteShader").empty()) << "collected copies delete nothing";
    EXPECT_EQ("undefined", run("gl.deleteShader(gl.getAttachedShaders(p)[0]);"));
    EXPECT_TRUE(loggedGLCallsNamed("glDeleteShader").empty()) << "a copy does not delete the original's shader";
    GLint shaders[2] = {};
    GLsizei count = 0;
    GLuint program = 0;
    {
        GLint current = 0;
        // The GL names are read straight from GL, which works because the prelude left p in use.
        // This has to happen before the context ends and takes the program with it.
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        program = static_cast<GLuint>(current);
    }
    glGetAttachedShaders(program, 2, &count, reinterpret_cast<GLuint*>(shaders));
    ASSERT_EQ(2, count);
    // Ending the context lets go of the script's objects, vs and fs among them, and their deletes
    // are then expected in the log.
    com::tessarine::service::js::WebKitContext::getInstance()->endGlobalContext();
    for (const GLint shader : shaders) {
        long deletes = 0;
        for (const auto& call : loggedGLCallsNamed("glDeleteShader")) {
            // The log keeps arguments as doubles, which hold these shader names exactly, so
            // comparing with == is sound.
            deletes += call.args[0] == shader ? 1 : 0;
        }
        // A count of 0 would mean that the shader leaked, 2 that a copy had deleted it as well.
        EXPECT_EQ(1, deletes) << "shader " << shader << " is deleted once, by its own object";
    }
}

TEST_F(WebGLQueriesTest, TransfersShorterThanGLWalksAreRefusedInGLsOrder) {
    testsupport::logGLCalls(true);
    // The last row needs no padding. Three RGBA pixels take 12 bytes, padded to 16 at alignment 8,
    // so two rows need 16 + 12 = 28: 28 bytes pass and 27 give INVALID_OPERATION (1282). RGB 3 × 3
    // at alignment 4 needs 12 + 12 + 9 = 33. A negative width gives INVALID_VALUE (1281) and an
    // unaccepted type or parameter name INVALID_ENUM (1280), even where the array is long enough.
    // Null data is allowed and just allocates.
    const struct Case {
        const char* script;
        const char* errors;
        // How many glReadPixels calls may reach GL: a refused read must make none, or GL would
        // write past the end of the array.
        size_t readCalls;
    } cases[] = {
        {"gl.pixelStorei(gl.PACK_ALIGNMENT, 8); gl.readPixels(0, 0, 3, 2, gl.RGBA, gl.UNSIGNED_BYTE, "
         "new Uint8Array(28));",
         "0,0", 1},
        {"gl.readPixels(0, 0, 3, 2, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(27));", "1282,0", 0},
        {"gl.pixelStorei(gl.PACK_ALIGNMENT, 4); gl.readPixels(0, 0, 2, 2, gl.RGBA, gl.UNSIGNED_BYTE, "
         "new Uint8Array(15));",
         "1282,0", 0},
        {"gl.readPixels(0, 0, -1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(16));", "1281,0", 0},
        {"gl.readPixels(0, 0, 1e9, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(16));", "1282,0", 0},
        {"gl.readPixels(0, 0, 1, 1, gl.RGBA, 0x1406 /* FLOAT */, new Uint8Array(16));", "1280,0", 0},
        {"gl.bindTexture(gl.TEXTURE_2D, gl.createTexture()); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, 3, 3, 0, "
         "gl.RGB, gl.UNSIGNED_BYTE, new Uint8Array(32));",
         "1282,0", 0},
        {"gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, 3, 3, 0, gl.RGB, gl.UNSIGNED_BYTE, new Uint8Array(33));", "0,0", 0},
        {"gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 2, 2, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(15));", "1282,0", 0},
        {"gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 4, 4, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);", "0,0", 0},
        {"gl.pixelStorei(0x0CF2 /* UNPACK_ROW_LENGTH */, 8);", "1280,0", 0},
        {"gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, 0);", "0,0", 0},
    };
    for (const Case& test : cases) {
        // Starting the log again empties it, so the count belongs to this case alone.
        testsupport::logGLCalls(true);
        // The error is read twice: the first read clears it, and the 0 that follows shows that the
        // script raised no second, different one.
        EXPECT_EQ(test.errors, run(std::string(test.script) + " return [gl.getError(), gl.getError()].join(',');"))
            << test.script;
        EXPECT_EQ(test.readCalls, loggedGLCallsNamed("glReadPixels").size()) << test.script;
    }
    // After all the refusals an ordinary read still works. Dividing by 255 turns the full red and
    // alpha bytes into 1.
    EXPECT_EQ("1,0,0,1", run("gl.clearColor(1, 0, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT); var px = new Uint8Array(4);"
                             "gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);"
                             "return [px[0] / 255, px[1], px[2], px[3] / 255].join();"));
}

} // namespace
