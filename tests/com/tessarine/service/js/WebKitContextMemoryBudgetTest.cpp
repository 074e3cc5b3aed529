#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/util/MemoryBudget.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "support/GLCallCounter.h"
#include "support/ImageFixtures.h"
#include "support/PageTestHost.h"

using com::tessarine::core::Data;
using com::tessarine::core::util::MemoryBudget;
using com::tessarine::core::util::StringUtils;
using com::tessarine::service::js::WebKitContext;

namespace {

typedef std::vector<uint8> Bytes;

// What a game may hold in these tests beyond what the process held already: 1 MiB, a 512 × 512 canvas.
const uint64 TEST_BUDGET = 1 << 20;

std::string dataURI(const std::string& format, const Bytes& bytes) {
    const auto data = std::make_shared<Data>(const_cast<uint8*>(bytes.data()), static_cast<uint32>(bytes.size()), true);
    return "data:image/" + format + ";base64," + StringUtils::base64Encode(data);
}

// A GIF whose logical screen is width × height pixels, of one 1 × 1 frame: a few bytes that claim a big picture.
Bytes gifClaiming(uint16 width, uint16 height) {
    Bytes file = testsupport::imagefixtures::gif(1, 1, {0}, {{255, 0, 0}}, -1);
    file[6] = static_cast<uint8>(width & 0xFF);
    file[7] = static_cast<uint8>(width >> 8);
    file[8] = static_cast<uint8>(height & 0xFF);
    file[9] = static_cast<uint8>(height >> 8);
    return file;
}

class WebKitContextMemoryBudgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!page.ready()) {
            GTEST_SKIP() << "no OpenGL ES 2.0 renderer";
        }
        budget().setLimit(budget().getUsed() + TEST_BUDGET);
        start = budget().getUsed();
        page.script().evaluate("var gl = document.createElement('canvas').getContext('webgl');");
    }

    void TearDown() override { budget().setLimit(MemoryBudget::DEFAULT_LIMIT); }

    static MemoryBudget& budget() { return WebKitContext::getInstance()->getMemoryBudget(); }

    std::string text(const std::string& script) {
        const JSValueRef value = page.script().evaluate(script);
        return value != nullptr ? page.script().text(value) : "(script failed)";
    }

    // Display frames: the scene is drawn, the timeline ticks (one image load a frame), loads are delivered.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            page.renderer().renderScene();
            page.script().runMainLoop();
        }
    }

    testsupport::PageTestHost page;
    uint64 start = 0;
};

// Each kind of object: one past the budget is refused at once the way its interface fails, nothing of it is held,
// the game goes on and makes a small one, and freeing the small one gives its bytes back.
TEST_F(WebKitContextMemoryBudgetTest, WhatWouldPassTheBudgetIsRefusedAndFreeingGivesRoomBack) {
    const std::string bigImage = dataURI("png", testsupport::imagefixtures::flatPng(1024, 1024, {255, 0, 0, 255}));
    const std::string smallImage = dataURI("png", testsupport::imagefixtures::flatPng(16, 16, {0, 255, 0, 255}));
    const struct Case {
        const char* kind;
        std::string refused; // script whose answer tells how the refusal showed
        std::string refusedAnswer;
        std::string allowed; // script making a small one, answering what it holds
        std::string allowedAnswer;
        std::string freeing;
        int frames; // display frames before the answers are read
    } cases[] = {
        {"canvas", "var big = document.createElement('canvas'); big.width = 1024; big.height = 1024;"
                   "big.screencanvas = 'false'; var sharp = document.createElement('canvas'); sharp.width = 300; sharp.height = 300;"
                   "[big.getContext('2d'), big.getContext('webgl'), sharp.getContext('2d', {supersampling: 2})].join()",
         ",,",
         "var small = document.createElement('canvas'); small.width = 64; small.height = 64;"
         "var g = small.getContext('2d'); g.fillStyle = '#00ff00'; g.fillRect(0, 0, 64, 64);"
         "small.width = 5000; Array.prototype.join.call(g.getImageData(5, 5, 1, 1).data) + ' ' + small.width",
         "0,255,0,255 64", "small.width = 0;", 0},
        {"texture", "var t = gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, t);"
                    "gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1024, 1024, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);"
                    "gl.getError()",
         "1285", "gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 64, 64, 0, gl.RGBA, gl.UNSIGNED_BYTE, null); gl.getError()",
         "0", "gl.deleteTexture(t);", 0},
        {"buffer", "var b = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, b);"
                   "gl.bufferData(gl.ARRAY_BUFFER, 2 * 1024 * 1024, gl.STATIC_DRAW); gl.getError()",
         "1285", "gl.bufferData(gl.ARRAY_BUFFER, 4096, gl.STATIC_DRAW);"
                 "gl.getError() + ' ' + gl.getBufferParameter(gl.ARRAY_BUFFER, gl.BUFFER_SIZE)",
         "0 4096", "gl.deleteBuffer(b);", 0},
        {"renderbuffer", "var r = gl.createRenderbuffer(); gl.bindRenderbuffer(gl.RENDERBUFFER, r);"
                         "gl.renderbufferStorage(gl.RENDERBUFFER, gl.RGBA4, 1024, 1024); gl.getError()",
         "1285", "gl.renderbufferStorage(gl.RENDERBUFFER, gl.RGBA4, 64, 64);"
                 "gl.getError() + ' ' + gl.getRenderbufferParameter(gl.RENDERBUFFER, gl.RENDERBUFFER_WIDTH)",
         "0 64", "gl.deleteRenderbuffer(r);", 0},
        {"image", "var events = []; var big = new Image(); big.onerror = function () { events.push('error'); };"
                  "big.onload = function () { events.push('load'); }; big.src = '" + bigImage + "'; ''",
         "", "var small = new Image(); small.onload = function () { events.push('load ' + small.width); };"
             "small.src = '" + smallImage + "'; ''",
         "", "small.dispose();", 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.kind);
        testsupport::resetGLCallCounts();
        EXPECT_EQ(test.refusedAnswer, text(test.refused));
        EXPECT_EQ(0u, testsupport::glCallCounts().bufferData) << "nothing reached GL";
        EXPECT_EQ(start, budget().getUsed());
        EXPECT_EQ(test.allowedAnswer, text(test.allowed));
        frames(test.frames);
        EXPECT_LT(start, budget().getUsed());
        page.script().evaluate(test.freeing);
        JSGarbageCollect(page.context());
        EXPECT_EQ(start, budget().getUsed());
    }
    EXPECT_EQ("error,load 16", text("events.join()"));
}

TEST_F(WebKitContextMemoryBudgetTest, ACanvasOrImageThatEndsGivesItsBytesBack) {
    page.script().evaluate("var canvas = document.createElement('canvas'); canvas.width = 64; canvas.height = 64;"
                           "canvas.getContext('2d'); var image = new Image(); image.src = '" +
                           dataURI("png", testsupport::imagefixtures::flatPng(16, 16, {0, 0, 255, 255})) + "';");
    frames(1);
    EXPECT_EQ(start + 64 * 64 * 4 + 16 * 16 * 4, budget().getUsed());
    page.nodeOf(page.script().global("canvas"))->end();
    EXPECT_EQ(start + 16 * 16 * 4, budget().getUsed());
    page.nodeOf(page.script().global("image"))->end();
    EXPECT_EQ(start, budget().getUsed());
}

TEST_F(WebKitContextMemoryBudgetTest, AHugeBufferSizeIsOutOfMemoryAtOnceAndTheOldStoreStays) {
    page.script().evaluate("var b = gl.createBuffer(); gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, b);"
                           "gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, 64, gl.STATIC_DRAW);");
    testsupport::resetGLCallCounts();
    for (const char* size : {"1e12", "Math.pow(2, 31) - 1", "Math.pow(2, 53)"}) {
        SCOPED_TRACE(size);
        EXPECT_EQ("1285 64", text(std::string("gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, ") + size +
                                  ", gl.STATIC_DRAW); gl.getError() + ' ' +"
                                  "gl.getBufferParameter(gl.ELEMENT_ARRAY_BUFFER, gl.BUFFER_SIZE)"));
    }
    EXPECT_EQ(0u, testsupport::glCallCounts().bufferData);
    EXPECT_EQ(start + 64, budget().getUsed());
    EXPECT_EQ("1281", text("gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, -1, gl.STATIC_DRAW); gl.getError()"));
    EXPECT_EQ("0 0", text("gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, Infinity, gl.STATIC_DRAW); gl.getError() + ' ' +"
                          "gl.getBufferParameter(gl.ELEMENT_ARRAY_BUFFER, gl.BUFFER_SIZE)"));
    EXPECT_EQ(start, budget().getUsed());
    // The game goes on: its next frame comes and it draws.
    page.renderer().renderScene();
    EXPECT_EQ("0", text("gl.clear(gl.COLOR_BUFFER_BIT); gl.getError()"));
}

TEST_F(WebKitContextMemoryBudgetTest, APictureOfMoreThanAnEighthOfTheDefaultBudgetIsRefusedFromItsHeader) {
    budget().setLimit(budget().getUsed() + MemoryBudget::DEFAULT_LIMIT);
    // 5000 × 5000 pixels would be 100 MB: the GIF's few bytes are all it costs.
    page.script().evaluate("var events = []; var big = new Image(); big.onerror = function () { events.push('error'); };"
                           "big.onload = function () { events.push('load'); }; big.src = '" +
                           dataURI("gif", gifClaiming(5000, 5000)) + "';");
    page.script().evaluate("var fits = new Image(); fits.onload = function () { events.push('load ' + fits.width); };"
                           "fits.src = '" + dataURI("gif", gifClaiming(2000, 2000)) + "';");
    page.script().beginLogCapture();
    frames(2);
    const std::string log = page.script().endLogCapture();
    EXPECT_EQ("error,load 2000", text("events.join()"));
    EXPECT_NE(std::string::npos, log.find("5000x5000")) << log;
}

} // namespace
