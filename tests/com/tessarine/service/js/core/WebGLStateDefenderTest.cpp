#include "com/tessarine/service/js/core/WebGLStateDefender.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/tessarine/core/Color4.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/service/js/core/CanvasContextRecord.h"
#include "com/tessarine/service/js/core/JSWebGLRenderingContext.h"
#include "com/tessarine/service/js/core/WebGLFrameFlags.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "support/GLCallCounter.h"
#include "support/WebGLTestPage.h"

using com::tessarine::core::Color4;
using com::tessarine::core::Rectangle;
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
        text += (index > 0 ? "," : "") + std::to_string(static_cast<long long>(call.args[index]));
    }
    return text + ")";
}

class WebGLStateDefenderTest : public testsupport::WebGLTestPage {
protected:
    void SetUp() override {
        WebGLTestPage::SetUp();
        ASSERT_NE(nullptr, page.script().evaluate(prelude));
    }

    // The 2D renderer draws a rectangle: it takes GL back through the keeper.
    void draw2D() {
        const SPGraphicsContext graphics = page.renderer().getGraphicsContext();
        graphics->setFillColor(Color4<unsigned char>(0, 0, 255, 255));
        graphics->fillRect(0, 0, 8, 8);
        graphics->flush();
        ASSERT_FALSE(GraphicsContext::isExternalRendererActive()) << "the 2D renderer holds GL";
    }

    // The calls logged while the 2D renderer draws (the hand-back) and while WebGL takes GL again (the restore).
    void switchTo2DAndBack(std::vector<std::string>& handBack, std::vector<std::string>& restore) {
        testsupport::logGLCalls(true);
        draw2D();
        for (const LoggedGLCall& call : loggedGLCalls()) {
            handBack.push_back(describe(call));
        }
        testsupport::logGLCalls(true);
        text("gl.isContextLost()");
        for (const LoggedGLCall& call : loggedGLCalls()) {
            restore.push_back(describe(call));
        }
        testsupport::logGLCalls(false);
    }

    static bool has(const std::vector<std::string>& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
};

TEST_F(WebGLStateDefenderTest, HandBackAndRestoreSwitchOnlyWhatWebGLChanged) {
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
        {"gl.enable(gl.STENCIL_TEST);", {}, {"glEnable(2960)"}, {"glDisable(2960)"}},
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
        for (const char* call : test.neither) {
            EXPECT_FALSE(has(handBack, call) || has(restore, call)) << test.script << " " << call;
        }
    }
    testsupport::logGLCalls(true);
    text("gl.viewport(0.9, 10.7, 100.5, 50.2);");
    ASSERT_EQ(1u, loggedGLCalls().size());
    EXPECT_EQ("glViewport(0,10,100,50)", describe(loggedGLCalls()[0]));
}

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
    for (int frame = 0; frame < 3; ++frame) {
        draw2D();
        EXPECT_EQ("255,255,0,255", text("gl.drawArrays(gl.TRIANGLES, 0, 6); centre();"))
            << "unit 0 keeps red, unit 1 green, and array 0 its buffer, frame " << frame;
    }
}

TEST_F(WebGLStateDefenderTest, ASecondContextKeepsTheStateAndOnlyRetargets) {
    text("var p = makeProgram('void main() { gl_FragColor = vec4(1.0); }'); gl.useProgram(p);"
         "gl.enable(gl.DEPTH_TEST); gl.enableVertexAttribArray(4);");
    const uint32 program = webGLStateDefender.getProgram();
    const SPGraphicsContext offscreen = GraphicsContext::createGraphicsContext();
    offscreen->initRenderToTexture(64, 32, GraphicsContext::InitializationOptions());
    const JSObjectRef second = JSWebGLRenderingContext::JSClass()->makeObject(ctx(), offscreen);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(offscreen->getFramebufferName(), webGLStateDefender.getFramebuffer());
    EXPECT_EQ(64.0f, webGLStateDefender.getViewport().size.width);
    EXPECT_EQ(program, webGLStateDefender.getProgram());
    EXPECT_EQ("true,4", text("[gl.isEnabled(gl.DEPTH_TEST), gl.getParameter(gl.VIEWPORT)[2] / 16].join(',')"));
    GLint enabled = 0;
    glGetVertexAttribiv(4, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(1, enabled);
}

TEST_F(WebGLStateDefenderTest, AResizedCanvasMovesTheKeeperToItsNewFramebufferAndKeepsTheViewport) {
    const SPGraphicsContext small = GraphicsContext::createGraphicsContext();
    small->initRenderToTexture(32, 32, GraphicsContext::InitializationOptions());
    const JSObjectRef canvasContext = makeContext(small);
    ASSERT_NE(nullptr, canvasContext);
    text("gl.viewport(1, 2, 30, 20);");
    const SPGraphicsContext large = GraphicsContext::createGraphicsContext();
    large->initRenderToTexture(128, 64, GraphicsContext::InitializationOptions());
    JSWebGLRenderingContext::getRecord(ctx(), canvasContext)->setGraphicsContext(large);
    EXPECT_EQ(large->getFramebufferName(), webGLStateDefender.getFramebuffer());
    EXPECT_EQ(30.0f, webGLStateDefender.getViewport().size.width) << "the viewport stays the script's";
    draw2D();
    text("gl.clearColor(0, 1, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT);");
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLint>(large->getFramebufferName()), bound);
}

TEST_F(WebGLStateDefenderTest, TheOwedClearHappensOnlyWithAClearMask) {
    for (const uint32 mask : {0u, 1280u}) {
        webGLStateDefender.clearMask = mask;
        WebGLFrameFlags::clearOwed = true;
        std::vector<std::string> handBack, restore;
        switchTo2DAndBack(handBack, restore);
        EXPECT_EQ(mask != 0, has(restore, "glClear(1280)")) << mask;
        EXPECT_EQ(mask == 0, WebGLFrameFlags::clearOwed) << mask;
    }
    WebGLFrameFlags::clearOwed = false;
}

TEST_F(WebGLStateDefenderTest, ResetSelectsNoProgramAndAGoneKeeperIsNoLongerTheDelegate) {
    text("gl.useProgram(makeProgram('void main() { gl_FragColor = vec4(1.0); }'));");
    ASSERT_NE(0u, webGLStateDefender.getProgram());
    testsupport::logGLCalls(true);
    webGLStateDefender.reset(0, Rectangle(0, 0, 320, 480));
    EXPECT_EQ(0u, webGLStateDefender.getProgram());
    EXPECT_EQ(1u, testsupport::loggedGLCallsNamed("glUseProgram").size());
    {
        WebGLStateDefender local;
        local.reset(0, Rectangle(0, 0, 320, 480));
        EXPECT_EQ(&local, GraphicsContext::externalRendererDelegate);
    }
    EXPECT_EQ(nullptr, GraphicsContext::externalRendererDelegate);
    webGLStateDefender.reset(0, Rectangle(0, 0, 320, 480));
}

} // namespace
