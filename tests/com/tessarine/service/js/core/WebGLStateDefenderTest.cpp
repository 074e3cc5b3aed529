/*
 * Runs WebGL script and 2D drawing in turn over one GL, and checks that neither disturbs the state
 * of the other. Script goes in through text() or evaluate(), a 2D fill and flush then takes GL
 * away from WebGL, and the next script call brings WebGL's state back. What happened is read in
 * three ways: from a log of GL calls, from WebGL's and GL's own getters, and from pixels read
 * back. The tests share the global webGLStateDefender and static flags and defaults, so several of
 * them reset the keeper or put a value back before they end. The later fixture goes over the whole
 * WebGL binding, one row of a table at a time.
 */
#include "com/tessarine/service/js/core/WebGLStateDefender.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "com/tessarine/core/Color4.h"
#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Texture2D.h"
#include "com/tessarine/core/TextureFrame.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "com/tessarine/service/js/WebKitTexture.h"
#include "com/tessarine/service/js/core/CanvasContextRecord.h"
#include "com/tessarine/service/js/core/JSWebGLRenderingContext.h"
#include "com/tessarine/service/js/core/WebGLFrameFlags.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "support/GLCallCounter.h"
#include "support/ImageFixtures.h"
#include "support/WebGLTestPage.h"

using com::tessarine::core::Color4;
using com::tessarine::core::Data;
using com::tessarine::core::Rectangle;
using com::tessarine::core::Texture2D;
using com::tessarine::core::util::StringUtils;
using com::tessarine::service::js::WebKitTexture;
using com::tessarine::core::graphics::GraphicsContext;
using com::tessarine::core::graphics::SPGraphicsContext;
using com::tessarine::service::js::core::JSWebGLRenderingContext;
using com::tessarine::service::js::core::WebGLFrameFlags;
using com::tessarine::service::js::core::WebGLStateDefender;
using com::tessarine::service::js::core::webGLStateDefender;
using com::tessarine::service::js::utils::JSUtilities;
using testsupport::LoggedGLCall;
using testsupport::loggedGLCalls;

namespace {

// Script helpers that act on whichever context the global gl names when they are called. They
// leave their work bound: makeTexture on the active unit, quad its buffer, with array 0 enabled
// and pointed at it. The attribute location is bound before linkProgram because it takes effect
// only at linking, and it has to be 0 to match quad. The NEAREST minifying filter is needed
// because the default one wants mipmaps, which these 1 by 1 textures lack. centre reads the pixel
// at 160,240, the middle of a 320 by 480 drawing.
const char prelude[] = R"(
function makeTexture(r, g, b) {
    var t = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, t);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array([r, g, b, 255]));
    return t;
}
function makeProgram(fragment) {
    var vs = gl.createShader(gl.VERTEX_SHADER);
    gl.shaderSource(vs, 'attribute vec2 pos; void main() { gl_Position = vec4(pos, 0.0, 1.0); }');
    gl.compileShader(vs);
    var fs = gl.createShader(gl.FRAGMENT_SHADER);
    gl.shaderSource(fs, fragment);
    gl.compileShader(fs);
    var p = gl.createProgram();
    gl.attachShader(p, vs);
    gl.attachShader(p, fs);
    gl.bindAttribLocation(p, 0, 'pos');
    gl.linkProgram(p);
    return p;
}
function quad() {
    var b = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, b);
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1]), gl.STATIC_DRAW);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
    return b;
}
function centre() {
    var px = new Uint8Array(4);
    gl.readPixels(160, 240, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);
    return Array.prototype.join.call(px);
}
)";

// A logged call as text: "glEnable(3042)".
std::string describe(const LoggedGLCall& call) {
    std::string text = call.name + "(";
    for (size_t index = 0; index < call.args.size(); ++index) {
        // The arguments are written as whole numbers with a comma and no space between them, and
        // expected strings have to be spelled the same way: 0, 10, 100 and 50 give
        // "glViewport(0,10,100,50)".
        text += (index > 0 ? "," : "") + std::to_string(static_cast<long long>(call.args[index]));
    }
    return text + ")";
}

// Gives the tests a page with the script helpers loaded, and the two moves they are built from: a
// 2D drawing that takes GL, and a full switch there and back with the GL calls of each half kept
// apart.
class WebGLStateDefenderTest : public testsupport::WebGLTestPage {
protected:
    // The base class goes first because the prelude is evaluated in its page. A null result is a
    // fatal failure here, and the test body is then not run.
    void SetUp() override {
        WebGLTestPage::SetUp();
        ASSERT_NE(nullptr, page.script().evaluate(prelude));
    }

    // The 2D renderer draws a rectangle: it takes GL back through the keeper.
    void draw2D() {
        // The fill goes through the page's own renderer, and the flush comes before the check so
        // that the drawing has been carried out by then. A failed assertion leaves only this
        // method: the calling test is marked as failed but goes on.
        const SPGraphicsContext graphics = page.renderer().getGraphicsContext();
        graphics->setFillColor(Color4<unsigned char>(0, 0, 255, 255));
        graphics->fillRect(0, 0, 8, 8);
        graphics->flush();
        ASSERT_FALSE(GraphicsContext::isExternalRendererActive()) << "the 2D renderer holds GL";
    }

    // The calls logged while the 2D renderer draws (the hand-back) and while WebGL takes GL again (the restore).
    void switchTo2DAndBack(std::vector<std::string>& handBack, std::vector<std::string>& restore) {
        // Both vectors are appended to, not replaced, so callers pass empty ones. WebGL should
        // hold GL on entry, otherwise there is no hand-back to log.
        testsupport::logGLCalls(true);
        draw2D();
        for (const LoggedGLCall& call : loggedGLCalls()) {
            handBack.push_back(describe(call));
        }
        // Logging is started afresh between the two halves. Without this the drawing's calls would
        // be read a second time and counted as part of the restore.
        testsupport::logGLCalls(true);
        // The query is only there to make WebGL take GL again. It sets no state of its own, so
        // what gets logged is the restore and not the effect of the script.
        text("gl.isContextLost()");
        for (const LoggedGLCall& call : loggedGLCalls()) {
            restore.push_back(describe(call));
        }
        testsupport::logGLCalls(false);
    }

    // Looks for the whole text of a call. Its position and how often it was made don't matter, so
    // an expectation says that a call was made, not when.
    static bool has(const std::vector<std::string>& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
};

// The rows follow one another on the same state with no reset in between, so their order matters.
// The first enables array 5, which the 2D drawing keeps off, so the hand-back disables it and the
// restore enables it. The second disables it again, after which both sides agree and neither
// touches it. Arrays 0 and BLEND work the other way round: the 2D drawing has them on, so a
// difference arises when WebGL turns them off.
TEST_F(WebGLStateDefenderTest, HandBackAndRestoreSwitchOnlyWhatWebGLChanged) {
    // A row lists only the calls it cares about, and other calls in either half are ignored. The
    // viewport and blendFunc rows leave the hand-back list empty for that reason, which does not
    // claim that the hand-back makes no calls. The viewport's fractions are dropped, not rounded:
    // 10.7 becomes 10 and 100.5 becomes 100.
    const struct Case {
        const char* script;
        std::vector<const char*> handBack; // calls the hand-back makes
        std::vector<const char*> restore;  // calls the restore makes
        std::vector<const char*> neither;  // calls neither makes
    } cases[] = {
        {"gl.enableVertexAttribArray(5);", {"glDisableVertexAttribArray(5)"}, {"glEnableVertexAttribArray(5)"}, {}},
        {"gl.disableVertexAttribArray(5);", {}, {}, {"glDisableVertexAttribArray(5)", "glEnableVertexAttribArray(5)"}},
        {"gl.disableVertexAttribArray(0);", {"glEnableVertexAttribArray(0)"}, {"glDisableVertexAttribArray(0)"}, {}},
        {"gl.disable(gl.BLEND);", {"glEnable(3042)"}, {"glDisable(3042)"}, {}},
        {"gl.enable(gl.BLEND);", {}, {}, {"glEnable(3042)", "glDisable(3042)"}},
        {"gl.enable(gl.STENCIL_TEST);", {"glDisable(2960)"}, {"glEnable(2960)"}, {}},
        {"gl.viewport(0.9, 10.7, 100.5, 50.2);", {}, {"glViewport(0,10,100,50)"}, {}},
        {"gl.blendFunc(gl.SRC_ALPHA, gl.ONE);", {}, {"glBlendFunc(770,1)"}, {}},
    };
    for (const Case& test : cases) {
        text(test.script);
        std::vector<std::string> handBack, restore;
        switchTo2DAndBack(handBack, restore);
        for (const char* call : test.handBack) {
            EXPECT_TRUE(has(handBack, call)) << test.script << " hand-back " << call;
        }
        for (const char* call : test.restore) {
            EXPECT_TRUE(has(restore, call)) << test.script << " restore " << call;
        }
        // A call listed here may appear in neither half, so the check fails if just one of them
        // made it.
        for (const char* call : test.neither) {
            EXPECT_FALSE(has(handBack, call) || has(restore, call)) << test.script << " " << call;
        }
    }
    // WebGL already holds GL after the last row's restore, so a state call now should reach GL
    // alone, with no restore around it. The viewport is the one an earlier row set, and it is
    // still passed on. The size is asserted first because the next line reads element 0.
    testsupport::logGLCalls(true);
    text("gl.viewport(0.9, 10.7, 100.5, 50.2);");
    ASSERT_EQ(1u, loggedGLCalls().size());
    EXPECT_EQ("glViewport(0,10,100,50)", describe(loggedGLCalls()[0]));
}

// The program takes red from unit 0 and green from unit 1, so the result tells whether both units
// kept their textures. With the right ones it is 255,255,0,255. With the two swapped, the red
// texture has no green and the green one no red, and the pixel would be 0,0,0,255.
TEST_F(WebGLStateDefenderTest, ATwoTextureProgramSamplesItsOwnUnitsAfter2DDrawing) {
    ASSERT_EQ("255,255,0,255",
              text("var red = makeTexture(255, 0, 0), green = makeTexture(0, 255, 0);"
                   "var p = makeProgram('precision mediump float; uniform sampler2D a, b;"
                   " void main() { gl_FragColor = vec4(texture2D(a, vec2(0.5)).r, texture2D(b, vec2(0.5)).g, 0.0, 1.0);"
                   " }');"
                   "gl.useProgram(p); gl.uniform1i(gl.getUniformLocation(p, 'a'), 0);"
                   "gl.uniform1i(gl.getUniformLocation(p, 'b'), 1); quad();"
                   "gl.activeTexture(gl.TEXTURE0); gl.bindTexture(gl.TEXTURE_2D, red);"
                   "gl.activeTexture(gl.TEXTURE1); gl.bindTexture(gl.TEXTURE_2D, green);"
                   "gl.drawArrays(gl.TRIANGLES, 0, 6); centre();"));
    // The repeated script only draws. Program, textures, active arrays and the pointer of array 0
    // have to come back through the restore, and three rounds show that this also works from a
    // state that was itself restored.
    for (int frame = 0; frame < 3; ++frame) {
        draw2D();
        EXPECT_EQ("255,255,0,255", text("gl.drawArrays(gl.TRIANGLES, 0, 6); centre();"))
            << "unit 0 keeps red, unit 1 green, and array 0 its buffer, frame " << frame;
    }
}

// A new context takes over the framebuffer and viewport, while the program, capabilities and
// arrays set through the first context stay. The depth test and array 4 are chosen as state that a
// new context would have off, so a reset would show.
TEST_F(WebGLStateDefenderTest, ASecondContextKeepsTheStateAndOnlyRetargets) {
    text("var p = makeProgram('void main() { gl_FragColor = vec4(1.0); }'); gl.useProgram(p);"
         "gl.enable(gl.DEPTH_TEST); gl.enableVertexAttribArray(4);");
    const uint32 program = webGLStateDefender.getProgram();
    // The size differs from the page's, so that the viewport check below can tell the new target
    // from the old one.
    const SPGraphicsContext offscreen = GraphicsContext::createGraphicsContext();
    offscreen->initRenderToTexture(64, 32, GraphicsContext::InitializationOptions());
    const JSObjectRef second = JSWebGLRenderingContext::JSClass()->makeObject(ctx(), offscreen);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(offscreen->getFramebufferName(), webGLStateDefender.getFramebuffer());
    EXPECT_EQ(64.0f, webGLStateDefender.getViewport().size.width);
    EXPECT_EQ(program, webGLStateDefender.getProgram());
    // The script's gl is still the page's first context, yet it reads the width of the new target:
    // 64 / 16 = 4. Both contexts answer from the one keeper.
    EXPECT_EQ("true,4", text("[gl.isEnabled(gl.DEPTH_TEST), gl.getParameter(gl.VIEWPORT)[2] / 16].join(',')"));
    GLint enabled = 0;
    // This asks GL itself and not the keeper, so it also covers the case where the keeper
    // remembers the array as enabled but GL has it off.
    glGetVertexAttribiv(4, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(1, enabled);
}

// Swapping the graphics context behind an existing WebGL context moves only the framebuffer.
// Compare the test above, where making a second context also sets the viewport to the size of its
// target.
TEST_F(WebGLStateDefenderTest, AResizedCanvasMovesTheKeeperToItsNewFramebufferAndKeepsTheViewport) {
    const SPGraphicsContext small = GraphicsContext::createGraphicsContext();
    small->initRenderToTexture(32, 32, GraphicsContext::InitializationOptions());
    const JSObjectRef canvasContext = makeContext(small);
    ASSERT_NE(nullptr, canvasContext);
    // The viewport matches neither the 32 by 32 target nor the 128 by 64 one, so whichever size
    // might replace it would be noticed.
    text("gl.viewport(1, 2, 30, 20);");
    const SPGraphicsContext large = GraphicsContext::createGraphicsContext();
    large->initRenderToTexture(128, 64, GraphicsContext::InitializationOptions());
    // The record behind the script object is given the larger target directly, which stands for a
    // canvas that was resized while its script kept the same context.
    JSWebGLRenderingContext::getRecord(ctx(), canvasContext)->setGraphicsContext(large);
    EXPECT_EQ(large->getFramebufferName(), webGLStateDefender.getFramebuffer());
    EXPECT_EQ(30.0f, webGLStateDefender.getViewport().size.width) << "the viewport stays the script's";
    // Going through a 2D drawing and back makes the restore bind the framebuffer. The query after
    // it asks GL, which shows that the new name is really bound and not merely remembered.
    draw2D();
    text("gl.clearColor(0, 1, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT);");
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLint>(large->getFramebufferName()), bound);
}

// With a mask of 0 the restore makes no clear and the flag stays set, so the clear is still owed.
// With 1280 the restore clears with exactly that mask and the flag is dropped.
TEST_F(WebGLStateDefenderTest, TheOwedClearHappensOnlyWithAClearMask) {
    for (const uint32 mask : {0u, 1280u}) {
        // Both values are set again in each round, because the first round ends with the flag
        // still set and the second one with it dropped.
        webGLStateDefender.clearMask = mask;
        WebGLFrameFlags::clearOwed = true;
        std::vector<std::string> handBack, restore;
        switchTo2DAndBack(handBack, restore);
        EXPECT_EQ(mask != 0, has(restore, "glClear(1280)")) << mask;
        EXPECT_EQ(mask == 0, WebGLFrameFlags::clearOwed) << mask;
    }
    // The flag is static and would otherwise outlive this test if the last round left it set.
    WebGLFrameFlags::clearOwed = false;
}

// A reset selects program 0 with a single glUseProgram call and makes the keeper the delegate.
// When a keeper is destroyed, the delegate becomes null and does not go back to the keeper that
// held the place before.
TEST_F(WebGLStateDefenderTest, ResetSelectsNoProgramAndAGoneKeeperIsNoLongerTheDelegate) {
    text("gl.useProgram(makeProgram('void main() { gl_FragColor = vec4(1.0); }'));");
    ASSERT_NE(0u, webGLStateDefender.getProgram());
    // The log starts after the program was made and put to use, so the count further down covers
    // the reset alone.
    testsupport::logGLCalls(true);
    webGLStateDefender.reset(0, Rectangle(0, 0, 320, 480));
    EXPECT_EQ(0u, webGLStateDefender.getProgram());
    EXPECT_EQ(1u, testsupport::loggedGLCallsNamed("glUseProgram").size());
    {
        // The inner scope is what ends the local keeper's life. Its reset puts it in the global
        // keeper's place, and the pointer has to be cleared on leaving, as it would otherwise
        // point to an object that is gone.
        WebGLStateDefender local;
        local.reset(0, Rectangle(0, 0, 320, 480));
        EXPECT_EQ(&local, GraphicsContext::externalRendererDelegate);
    }
    EXPECT_EQ(nullptr, GraphicsContext::externalRendererDelegate);
    // Losing the local keeper left no delegate at all, so the global one is reset once more to
    // take the place back for what runs afterwards.
    webGLStateDefender.reset(0, Rectangle(0, 0, 320, 480));
}

/*
 A program the game deleted while using it stays in use, as GL keeps it, until WebGL uses another: across 2D drawing
 (which uses programs of its own in between) WebGL still draws with it and sets its uniforms, reads it as the current
 program, and the 2D drawing after it draws. It is deleted once WebGL uses another program, or at a reset.
*/
TEST_F(WebGLStateDefenderTest, AProgramDeletedWhileInUseStaysInUseAcross2DDrawingUntilAnotherIsUsed) {
    // The red value is passed as text and pasted into the shader source: '1.0' gives yellow and
    // '0.0' green, which tells two programs apart by colour. drawWith clears first, so the pixel
    // comes from the current draw, and it uploads the matrix each time, because setting a uniform
    // has to work on a deleted program too. Until that upload the matrix is all zeros, and the
    // quad would cover nothing. The shaders are kept on the program object for the row that
    // deletes them.
    ASSERT_NE(nullptr, page.script().evaluate(R"(
function matrixProgram(red) {
    var vs = gl.createShader(gl.VERTEX_SHADER);
    gl.shaderSource(vs, 'attribute vec2 pos; uniform mat4 m; void main() { gl_Position = m * vec4(pos, 0.0, 1.0); }');
    gl.compileShader(vs);
    var fs = gl.createShader(gl.FRAGMENT_SHADER);
    gl.shaderSource(fs, 'precision mediump float; void main() { gl_FragColor = vec4(' + red + ', 1.0, 0.0, 1.0); }');
    gl.compileShader(fs);
    var p = gl.createProgram();
    gl.attachShader(p, vs); gl.attachShader(p, fs); gl.bindAttribLocation(p, 0, 'pos'); gl.linkProgram(p);
    p.shaders = [vs, fs];
    return p;
}
var identity = new Float32Array([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]);
function drawWith(m) {
    gl.clearColor(0, 0, 0, 0); gl.clear(gl.COLOR_BUFFER_BIT);
    gl.uniformMatrix4fv(m, false, identity);
    gl.drawArrays(gl.TRIANGLES, 0, 6);
    return centre();
}
quad();
)"));
    // The rows differ only in how the deletion is asked for. A second deletion must neither raise
    // an error nor free the program early, and deleting attached shaders must not stop the linked
    // program from drawing.
    const struct Row {
        const char* name;
        const char* deletion; // run once the program is in use and has drawn
    } rows[] = {
        {"deleted once", "gl.deleteProgram(p);"},
        {"deleted twice", "gl.deleteProgram(p); gl.deleteProgram(p);"},
        {"deleted with its shaders",
         "gl.deleteShader(p.shaders[0]); gl.deleteShader(p.shaders[1]); gl.deleteProgram(p);"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The program draws once before it is deleted, so a failure later on comes from the
        // deletion and not from the shaders. p and m stay global in the script and are used again
        // in the loop below.
        ASSERT_EQ("255,255,0,255", text("var p = matrixProgram('1.0'); gl.useProgram(p);"
                                        "var m = gl.getUniformLocation(p, 'm'); drawWith(m)"));
        // The GL name is taken while the program is alive. The script compares it with what
        // CURRENT_PROGRAM answers, which this binding gives as a number, and glIsProgram needs it
        // after the script has let go of the program.
        const GLuint program = webGLStateDefender.getProgram();
        ASSERT_NE(nullptr, page.script().evaluate(row.deletion));
        // The second round hands over from a state that already went through one restore with the
        // deleted program.
        for (int frame = 0; frame < 2; ++frame) {
            draw2D();
            // The three parts are the pixel drawn after the switch, whether the same program is
            // still current, and the error state.
            EXPECT_EQ("255,255,0,255|true|0", text("[drawWith(m), gl.getParameter(gl.CURRENT_PROGRAM) === " +
                                                   std::to_string(program) + ", gl.getError()].join('|')"))
                << "frame " << frame;
            // The uniform upload goes to whichever program GL has in use. Had that been one of the
            // 2D renderer's, its matrix would now be WebGL's identity and this fill could land in
            // the wrong place. The fill covers the whole page, and its first pixel has to be blue.
            const SPGraphicsContext graphics = page.renderer().getGraphicsContext();
            graphics->setFillColor(Color4<unsigned char>(0, 0, 255, 255));
            graphics->fillRect(0, 0, 320, 480);
            graphics->flush();
            const std::vector<uint8> screen = page.screenPixels();
            EXPECT_EQ("0,0,255,255", std::to_string(screen[0]) + "," + std::to_string(screen[1]) + "," +
                                         std::to_string(screen[2]) + "," + std::to_string(screen[3]))
                << "the 2D drawing after WebGL's uniforms, frame " << frame;
        }
        // The 2D renderer holds GL at this point, with a program of its own. GL frees a program
        // marked for deletion as soon as it is no longer current, so a name that is still valid
        // here means that GL had not yet been asked to delete it.
        EXPECT_EQ(GL_TRUE, glIsProgram(program)) << "in use";
        // Using the second program is what lets the first one go. Green instead of yellow shows
        // that the new program draws, and the name of the old one is checked straight after.
        EXPECT_EQ("0,255,0,255|0", text("var q = matrixProgram('0.0'); gl.useProgram(q);"
                                        "[drawWith(gl.getUniformLocation(q, 'm')), gl.getError()].join('|')"));
        EXPECT_EQ(GL_FALSE, glIsProgram(program)) << "deleted once another is used";
    }
    // The other way to end the wait. The name is read after the deletion, which works because the
    // keeper still reports the program as the one in use.
    text("var last = matrixProgram('1.0'); gl.useProgram(last); gl.deleteProgram(last);");
    const GLuint last = webGLStateDefender.getProgram();
    webGLStateDefender.reset(0, Rectangle(0, 0, 320, 480));
    EXPECT_EQ(GL_FALSE, glIsProgram(last)) << "deleted at a reset";
}

/*
 A deleted program names nothing: using it is refused with INVALID_OPERATION, as a browser refuses it, and the program
 in use stays in use and draws, before and after 2D drawing, whether the deleted one is that program or another.
 Using null still leaves none in use.
*/
TEST_F(WebGLStateDefenderTest, UsingADeletedProgramIsRefusedAndKeepsTheProgramInUse) {
    // drawn clears to transparent black before it draws, so 0,0,0,0 means that nothing was drawn.
    // The two colours tell which program was at work: a result of 0,255,0,255 would mean that the
    // deleted green one had been taken.
    ASSERT_NE(nullptr, page.script().evaluate(R"(
var yellow = 'precision mediump float; void main() { gl_FragColor = vec4(1.0, 1.0, 0.0, 1.0); }';
var green = 'precision mediump float; void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }';
function drawn() {
    gl.clearColor(0, 0, 0, 0); gl.clear(gl.COLOR_BUFFER_BIT);
    gl.drawArrays(gl.TRIANGLES, 0, 6);
    return centre();
}
quad();
)"));
    // In the first row the deletion is still waiting, since the program is in use. In the second
    // the green program was used and then replaced before it was deleted, so nothing keeps it
    // alive. The refusal has to be the same for both.
    const struct Row {
        const char* name;
        const char* setUp; // leaves p in use and deleted a deleted program
    } rows[] = {
        {"the program in use", "var p = makeProgram(yellow); gl.useProgram(p); gl.deleteProgram(p); var deleted = p;"},
        {"another program", "var p = makeProgram(yellow); var deleted = makeProgram(green); gl.useProgram(deleted);"
                            "gl.useProgram(p); gl.deleteProgram(deleted);"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The setup itself must raise no error, otherwise the 1282 expected below could come from
        // there.
        ASSERT_EQ("0", text(std::string(row.setUp) + "gl.getError()"));
        const GLuint program = webGLStateDefender.getProgram();
        // The first getError gives INVALID_OPERATION, 1282, and clears it. The second gives 0, so
        // the refused call raised one error and no more. The yellow pixel shows that the earlier
        // program still draws.
        EXPECT_EQ("1282|0|255,255,0,255",
                  text("gl.useProgram(deleted); [gl.getError(), gl.getError(), drawn()].join('|')"));
        EXPECT_EQ(program, webGLStateDefender.getProgram());
        draw2D();
        EXPECT_EQ("255,255,0,255|0", text("[drawn(), gl.getError()].join('|')")) << "after 2D drawing";
        // With no program the draw leaves the cleared pixel as it is. The error state is read and
        // thrown away, so that an error from drawing without a program is not found by the next
        // row's setup check. The last expression, none, is the value handed back.
        EXPECT_EQ("0,0,0,0", text("gl.useProgram(null); var none = drawn(); gl.getError(); none")) << "none in use";
    }
}

// A picture of width × height opaque pixels of one colour, as a data URI.
std::string pictureURI(uint32 width, uint32 height, uint8 red) {
    // Only the red value differs from picture to picture, so a single pixel read back later tells
    // which picture was drawn. The PNG is built in memory and carried inside the URI, so loading
    // it needs no file or network.
    std::vector<uint8> bytes = testsupport::imagefixtures::flatPng(width, height, {red, 0, 0, 255});
    const auto data = std::make_shared<Data>(bytes.data(), static_cast<uint32>(bytes.size()), true);
    return "data:image/png;base64," + StringUtils::base64Encode(data);
}

// Whether a texture of the 2D drawing wraps as WebGL's texParameteri set it (MIRRORED_REPEAT, which the 2D drawing
// never sets): WebGL changed a texture that is not its own. Such a texture is clamped again, so that the next look
// finds only what changed since. Looked at on unit 7, which neither uses.
bool a2DTextureTookWebGLsWrap() {
    // These are direct GL calls that the keeper does not see. The active unit is therefore read
    // first and selected again at the end, as WebGL's next call would otherwise work on unit 7
    // while the keeper still believes in another one.
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GL_TEXTURE7);
    bool found = false;
    for (const Texture2D* texture : Texture2D::getLiveTextures()) {
        // A texture with no GL name yet is passed over. Binding name 0 would select GL's default
        // texture and query that instead.
        if (texture->getName() != 0) {
            glBindTexture(GL_TEXTURE_2D, texture->getName());
            GLint wrap = 0;
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
            // The loop goes on after a hit, because every changed texture has to be clamped again.
            // One left mirrored would be reported once more for the next row.
            if (wrap == GL_MIRRORED_REPEAT) {
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                found = true;
            }
        }
    }
    // Unit 7 is left with no 2D texture bound, so none of the textures looked at stays attached to
    // it.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(static_cast<GLenum>(active));
    return found;
}

/*
 Each way the 2D drawing makes or changes a texture, run while WebGL holds GL with textures of its own bound on
 units 0 to 3 (cube maps on 1 and 3) and unit 3 active: WebGL finds every binding and its active unit as it left
 them, and its texParameteri then changes its own texture, not the 2D drawing's.
*/
TEST_F(WebGLStateDefenderTest, WhatThe2DDrawingMakesLeavesWebGLsTextureUnitsAsWebGLLeftThem) {
    // The threshold is a default shared by GraphicsContext as a whole, so its value is kept here
    // and set again at the end of the test.
    const int32 threshold = GraphicsContext::getDefaultTextureReducerThreshold();
    // Pictures larger than 32 a side are halved when first drawn.
    GraphicsContext::setDefaultTextureReducerThreshold(32);
    // A page with WebGL keeps a picture's pixels until the picture is first drawn.
    page.renderer().setWebGLMode(true);
    // Two pictures of 4 by 4 stay under the threshold and one of 64 by 64 goes over it. None of
    // them is drawn while loading, since the rows below need their first drawing. The handler is
    // set before src, so that a load cannot finish unnoticed.
    ASSERT_NE(nullptr, page.script().evaluate(
                           "var uris = ['" + pictureURI(4, 4, 10) + "', '" + pictureURI(4, 4, 20) + "', '" +
                           pictureURI(64, 64, 30) + "']; var loaded = 0;"
                           "var pictures = uris.map(function (uri) {"
                           " var p = new Image(); p.onload = function () { ++loaded; }; p.src = uri; return p; });"));
    // Loading moves on as scenes are rendered and the main loop runs. Ten turns are the limit, so
    // a picture that does not load fails the assertion below instead of hanging the test.
    for (int frame = 0; frame < 10 && text("loaded") != "3"; ++frame) {
        page.renderer().renderScene();
        page.script().runMainLoop();
    }
    ASSERT_EQ("3", text("loaded"));
    // makeTexture binds on whatever unit is active, so the bindings that count are made by
    // bindAll, which every row runs again. It also clamps WebGL's own textures, undoing the
    // MIRRORED_REPEAT that the row before set on one of them, and it ends on unit 3. bindings
    // gives text that starts with the active unit, then one 2D/cube pair for each unit.
    ASSERT_NE(nullptr, page.script().evaluate(R"(
var sheet = document.createElement('canvas'); sheet.width = 16; sheet.height = 16;
var g = sheet.getContext('2d'); g.fillRect(0, 0, 1, 1);
var own = [0, 1, 2, 3].map(function (unit) { return makeTexture(unit * 60, 0, 0); });
var cubes = [gl.createTexture(), gl.createTexture()];
function bindAll() {
    own.forEach(function (texture, unit) {
        gl.activeTexture(gl.TEXTURE0 + unit);
        gl.bindTexture(gl.TEXTURE_2D, texture);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    });
    gl.activeTexture(gl.TEXTURE1); gl.bindTexture(gl.TEXTURE_CUBE_MAP, cubes[0]);
    gl.activeTexture(gl.TEXTURE3); gl.bindTexture(gl.TEXTURE_CUBE_MAP, cubes[1]);
}
// The active unit, then each unit's 2D and cube map bindings; the active unit is selected again.
function bindings() {
    var active = gl.getParameter(gl.ACTIVE_TEXTURE), seen = [active - gl.TEXTURE0];
    for (var unit = 0; unit < 4; ++unit) {
        gl.activeTexture(gl.TEXTURE0 + unit);
        seen.push(gl.getParameter(gl.TEXTURE_BINDING_2D) + '/' + gl.getParameter(gl.TEXTURE_BINDING_CUBE_MAP));
    }
    gl.activeTexture(active);
    return seen.join(' ');
}
)"));
    // The rows share one sheet and run in order. Each picture appears in a single row, since its
    // texture is built at its first drawing and a second use would not go through that again. The
    // pictures' red values, 10, 20 and 30, come back as the corner pixel. Where corner is null,
    // only the bindings, the wrap mode and the error state are checked.
    const struct Row {
        const char* name;
        const char* script;
        const char* corner; // the sheet's top-left pixel after the script, when it draws there
    } rows[] = {
        {"a picture's first drawing", "g.drawImage(pictures[0], 0, 0);", "10,0,0,255"},
        // The pattern shares the picture's texture, built for it.
        {"a pattern of a picture not drawn before",
         "g.fillStyle = g.createPattern(pictures[1], 'repeat'); g.fillRect(0, 0, 8, 8);", "20,0,0,255"},
        {"a picture halved by the texture reducer", "g.drawImage(pictures[2], 0, 0);", "30,0,0,255"},
        {"a text not drawn before", "g.font = '12px sans-serif'; g.fillText('Level 1', 0, 12);", nullptr},
        {"a gradient not drawn before",
         "var gradient = g.createLinearGradient(0, 0, 16, 0); gradient.addColorStop(0, 'rgb(1,2,3)');"
         "gradient.addColorStop(1, 'rgb(4,5,6)'); g.fillStyle = gradient; g.fillRect(0, 0, 16, 16);",
         nullptr},
        {"putImageData", "g.putImageData(g.createImageData(4, 4), 2, 2);", nullptr},
        {"a canvas resized, then drawn", "sheet.width = 24; g.fillStyle = 'rgb(0,0,1)'; g.fillRect(0, 0, 1, 1);",
         "0,0,1,255"},
        {"a new canvas", "var other = document.createElement('canvas').getContext('2d'); other.fillRect(0, 0, 1, 1);",
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // WebGL holds GL after this call, which is the situation the row is about. The first
        // character is the active unit, and 3 confirms that bindAll finished as intended before
        // anything is compared with it.
        const std::string bound = text("bindAll(); bindings()");
        ASSERT_EQ('3', bound[0]) << bound;
        ASSERT_NE(nullptr, page.script().evaluate(row.script));
        // The comparison comes before the pixel is read back, so that reading the canvas has no
        // part in its result.
        EXPECT_EQ(bound, text("bindings()"));
        if (row.corner != nullptr) {
            EXPECT_EQ(row.corner, text("Array.prototype.join.call(g.getImageData(0, 0, 1, 1).data)"));
        }
        // No texture is bound first, on purpose: the call changes whatever is bound on the active
        // unit. If the 2D drawing had left its own texture there, that one would now be mirrored,
        // and the search on the next line would find it.
        text("gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.MIRRORED_REPEAT);");
        EXPECT_FALSE(a2DTextureTookWebGLsWrap());
        EXPECT_EQ("0", text("gl.getError()"));
    }
    // The cast gives null for a node of another type, and the assertion covers that as well as a
    // picture with no frame. A side of 64 against a threshold of 32 is halved once, which gives
    // the scale of 0.5.
    const auto halved = std::dynamic_pointer_cast<WebKitTexture>(page.nodeOf(page.script().evaluate("pictures[2]")));
    ASSERT_TRUE(halved && halved->getTextureFrame());
    EXPECT_EQ(0.5f, halved->getTextureFrame()->getScale()) << "the reducer halved the picture";
    GraphicsContext::setDefaultTextureReducerThreshold(threshold);
}

// What WebGL set, or what a new context has, whatever the 2D drawing left in GL: an array WebGL never pointed
// answers a new context's values (GL holds the 2D renderer's pointer there, an address in its memory), and the
// stencil masks are unsigned.
TEST_F(WebGLStateDefenderTest, QueriesAnswerWebGLsOwnStateAfter2DDrawing) {
    // Rows with an empty script ask for a new context's values, the others for what the script
    // set. In the pointer row the buffer is unbound after vertexAttribPointer, but the array keeps
    // the buffer it was pointed at, so its binding is still not 0. In the last row each call
    // changes one face only: 0x0F gives 15 for the front write mask, 0xFFFFFFF0 gives 4294967280
    // for the back value mask, and the other two stay at 4294967295. Read as signed numbers, these
    // would come out as -16 and -1.
    const struct Row {
        const char* script; // run before the 2D drawing
        const char* query;
        const char* expected;
    } rows[] = {
        {"", "[0, 1, 2, 5].map(function (i) { return gl.getVertexAttribOffset(i, gl.VERTEX_ATTRIB_ARRAY_POINTER); })",
         "0,0,0,0"},
        {"",
         "[0, 1, 2].map(function (i) { return [gl.VERTEX_ATTRIB_ARRAY_SIZE, gl.VERTEX_ATTRIB_ARRAY_TYPE,"
         " gl.VERTEX_ATTRIB_ARRAY_NORMALIZED, gl.VERTEX_ATTRIB_ARRAY_STRIDE, gl.VERTEX_ATTRIB_ARRAY_BUFFER_BINDING,"
         " gl.VERTEX_ATTRIB_ARRAY_ENABLED].map(function (p) { return gl.getVertexAttrib(i, p); }).join(' '); })",
         "4 5126 0 0 0 0,4 5126 0 0 0 0,4 5126 0 0 0 0"},
        {"var b = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, b);"
         "gl.vertexAttribPointer(1, 2, gl.UNSIGNED_BYTE, true, 6, 2); gl.bindBuffer(gl.ARRAY_BUFFER, null);",
         "[gl.getVertexAttribOffset(1, gl.VERTEX_ATTRIB_ARRAY_POINTER), gl.getVertexAttrib(1, gl.VERTEX_ATTRIB_ARRAY_SIZE),"
         " gl.getVertexAttrib(1, gl.VERTEX_ATTRIB_ARRAY_TYPE), gl.getVertexAttrib(1, gl.VERTEX_ATTRIB_ARRAY_STRIDE),"
         " gl.getVertexAttrib(1, gl.VERTEX_ATTRIB_ARRAY_BUFFER_BINDING) !== 0]",
         "2,2,5121,6,true"},
        {"", "[gl.STENCIL_WRITEMASK, gl.STENCIL_BACK_WRITEMASK, gl.STENCIL_VALUE_MASK, gl.STENCIL_BACK_VALUE_MASK]"
             ".map(function (p) { return gl.getParameter(p); })",
         "4294967295,4294967295,4294967295,4294967295"},
        {"gl.stencilMaskSeparate(gl.FRONT, 0x0F); gl.stencilFuncSeparate(gl.BACK, gl.ALWAYS, 0, 0xFFFFFFF0);",
         "[gl.STENCIL_WRITEMASK, gl.STENCIL_BACK_WRITEMASK, gl.STENCIL_VALUE_MASK, gl.STENCIL_BACK_VALUE_MASK]"
         ".map(function (p) { return gl.getParameter(p); })",
         "15,4294967295,4294967295,4294967280"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.query);
        // The reset takes away what the row before set, so that the empty scripts really start
        // from a new context's state.
        webGLStateDefender.reset(0, Rectangle(0, 0, 320, 480));
        ASSERT_NE(nullptr, page.script().evaluate(row.script));
        draw2D();
        // String() joins nested arrays with commas, which is the form the expected texts have.
        EXPECT_EQ(row.expected, text("String(" + std::string(row.query) + ")"));
        EXPECT_EQ("0", text("gl.getError()"));
    }
}

/*
 Every WebGL function, each call that sets GL state with a value that would spoil a 2D drawing: the 2D drawing on a
 new canvas and on the page after it is the drawing made without WebGL, and WebGL reads its state back unchanged
 after each. A function the table does not name fails the test, so that one added later is classified.
*/
class WebGLStateAcross2DDrawingTest : public WebGLStateDefenderTest {
protected:
    // A row is either run or only classifies. With a script, check is an expression that is
    // evaluated several times, so it has to give the same value each time. With a null script,
    // check is a sentence for the reader and is not evaluated.
    struct Row {
        const char* functions; // the WebGL functions the row covers, separated by spaces
        const char* script;    // the call with a spoiling value; null: the functions set nothing the 2D drawing shares
        const char* check;     // the state read back, or why nothing is run
        uint32 error;          // what getError gives after the script
    };

    // The base class goes first because the script below uses makeTexture, quad and makeProgram
    // from its prelude.
    void SetUp() override {
        WebGLStateDefenderTest::SetUp();
        // gl is pointed at a small canvas of its own, so that the helpers and the rows work on
        // that context from here on. The objects made here are the ones the rows bind by name.
        // newDrawing has to give the same text each time it runs: it paints a new canvas, and on
        // held an opaque fill first covers the last result inside the clip before the
        // half-transparent one is blended over it. show turns arrays, typed or not, into
        // comma-separated text.
        ASSERT_NE(nullptr, page.script().evaluate(R"(
var target = document.createElement('canvas'); target.width = 16; target.height = 16; target.screencanvas = 'false';
gl = target.getContext('webgl');
var tex = makeTexture(0, 0, 255), cube = gl.createTexture(), buf = quad(), ebuf = gl.createBuffer();
gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, ebuf);
gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, new Uint16Array([0, 1, 2]), gl.STATIC_DRAW);
var fb = gl.createFramebuffer(), rb = gl.createRenderbuffer();
var prog = makeProgram('void main() { gl_FragColor = vec4(1.0); }');
function canvas() { var c = document.createElement('canvas'); c.width = 16; c.height = 16; return c; }
var sprite = canvas(), s = sprite.getContext('2d');
s.fillStyle = 'rgb(0,255,0)'; s.fillRect(0, 0, 8, 8); s.fillStyle = 'rgba(255,255,255,0.5)'; s.fillRect(2, 2, 2, 2);
// Filled, clipped (the stencil), drawn from a texture and blended.
function paint(g) {
    g.fillStyle = 'rgb(255,0,0)'; g.fillRect(0, 0, 8, 16);
    g.save(); g.beginPath(); g.rect(8, 0, 8, 8); g.clip();
    g.fillStyle = 'rgb(0,0,255)'; g.fillRect(0, 0, 16, 16);
    g.fillStyle = 'rgb(255,255,0)'; g.fillRect(10, 2, 9, 4);
    g.restore();
    g.drawImage(sprite, 0, 0, 8, 8, 8, 8, 8, 8);
    g.fillStyle = 'rgba(0,255,0,0.5)'; g.fillRect(0, 12, 16, 4);
}
// A canvas whose clip was made before WebGL drew: drawing inside it keeps the clip's marks.
var held = canvas().getContext('2d'); held.beginPath(); held.rect(4, 4, 8, 8); held.clip();
function pixels(g) { return Array.prototype.join.call(g.getImageData(0, 0, 16, 16).data); }
function newDrawing() {
    var g = canvas().getContext('2d'); paint(g);
    held.fillStyle = 'rgb(0,0,255)'; held.fillRect(0, 0, 16, 16);
    held.fillStyle = 'rgba(255,255,0,0.5)'; held.fillRect(6, 6, 9, 4);
    return pixels(g) + '/' + pixels(held);
}
var onPage = canvas(); paint(onPage.getContext('2d')); document.body.appendChild(onPage);
function params() { return Array.prototype.map.call(arguments, function(p) { return gl.getParameter(p); }); }
function show(v) { return v !== null && typeof v === 'object' && v.length !== undefined ? Array.prototype.join.call(v) : String(v); }
)"));
        // The script's gl is the new canvas's context by now. Its record leads to the graphics
        // context whose framebuffer startWebGL needs.
        const JSValueRef target = page.script().evaluate("gl");
        ASSERT_NE(nullptr, target);
        webGLTarget = JSWebGLRenderingContext::getRecord(ctx(), target)->getGraphicsContext();
        page.renderer().setWebGLMode(true);
    }

    // WebGL as a new global context starts it, with the 2D drawing done before.
    void startWebGL() {
        // The reset comes last, so that the keeper starts from a new context's state on the 16 by
        // 16 canvas, whatever the row before had set.
        page.renderer().clearScene();
        webGLStateDefender.reset(webGLTarget->getFramebufferName(), Rectangle(0, 0, 16, 16));
    }

    // The error is read first, so it belongs to the script that ran before and not to the check.
    // After gl.frontFace(gl.CW) the text is "0|2304", and after gl.depthMask(false) it is
    // "0|false". Reading the error also clears it, so a second call starts again from 0.
    std::string state(const char* check) { return text("[gl.getError(), show((" + std::string(check) + "))].join('|')"); }

    // Set once in SetUp and read at every start of WebGL for the name of its framebuffer.
    SPGraphicsContext webGLTarget;
};

TEST_F(WebGLStateAcross2DDrawingTest, NothingAWebGLCallSetsReachesThe2DDrawingAndWebGLKeepsIt) {
    // To cover a new function, name it in a row. It gets a script if it sets state that the 2D
    // drawing could be spoiled by, and a null script with the reason otherwise. A name may stand
    // in several rows, as enable does, because the names are gathered in a set. Rows with
    // GL_INVALID_ENUM check that a value WebGL does not know is refused before it can reach GL.
    const Row rows[] = {
        // Bindings.
        {"activeTexture", "gl.activeTexture(gl.TEXTURE1); gl.bindTexture(gl.TEXTURE_2D, tex);",
         "params(gl.ACTIVE_TEXTURE, gl.TEXTURE_BINDING_2D)", 0},
        {"bindTexture", "gl.bindTexture(gl.TEXTURE_2D, tex); gl.bindTexture(gl.TEXTURE_CUBE_MAP, cube);",
         "params(gl.TEXTURE_BINDING_2D, gl.TEXTURE_BINDING_CUBE_MAP)", 0},
        {"bindBuffer", "gl.bindBuffer(gl.ARRAY_BUFFER, buf); gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, ebuf);",
         "params(gl.ARRAY_BUFFER_BINDING, gl.ELEMENT_ARRAY_BUFFER_BINDING)",
         0},
        {"bindFramebuffer", "gl.bindFramebuffer(gl.FRAMEBUFFER, fb);", "gl.getParameter(gl.FRAMEBUFFER_BINDING)",
         0},
        {"bindRenderbuffer", "gl.bindRenderbuffer(gl.RENDERBUFFER, rb);",
         "gl.getParameter(gl.RENDERBUFFER_BINDING)", 0},
        // A new canvas's clip binds its own depth and stencil buffer.
        {"renderbufferStorage", "gl.bindRenderbuffer(gl.RENDERBUFFER, rb);",
         "(gl.renderbufferStorage(gl.RENDERBUFFER, gl.RGBA4, 2, 3), "
         "[gl.getError(), gl.getRenderbufferParameter(gl.RENDERBUFFER, gl.RENDERBUFFER_HEIGHT)])",
         0},
        {"useProgram", "gl.useProgram(prog);", "gl.getParameter(gl.CURRENT_PROGRAM)", 0},
        {"viewport", "gl.viewport(0, 0, 1, 1);", "gl.getParameter(gl.VIEWPORT)", 0},
        {"enableVertexAttribArray", "gl.enableVertexAttribArray(5);",
         "gl.getVertexAttrib(5, gl.VERTEX_ATTRIB_ARRAY_ENABLED)", 0},
        {"disableVertexAttribArray", "gl.enableVertexAttribArray(1); gl.disableVertexAttribArray(0);",
         "[gl.getVertexAttrib(0, gl.VERTEX_ATTRIB_ARRAY_ENABLED), gl.getVertexAttrib(1, gl.VERTEX_ATTRIB_ARRAY_ENABLED)]",
         0},
        {"vertexAttribPointer",
         "gl.bindBuffer(gl.ARRAY_BUFFER, buf); gl.vertexAttribPointer(0, 4, gl.FLOAT, false, 32, 16);"
         "gl.vertexAttribPointer(2, 3, gl.UNSIGNED_BYTE, true, 12, 4);",
         "[0, 2].map(function(i) { return [gl.getVertexAttrib(i, gl.VERTEX_ATTRIB_ARRAY_BUFFER_BINDING),"
         " gl.getVertexAttrib(i, gl.VERTEX_ATTRIB_ARRAY_SIZE), gl.getVertexAttrib(i, gl.VERTEX_ATTRIB_ARRAY_STRIDE),"
         " gl.getVertexAttribOffset(i, gl.VERTEX_ATTRIB_ARRAY_POINTER)]; })",
         0},
        {"pixelStorei", "gl.pixelStorei(gl.PACK_ALIGNMENT, 8); gl.pixelStorei(gl.UNPACK_ALIGNMENT, 2);",
         "params(gl.PACK_ALIGNMENT, gl.UNPACK_ALIGNMENT)", 0},
        // Capabilities and the state they turn on.
        {"enable disable", "gl.disable(gl.BLEND); gl.disable(gl.DITHER);",
         "[gl.isEnabled(gl.BLEND), gl.isEnabled(gl.DITHER)]", 0},
        {"enable cullFace", "gl.enable(gl.CULL_FACE); gl.cullFace(gl.FRONT_AND_BACK);",
         "[gl.isEnabled(gl.CULL_FACE), gl.getParameter(gl.CULL_FACE_MODE)]", 0},
        {"enable depthFunc", "gl.enable(gl.DEPTH_TEST); gl.depthFunc(gl.NEVER);",
         "[gl.isEnabled(gl.DEPTH_TEST), gl.getParameter(gl.DEPTH_FUNC)]", 0},
        {"enable scissor", "gl.enable(gl.SCISSOR_TEST); gl.scissor(0, 0, 1, 1);",
         "[gl.isEnabled(gl.SCISSOR_TEST), gl.getParameter(gl.SCISSOR_BOX)]", 0},
        {"enable stencilFunc", "gl.enable(gl.STENCIL_TEST); gl.stencilFunc(gl.NEVER, 1, 0xFF);",
         "[gl.isEnabled(gl.STENCIL_TEST), gl.getParameter(gl.STENCIL_FUNC), gl.getParameter(gl.STENCIL_REF),"
         " gl.getParameter(gl.STENCIL_VALUE_MASK), gl.getParameter(gl.STENCIL_BACK_FUNC)]",
         0},
        {"stencilFuncSeparate", "gl.enable(gl.STENCIL_TEST); gl.stencilFuncSeparate(gl.BACK, gl.NEVER, 2, 0x0F);",
         "[gl.getParameter(gl.STENCIL_FUNC), gl.getParameter(gl.STENCIL_BACK_FUNC), gl.getParameter(gl.STENCIL_BACK_REF),"
         " gl.getParameter(gl.STENCIL_BACK_VALUE_MASK)]",
         0},
        {"enable polygonOffset", "gl.enable(gl.POLYGON_OFFSET_FILL); gl.polygonOffset(2, 3);",
         "[gl.isEnabled(gl.POLYGON_OFFSET_FILL), gl.getParameter(gl.POLYGON_OFFSET_FACTOR),"
         " gl.getParameter(gl.POLYGON_OFFSET_UNITS)]",
         0},
        {"enable sampleCoverage",
         "gl.enable(gl.SAMPLE_COVERAGE); gl.enable(gl.SAMPLE_ALPHA_TO_COVERAGE); gl.sampleCoverage(0, true);",
         "[gl.isEnabled(gl.SAMPLE_COVERAGE), gl.isEnabled(gl.SAMPLE_ALPHA_TO_COVERAGE),"
         " gl.getParameter(gl.SAMPLE_COVERAGE_VALUE), gl.getParameter(gl.SAMPLE_COVERAGE_INVERT)]",
         0},
        // OpenGL ES 3's RASTERIZER_DISCARD would drop every triangle: it is no WebGL capability.
        {"enable", "gl.enable(0x8C89);", "gl.isEnabled(gl.BLEND)", GL_INVALID_ENUM},
        // Blending, masks and clear values.
        {"blendEquation", "gl.enable(gl.BLEND); gl.blendEquation(gl.FUNC_REVERSE_SUBTRACT);",
         "params(gl.BLEND_EQUATION_RGB, gl.BLEND_EQUATION_ALPHA)", 0},
        {"blendEquationSeparate", "gl.enable(gl.BLEND); gl.blendEquationSeparate(gl.FUNC_ADD, gl.FUNC_SUBTRACT);",
         "params(gl.BLEND_EQUATION_RGB, gl.BLEND_EQUATION_ALPHA)", 0},
        // OpenGL ES 3's MAX is no WebGL 1 equation.
        {"blendEquation", "gl.blendEquation(0x8008);", "gl.getParameter(gl.BLEND_EQUATION_RGB)", GL_INVALID_ENUM},
        {"blendFunc", "gl.enable(gl.BLEND); gl.blendFunc(gl.ZERO, gl.ONE);",
         "params(gl.BLEND_SRC_RGB, gl.BLEND_DST_RGB, gl.BLEND_SRC_ALPHA, gl.BLEND_DST_ALPHA)", 0},
        {"blendFuncSeparate", "gl.enable(gl.BLEND); gl.blendFuncSeparate(gl.ONE, gl.ZERO, gl.ZERO, gl.ZERO);",
         "params(gl.BLEND_SRC_RGB, gl.BLEND_DST_RGB, gl.BLEND_SRC_ALPHA, gl.BLEND_DST_ALPHA)", 0},
        // No composite operation takes a constant factor.
        {"blendColor", "gl.blendColor(1, 0, 1, 0.5);", "gl.getParameter(gl.BLEND_COLOR)", 0},
        {"colorMask", "gl.colorMask(false, false, false, false);", "gl.getParameter(gl.COLOR_WRITEMASK)", 0},
        {"depthMask", "gl.depthMask(false);", "gl.getParameter(gl.DEPTH_WRITEMASK)", 0},
        {"clearColor", "gl.clearColor(1, 0, 1, 1);", "gl.getParameter(gl.COLOR_CLEAR_VALUE)", 0},
        {"clearDepth", "gl.clearDepth(0.25);", "gl.getParameter(gl.DEPTH_CLEAR_VALUE)", 0},
        {"clearStencil", "gl.clearStencil(3);", "gl.getParameter(gl.STENCIL_CLEAR_VALUE)", 0},
        {"stencilMask", "gl.stencilMask(0);",
         "params(gl.STENCIL_WRITEMASK, gl.STENCIL_BACK_WRITEMASK)", 0},
        {"stencilMaskSeparate", "gl.stencilMaskSeparate(gl.BACK, 0x0F);",
         "params(gl.STENCIL_WRITEMASK, gl.STENCIL_BACK_WRITEMASK)", 0},
        {"stencilOp", "gl.stencilOp(gl.ZERO, gl.ZERO, gl.ZERO);",
         "params(gl.STENCIL_FAIL, gl.STENCIL_PASS_DEPTH_FAIL, gl.STENCIL_PASS_DEPTH_PASS, gl.STENCIL_BACK_FAIL)", 0},
        {"stencilOpSeparate",
         "gl.stencilOpSeparate(gl.FRONT, gl.ZERO, gl.ZERO, gl.ZERO);"
         "gl.stencilOpSeparate(gl.BACK, gl.INVERT, gl.INVERT, gl.INVERT);",
         "params(gl.STENCIL_PASS_DEPTH_PASS, gl.STENCIL_BACK_PASS_DEPTH_PASS)", 0},
        // State the 2D drawing never reads: its value stays WebGL's in GL throughout.
        {"frontFace", "gl.frontFace(gl.CW);", "gl.getParameter(gl.FRONT_FACE)", 0}, // culling is off
        {"depthRange", "gl.depthRange(0.5, 0.5);", "gl.getParameter(gl.DEPTH_RANGE)", 0}, // the depth test is off
        {"hint", "gl.hint(gl.GENERATE_MIPMAP_HINT, gl.NICEST);", "gl.getParameter(gl.GENERATE_MIPMAP_HINT)",
         0},                                                                         // it makes no mipmaps
        {"lineWidth", "gl.lineWidth(3);", "gl.getParameter(gl.LINE_WIDTH)", 0}, // it draws triangles
        // Every 2D program reads only the arrays it enables, never a generic value.
        {"vertexAttrib1f vertexAttrib2f vertexAttrib3f vertexAttrib4f vertexAttrib1fv vertexAttrib2fv vertexAttrib3fv "
         "vertexAttrib4fv",
         "gl.vertexAttrib1f(1, 0.5); gl.vertexAttrib2f(2, 0.25, 0.5); gl.vertexAttrib3f(0, 1, 2, 3);"
         "gl.vertexAttrib4f(3, 0, 0, 0, 0); gl.vertexAttrib1fv(4, [7]); gl.vertexAttrib2fv(5, [7, 8]);"
         "gl.vertexAttrib3fv(6, [7, 8, 9]); gl.vertexAttrib4fv(7, [0, 0, 0, 0]);",
         "[0, 1, 2, 3, 4, 5, 6, 7].map(function(i) { return show(gl.getVertexAttrib(i, gl.CURRENT_VERTEX_ATTRIB)); })",
         0},
        // What sets no state the 2D drawing shares.
        {"uniform1f uniform1fv uniform1i uniform1iv uniform2f uniform2fv uniform2i uniform2iv uniform3f uniform3fv "
         "uniform3i uniform3iv uniform4f uniform4fv uniform4i uniform4iv uniformMatrix2fv uniformMatrix3fv "
         "uniformMatrix4fv",
         nullptr, "uniforms of WebGL's program in use: the 2D drawing selects its own programs", 0},
        {"bufferData bufferSubData", nullptr, "fills the buffer WebGL bound: the 2D drawing binds its own or none", 0},
        {"texImage2D texSubImage2D compressedTexImage2D compressedTexSubImage2D copyTexImage2D copyTexSubImage2D "
         "generateMipmap texParameterf texParameteri",
         nullptr, "writes the texture WebGL bound: the 2D drawing's are bound only while it draws", 0},
        {"framebufferRenderbuffer framebufferTexture2D", nullptr, "attaches to a framebuffer WebGL made", 0},
        {"clear drawArrays drawElements readPixels", nullptr, "draws into or reads WebGL's own framebuffer", 0},
        {"attachShader bindAttribLocation compileShader detachShader linkProgram shaderSource validateProgram", nullptr,
         "program and shader objects, no context state", 0},
        {"createBuffer createFramebuffer createProgram createRenderbuffer createShader createTexture", nullptr,
         "makes an object and binds nothing", 0},
        {"deleteBuffer deleteFramebuffer deleteProgram deleteRenderbuffer deleteShader deleteTexture", nullptr,
         "deletes WebGL's own object, unbound from WebGL's bindings only", 0},
        {"finish flush", nullptr, "waits for or submits GL's work", 0},
        {"checkFramebufferStatus getActiveAttrib getActiveUniform getAttachedShaders getAttribLocation "
         "getBufferParameter getContextAttributes getError getExtension getFramebufferAttachmentParameter getParameter "
         "getProgramInfoLog getProgramParameter getRenderbufferParameter getShaderInfoLog getShaderParameter "
         "getShaderPrecisionFormat getShaderSource getSupportedExtensions getTexParameter getUniform "
         "getUniformLocation getVertexAttrib getVertexAttribOffset isBuffer isContextLost isEnabled isFramebuffer "
         "isProgram isRenderbuffer isShader isTexture",
         nullptr, "queries", 0},
    };

    // Every function of the binding is in the table.
    std::set<std::string> classified;
    for (const Row& row : rows) {
        std::istringstream names(row.functions);
        for (std::string name; names >> name;) {
            classified.insert(name);
        }
    }
    // Object.keys gives only an object's own enumerable properties, so the list relies on the
    // binding placing its functions on the context object itself and not on a prototype.
    const std::string functions =
        text("Object.keys(gl).filter(function(k) { return typeof gl[k] === 'function'; }).join(' ')");
    std::istringstream names(functions);
    size_t count = 0;
    for (std::string name; names >> name; ++count) {
        // Names are taken out as they are met. What is left after the loop are names in the table
        // that the binding does not have, which catches a misspelt or removed function.
        EXPECT_EQ(1u, classified.count(name)) << name << " is in no row of the table";
        classified.erase(name);
    }
    EXPECT_LT(100u, count) << functions;
    // The message is built only when the check fails, and then the set has at least one element,
    // so reading its first one is valid.
    EXPECT_TRUE(classified.empty()) << *classified.begin() << " is no function of the binding";

    // The reference is drawn right after a reset, before any row has set WebGL state. Every row's
    // drawing is compared with these pixels.
    startWebGL();
    const std::string drawing = text("newDrawing()");
    // Makes sure that the reference shows paint's red area. If it were blank, the comparisons
    // below could hold without anything being drawn.
    ASSERT_NE(std::string::npos, drawing.find("255,0,0,255")) << drawing;
    page.renderer().renderScene();
    const std::vector<uint8> screen = page.screenPixels();
    for (const Row& row : rows) {
        if (row.script == nullptr) {
            continue;
        }
        const std::string name = std::string(row.functions) + ": " + row.script;
        // Starting anew for each row means that a spoiled drawing can be put down to that row's
        // script alone.
        startWebGL();
        ASSERT_NE(nullptr, page.script().evaluate(row.script)) << name;
        const std::string set = state(row.check);
        // Compares the part before the bar with the expected error and stops the test if they
        // differ, since a script that was refused unexpectedly would leave nothing worth
        // comparing.
        ASSERT_EQ(std::to_string(row.error), set.substr(0, set.find('|'))) << name;
        // The first reading cleared the error, so later ones have to show 0 in front of the same
        // value: "1280|v" from a row expecting INVALID_ENUM becomes "0|v".
        const std::string kept = "0" + set.substr(set.find('|'));
        // The text holds 2048 numbers, 16 × 16 pixels of 4 values for two canvases. Compared
        // inside EXPECT_TRUE, a difference prints the row's name and not both texts.
        EXPECT_TRUE(drawing == text("newDrawing()")) << name << " reaches a new canvas";
        EXPECT_EQ(kept, state(row.check)) << name << " after a new canvas";
        // Reading the state just above gave GL back to WebGL, so drawing the page is a second
        // hand-back from the same WebGL state, this time to the screen.
        page.renderer().renderScene();
        EXPECT_TRUE(screen == page.screenPixels()) << name << " reaches the page";
        EXPECT_EQ(kept, state(row.check)) << name << " after the page";
    }
}

// The screen's clear of depth and stencil, at the start of a frame after WebGL drew, takes GL from WebGL: the screen's
// next 2D drawing then sets its viewport and blend function again, whatever WebGL left in GL.
TEST_F(WebGLStateAcross2DDrawingTest, The2DDrawingAfterTheScreensFrameClearIsSetUpAgain) {
    const SPGraphicsContext screen = page.renderer().getGraphicsContext();
    // The round without WebGL shows that the clear and fill work by themselves. If only the second
    // round fails, the state WebGL left behind is the cause.
    for (const bool webGLDrew : {false, true}) {
        SCOPED_TRACE(webGLDrew ? "after WebGL" : "without WebGL");
        startWebGL();
        // The screen starts out black, so a red pixel at the end can only come from the fill
        // below.
        screen->clear(Color4<float>(0.0f, 0.0f, 0.0f, 1.0f));
        if (webGLDrew) {
            // Either setting alone would spoil the fill: a 1 by 1 viewport keeps it away from the
            // middle of the screen, and the factors ZERO and ZERO turn whatever is drawn to 0.
            ASSERT_NE(nullptr, page.script().evaluate("gl.viewport(0, 0, 1, 1); gl.blendFunc(gl.ZERO, gl.ZERO);"));
        }
        // This call stands between WebGL and the fill, so it is the one that takes GL over. The
        // fill must not then assume that the viewport and blend function are still as the 2D
        // drawing last set them.
        screen->clearDepthAndStencil();
        screen->setFillColor(Color4<unsigned char>(255, 0, 0, 255));
        screen->fillRect(0.0f, 0.0f, static_cast<float32>(screen->getWidth()), static_cast<float32>(screen->getHeight()));
        screen->flush();
        const std::vector<uint8> pixels = page.screenPixels();
        // There are 4 bytes to a pixel, so size / 8 is half the number of pixels and times 4 makes
        // it a byte offset again. For 320 by 480 that is 614400 / 8 = 76800, then 307200, the
        // first pixel of row 240. Dividing first keeps the offset on the start of a pixel.
        const std::size_t middle = (pixels.size() / 8) * 4; // a pixel half-way through the screen
        EXPECT_EQ("255,0,0,255", std::to_string(pixels[middle]) + "," + std::to_string(pixels[middle + 1]) + "," +
                                     std::to_string(pixels[middle + 2]) + "," + std::to_string(pixels[middle + 3]));
    }
}

} // namespace
