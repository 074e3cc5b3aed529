#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/core/util/MemoryBudget.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/core/ImageCache.h"
#include "com/tessarine/service/js/engine/GarbageCollection.h"
#include "platform/Clock.h"
#include "support/GLCallCounter.h"
#include "support/ImageFixtures.h"
#include "support/PageTestHost.h"
#include "support/StackClearing.h"
#include "support/StorageRoots.h"
#include "support/VirtualTime.h"

using com::tessarine::core::Data;
using com::tessarine::core::io::FileSystem;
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
        WebKitContext::getInstance()->setBaseLocation(FileSystem::APP_STORAGE, "");
        budget().setLimit(budget().getUsed() + TEST_BUDGET);
        start = budget().getUsed();
        page.script().evaluate("var gl = document.createElement('canvas').getContext('webgl');");
    }

    void TearDown() override { budget().setLimit(MemoryBudget::defaultLimit()); }

    // A file of the game's package, which images load by name (through the image cache).
    void write(const std::string& name, const Bytes& bytes) {
        std::ofstream(roots.packageFolder + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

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

    // A display frame of a headless run: its virtual clock moves on by a sixtieth of a second first. Its collections
    // run over a cleared stretch of stack, where no word left by an earlier call keeps a dropped object alive.
    __attribute__((noinline)) void headlessFrame() {
        platform::Clock::advance(1000000000 / 60);
        testsupport::clearStackBelowCaller();
        frames(1);
    }

    // Lets go of the page's level and asks for a canvas, at once and then once a headless frame, until one is made:
    // answers how many frames passed first (at most 100). Then lets go of what was made.
    int framesUntilACanvasAfterTheLevelIsLetGoOf();

    // Display frames until script answers true; a file's fetch completes on another thread. False after limit.
    bool framesUntil(const std::string& script, int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            if (text(script) == "true") {
                return true;
            }
            frames(1);
        }
        return false;
    }

    testsupport::StorageRoots roots;
    testsupport::PageTestHost page;
    uint64 start = 0;
};

using testsupport::clearStackBelowCaller;

// Runs script in a frame of its own, so that no value of it stays on the stack a collection scans.
__attribute__((noinline)) void dropAndCollect(testsupport::PageTestHost& page, const std::string& script) {
    page.script().evaluate(script);
    clearStackBelowCaller();
    com::tessarine::service::js::engine::collectGarbageNow(page.context());
}

// Runs script in a frame of its own, leaving its garbage to the engine.
__attribute__((noinline)) void dropWithoutCollecting(testsupport::PageTestHost& page, const std::string& script) {
    page.script().evaluate(script);
    clearStackBelowCaller();
}

// Ends the node of the element a global names, in a frame of its own: a build without optimisation would otherwise
// keep the element's address in the test's frame, where every later collection finds it.
__attribute__((noinline)) void endNodeOf(testsupport::PageTestHost& page, const char* global) {
    page.nodeOf(page.script().global(global))->end();
}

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

// The bytes are the picture's, held by whatever holds it: an image's by its node, a canvas's target by its node and
// by the context drawing into it.
TEST_F(WebKitContextMemoryBudgetTest, ACanvasOrImageGivesItsBytesBackWhenItsLastHolderLetsGo) {
    page.script().evaluate("var canvas = document.createElement('canvas'); canvas.width = 64; canvas.height = 64;"
                           "canvas.getContext('2d'); var image = new Image(); image.src = '" +
                           dataURI("png", testsupport::imagefixtures::flatPng(16, 16, {0, 0, 255, 255})) + "';");
    frames(1);
    EXPECT_EQ(start + 64 * 64 * 4 + 16 * 16 * 4, budget().getUsed());
    endNodeOf(page, "image");
    EXPECT_EQ(start + 64 * 64 * 4, budget().getUsed());
    endNodeOf(page, "canvas");
    EXPECT_EQ(start + 64 * 64 * 4, budget().getUsed()) << "its context still draws into the target";
    dropAndCollect(page, "canvas = null;");
    EXPECT_EQ(start, budget().getUsed());
}

// A picture shared through the image cache is charged once, for as long as any image shows it: an image that moves
// on to new pictures while others keep its old ones is refused once the pictures held fill the budget.
TEST_F(WebKitContextMemoryBudgetTest, ASharedPictureIsChargedOnceUntilItsLastHolderLetsGo) {
    const uint64 picture = 256 * 256 * 4;
    budget().setLimit(start + 8 * picture);
    // Pictures become textures, which the cache shares, outside WebGL mode.
    page.renderer().setWebGLMode(false);
    for (int i = 0; i <= 8; ++i) {
        write("p" + std::to_string(i) + ".png", testsupport::imagefixtures::flatPng(256, 256, {0, 0, 255, 255}));
    }
    page.script().evaluate("var holder = new Image(), events = [], keepers = [];"
                           "holder.onload = function () { events.push('load'); };"
                           "holder.onerror = function () { events.push('error'); };");
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const std::string src = "'p" + std::to_string(i) + ".png'";
        page.script().evaluate("holder.src = " + src + ";");
        ASSERT_TRUE(framesUntil("events.length == " + std::to_string(i + 1)));
        // Two more images show the picture from the cache: no more bytes.
        page.script().evaluate("for (var k = 0; k < 2; ++k) { var kept = new Image(); kept.src = " + src +
                               "; keepers.push(kept); }");
        ASSERT_TRUE(framesUntil("keepers.every(function (k) { return k.complete; })"));
        EXPECT_EQ(start + picture * (i + 1), budget().getUsed());
    }
    // The holder moved on from seven pictures, which its keepers still show: the ninth has no room.
    page.script().evaluate("holder.src = 'p8.png';");
    page.script().beginLogCapture();
    const bool refused = framesUntil("events.length == 9");
    const std::string log = page.script().endLogCapture();
    ASSERT_TRUE(refused) << log;
    EXPECT_EQ("load,load,load,load,load,load,load,load,error", text("events.join()"));
    // The image's lines start on a line of their own.
    EXPECT_NE(std::string::npos, log.find("Failed to load Image: p8.png (The game's memory budget of " +
                                          std::to_string(start + 8 * picture) +
                                          " bytes is used up: an image of 256x256 pixels needs 262144 bytes, and 0 "
                                          "are left)"))
        << log;
    // The first picture goes when the last of its holders moves on: the two images that kept it.
    page.script().evaluate("keepers[0].src = 'p1.png';");
    frames(1);
    EXPECT_EQ(start + 8 * picture, budget().getUsed()) << "one image still shows it";
    page.script().evaluate("keepers[1].src = 'p1.png';");
    frames(1);
    EXPECT_EQ(start + 7 * picture, budget().getUsed());
    page.script().evaluate("holder.src = 'p8.png';");
    ASSERT_TRUE(framesUntil("events.length == 10"));
    EXPECT_EQ("load,load,load,load,load,load,load,load,error,load", text("events.join()"));
    EXPECT_EQ(start + 8 * picture, budget().getUsed());
}

// A picture of 513 × 513 pixels is a texture of 1024 × 1024, whether an image or a canvas made it: 4 MiB each, so
// four fit in 16 MiB and the fifth is refused.
TEST_F(WebKitContextMemoryBudgetTest, AnImageAndACanvasAreChargedTheirPaddedTexture) {
    const uint64 texture = 1024 * 1024 * 4;
    budget().setLimit(start + 4 * texture);
    page.renderer().setWebGLMode(false);
    page.script().evaluate("var picture = '" +
                           dataURI("png", testsupport::imagefixtures::flatPng(513, 513, {0, 255, 0, 255})) +
                           "'; var made = [], answers = [];");
    const struct Case {
        const char* kind;
        const char* make; // makes one, noting what it answered
        int frames;
    } cases[] = {
        {"image", "var m = new Image(); m.onload = function () { answers.push('load'); };"
                  "m.onerror = function () { answers.push('error'); }; m.src = picture; made.push(m);",
         1},
        {"canvas", "var m = document.createElement('canvas'); m.width = 513; m.height = 513;"
                   "answers.push(m.getContext('2d') ? 'load' : 'error'); made.push(m);",
         0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.kind);
        page.script().evaluate("made = []; answers = [];");
        for (int i = 0; i < 5; ++i) {
            page.script().evaluate(test.make);
            frames(test.frames);
        }
        EXPECT_EQ("load,load,load,load,error", text("answers.join()"));
        EXPECT_EQ(start + 4 * texture, budget().getUsed());
        dropAndCollect(page, "made = []; m = null;");
        EXPECT_EQ(start, budget().getUsed());
    }
}

// The levels generateMipmap makes are charged before GL makes them, and given back with the texture.
TEST_F(WebKitContextMemoryBudgetTest, GeneratedMipmapsAreCharged) {
    const uint64 level0 = 64 * 64 * 4;
    const uint64 smaller = (32 * 32 + 16 * 16 + 8 * 8 + 4 * 4 + 2 * 2 + 1) * 4;
    EXPECT_EQ("0", text("var t = gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, t);"
                        "gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 64, 64, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);"
                        "gl.generateMipmap(gl.TEXTURE_2D); gl.getError()"));
    EXPECT_EQ(start + level0 + smaller, budget().getUsed());
    EXPECT_EQ("0", text("gl.generateMipmap(gl.TEXTURE_2D); gl.getError()")) << "made again in place";
    EXPECT_EQ(start + level0 + smaller, budget().getUsed());
    page.script().evaluate("gl.deleteTexture(t);");
    EXPECT_EQ(start, budget().getUsed());

    // A level 0 that fills the budget leaves no room for the others: refused, nothing made.
    budget().setLimit(start + level0 + smaller - 1);
    testsupport::logGLCalls(true);
    EXPECT_EQ("0 1285 0", text("var u = gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, u);"
                               "gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 64, 64, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);"
                               "var first = gl.getError(); gl.generateMipmap(gl.TEXTURE_2D);"
                               "[first, gl.getError(), gl.getError()].join(' ')"));
    EXPECT_TRUE(testsupport::loggedGLCallsNamed("glGenerateMipmap").empty());
    testsupport::logGLCalls(false);
    EXPECT_EQ(start + level0, budget().getUsed());
}

// GL's default texture is no game's: what were allocated on it could never be given back. With no texture bound, never
// or no more, uploads fail and copies and mipmaps are refused before GL makes them; with one bound, each is charged.
TEST_F(WebKitContextMemoryBudgetTest, NothingIsAllocatedOnGLsDefaultTexture) {
    const uint64 level0 = 64 * 64 * 4;
    const uint64 smaller = (32 * 32 + 16 * 16 + 8 * 8 + 4 * 4 + 2 * 2 + 1) * 4;
    page.script().evaluate(
        "function allocate() { var errors = [];"
        "  try { gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 64, 64, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);"
        "    errors.push(gl.getError()); } catch (e) { errors.push('threw'); }"
        "  gl.copyTexImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 0, 0, 64, 64, 0); errors.push(gl.getError());"
        "  gl.generateMipmap(gl.TEXTURE_2D); errors.push(gl.getError()); return errors.join(' '); }");
    const struct Case {
        const char* name;
        const char* binds;
        const char* errors;
        uint64 bytes;
    } cases[] = {
        {"a texture bound", "var t = gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, t);", "0 0 0", level0 + smaller},
        {"none bound", "gl.bindTexture(gl.TEXTURE_2D, null);", "threw 1282 1282", 0},
        {"the bound texture deleted",
         "var d = gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, d); gl.deleteTexture(d);", "threw 1282 1282", 0},
        {"a deleted texture bound",
         "var d = gl.createTexture(); gl.deleteTexture(d); gl.bindTexture(gl.TEXTURE_2D, d);", "threw 1282 1282", 0},
        {"a cube map bound as 2D",
         "var c = gl.createTexture(); gl.bindTexture(gl.TEXTURE_CUBE_MAP, c); gl.bindTexture(gl.TEXTURE_2D, c);",
         "threw 1282 1282", 0},
    };
    for (const Case& test : cases) {
        page.script().evaluate(std::string("gl.bindTexture(gl.TEXTURE_2D, null);") + test.binds +
                               "for (var i = 0; i < 4 && gl.getError(); ++i) {}");
        const uint64 before = budget().getUsed();
        testsupport::logGLCalls(true);
        EXPECT_EQ(test.errors, text("allocate()")) << test.name;
        EXPECT_EQ(before + test.bytes, budget().getUsed()) << test.name;
        const size_t made = test.bytes != 0 ? 1 : 0;
        EXPECT_EQ(made, testsupport::loggedGLCallsNamed("glCopyTexImage2D").size()) << test.name;
        EXPECT_EQ(made, testsupport::loggedGLCallsNamed("glGenerateMipmap").size()) << test.name;
        testsupport::logGLCalls(false);
    }
    page.script().evaluate("gl.deleteTexture(t);");
    EXPECT_EQ(start, budget().getUsed());
}

// Canvases and images a game makes and drops fill the budget with garbage: before a refusal the engine collects it,
// and every one is granted, with at most one collection a frame.
TEST_F(WebKitContextMemoryBudgetTest, GarbageIsCollectedBeforeARefusal) {
    page.renderer().setWebGLMode(false);
    // At most an eighth of the budget's pixels, a texture of 256 x 256: a quarter of the budget.
    page.script().evaluate("var picture = '" +
                           dataURI("png", testsupport::imagefixtures::flatPng(181, 181, {0, 0, 255, 255})) +
                           "'; var granted = 0;");
    const struct Case {
        const char* kind;
        const char* frame; // what the game does in one frame; each grant counts
    } cases[] = {
        // The budget's whole MiB each.
        {"a 512 x 512 canvas a frame", "var c = document.createElement('canvas'); c.width = 512; c.height = 512;"
                                       "if (c.getContext('2d')) ++granted;"},
        {"three 256 x 256 canvases a frame",
         "for (var i = 0; i < 3; ++i) { var c = document.createElement('canvas'); c.width = 256; c.height = 256;"
         "  if (c.getContext('2d')) ++granted; }"},
        {"a 181 x 181 image a frame",
         "var m = new Image(); m.onload = function () { ++granted; }; m.src = picture;"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.kind);
        const uint64 collections = WebKitContext::getInstance()->getForcedCollectionCount();
        page.script().evaluate("granted = 0;");
        const int count = 16;
        for (int i = 0; i < count; ++i) {
            page.script().evaluate(test.frame);
            frames(1);
        }
        const int perFrame = std::string(test.kind).compare(0, 5, "three") == 0 ? 3 : 1;
        EXPECT_EQ(std::to_string(count * perFrame), text("granted"));
        const uint64 forced = WebKitContext::getInstance()->getForcedCollectionCount() - collections;
        EXPECT_LE(1u, forced);
        EXPECT_GE(static_cast<uint64>(count), forced);
        dropAndCollect(page, "c = null; m = null;");
        EXPECT_EQ(start, budget().getUsed());
    }
}

// GL keeps a texture's or renderbuffer's storage for as long as a framebuffer has it attached, deleted or not, its
// name long given back: so does its charge, until that framebuffer lets go of it.
TEST_F(WebKitContextMemoryBudgetTest, AnAttachedTextureOrRenderbufferKeepsItsChargeUntilNoFramebufferHoldsIt) {
    const uint64 storage = 64 * 64 * 4;
    page.script().evaluate(
        "function target(kind, side) {"
        "  var fb = gl.createFramebuffer(); gl.bindFramebuffer(gl.FRAMEBUFFER, fb); var o;"
        "  if (kind == 'texture') { o = gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, o);"
        "    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, side || 64, side || 64, 0, gl.RGBA,"
        "      gl.UNSIGNED_BYTE, null);"
        "    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, o, 0);"
        "    gl.bindTexture(gl.TEXTURE_2D, null); }"
        "  else { o = gl.createRenderbuffer(); gl.bindRenderbuffer(gl.RENDERBUFFER, o);"
        "    gl.renderbufferStorage(gl.RENDERBUFFER, gl.RGBA4, 64, 64);"
        "    gl.framebufferRenderbuffer(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.RENDERBUFFER, o);"
        "    gl.bindRenderbuffer(gl.RENDERBUFFER, null); }"
        "  return {fb: fb, o: o, kind: kind};"
        "}"
        "function detach(t) { gl.bindFramebuffer(gl.FRAMEBUFFER, t.fb); if (t.kind == 'texture')"
        "  gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, null, 0);"
        "  else gl.framebufferRenderbuffer(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.RENDERBUFFER, null);"
        "  gl.bindFramebuffer(gl.FRAMEBUFFER, null); }"
        "var t;");
    const struct Case {
        const char* kind;
        const char* losesObject;      // the script loses the attached object while its framebuffer is not bound
        const char* losesFramebuffer; // then the framebuffer lets go of it
    } cases[] = {
        {"texture", "gl.deleteTexture(t.o); t.o = null;", "gl.deleteFramebuffer(t.fb);"},
        {"texture", "t.o = null;", "t = null;"},
        {"texture", "t.o = null;", "detach(t);"},
        {"renderbuffer", "gl.deleteRenderbuffer(t.o); t.o = null;", "detach(t);"},
        {"renderbuffer", "t.o = null;", "gl.deleteFramebuffer(t.fb);"},
        {"renderbuffer", "gl.deleteRenderbuffer(t.o);", "t = null;"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.kind) + ": " + test.losesObject + " " + test.losesFramebuffer);
        page.script().evaluate(std::string("t = target('") + test.kind +
                               "'); gl.bindFramebuffer(gl.FRAMEBUFFER, null);");
        EXPECT_EQ("0", text("gl.getError()"));
        dropAndCollect(page, test.losesObject);
        EXPECT_EQ(start + storage, budget().getUsed()) << "the framebuffer still holds it";
        dropAndCollect(page, test.losesFramebuffer);
        EXPECT_EQ(start, budget().getUsed());
    }
    // Deleted while its framebuffer is bound, GL detaches it: its storage goes at once.
    page.script().evaluate("t = target('texture'); gl.deleteTexture(t.o);");
    EXPECT_EQ(start, budget().getUsed());
    // Render targets of a quarter of the budget whose textures are forgotten: four are made, the rest refused.
    EXPECT_EQ("0,0,0,0,1285,1285,1285,1285,1285,1285",
              text("var kept = [], errors = [];"
                   "for (var i = 0; i < 10; ++i) { var k = target('texture', 256); errors.push(gl.getError());"
                   "  gl.bindFramebuffer(gl.FRAMEBUFFER, null); gl.deleteTexture(k.o); kept.push(k.fb); }"
                   "errors.join()"));
    EXPECT_EQ(start + TEST_BUDGET, budget().getUsed());
    // A framebuffer takes no attachment it could not be seen to hold: the canvas's own, or an object of another kind;
    // and one is bound for drawing and reading alike (0x8CA8 is OpenGL ES 3's READ_FRAMEBUFFER).
    EXPECT_EQ("1280", text("gl.bindFramebuffer(0x8CA8, gl.createFramebuffer()); gl.getError()"));
    EXPECT_EQ("1282 1282", text("gl.bindFramebuffer(gl.FRAMEBUFFER, null); var r = gl.createTexture();"
                                "gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, r, 0);"
                                "var first = gl.getError(); gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer());"
                                "gl.framebufferRenderbuffer(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.RENDERBUFFER, r);"
                                "first + ' ' + gl.getError()"));
    // Nothing is allocated for a name bound through an object of another kind: no wrapper would hold its charge. That
    // is the wrong object, not memory exhausted.
    EXPECT_EQ("1282", text("var b = gl.createBuffer(); gl.bindTexture(gl.TEXTURE_2D, b);"
                           "gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 8, 8, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);"
                           "gl.deleteTexture(b); gl.getError()"));
    dropAndCollect(page, "kept = null; k = null; gl.bindFramebuffer(gl.FRAMEBUFFER, null);");
    EXPECT_EQ(start, budget().getUsed());
}

// A delete gives an object's storage back at once, bound or not, without waiting for a collection: a game that makes
// and deletes a texture and a buffer each frame holds one frame's at most, however long it runs.
TEST_F(WebKitContextMemoryBudgetTest, ADeletedTextureBufferOrRenderbufferGivesItsBytesBackAtOnce) {
    page.script().evaluate(
        "function make(kind) { var o;"
        "  if (kind == 'texture') { o = gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, o);"
        "    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 256, 256, 0, gl.RGBA, gl.UNSIGNED_BYTE, null); }"
        "  else if (kind == 'buffer') { o = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, o);"
        "    gl.bufferData(gl.ARRAY_BUFFER, 65536, gl.STATIC_DRAW); }"
        "  else { o = gl.createRenderbuffer(); gl.bindRenderbuffer(gl.RENDERBUFFER, o);"
        "    gl.renderbufferStorage(gl.RENDERBUFFER, gl.RGBA4, 128, 128); }"
        "  return o; }"
        "function remove(kind, o) { if (kind == 'texture') gl.deleteTexture(o);"
        "  else if (kind == 'buffer') gl.deleteBuffer(o); else gl.deleteRenderbuffer(o); }"
        "function unbind(kind) { if (kind == 'texture') gl.bindTexture(gl.TEXTURE_2D, null);"
        "  else if (kind == 'buffer') gl.bindBuffer(gl.ARRAY_BUFFER, null);"
        "  else gl.bindRenderbuffer(gl.RENDERBUFFER, null); }");
    const struct Case {
        const char* kind;
        uint64 bytes;
    } cases[] = {{"texture", 256 * 256 * 4}, {"buffer", 65536}, {"renderbuffer", 128 * 128 * 4}};
    const uint64 collections = WebKitContext::getInstance()->getForcedCollectionCount();
    for (const Case& test : cases) {
        for (const bool bound : {true, false}) {
            SCOPED_TRACE(std::string(test.kind) + (bound ? ", still bound" : ", unbound"));
            page.script().evaluate(std::string("var o = make('") + test.kind + "');" +
                                   (bound ? "" : std::string("unbind('") + test.kind + "');"));
            EXPECT_EQ(start + test.bytes, budget().getUsed());
            page.script().evaluate(std::string("remove('") + test.kind + "', o);");
            EXPECT_EQ(start, budget().getUsed());
        }
    }
    // Each frame's texture and buffer, a third of the budget, deleted at the end of the frame: never a refusal, and
    // nothing to collect.
    for (int frame = 0; frame < 40; ++frame) {
        EXPECT_EQ("0", text("var t = make('texture'), b = make('buffer'); remove('texture', t);"
                            "remove('buffer', b); gl.getError()"))
            << frame;
        EXPECT_EQ(start, budget().getUsed()) << frame;
        frames(1);
    }
    EXPECT_EQ(collections, WebKitContext::getInstance()->getForcedCollectionCount());
}

// A draw runs every vertex through the vertex shader, whose outputs the GL keeps: one that the budget has no room
// for is refused before it reaches GL, with or without arrays to read, and the game draws on.
TEST_F(WebKitContextMemoryBudgetTest, ADrawOfMoreVerticesThanTheBudgetHoldsIsOutOfMemoryAtOnce) {
    page.script().evaluate(
        "function shader(type, source) { var s = gl.createShader(type); gl.shaderSource(s, source);"
        "  gl.compileShader(s); return s; }"
        "var p = gl.createProgram();"
        "gl.attachShader(p, shader(gl.VERTEX_SHADER, 'void main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0);"
        "  gl_PointSize = 1.0; }'));"
        "gl.attachShader(p, shader(gl.FRAGMENT_SHADER, 'void main() { gl_FragColor = vec4(1.0); }'));"
        "gl.linkProgram(p); gl.useProgram(p);"
        // Indices for a draw of 65536 vertices, which fit the budget while the draw does not.
        "var e = gl.createBuffer(); gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, e);"
        "gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, new Uint16Array(65536), gl.STATIC_DRAW);");
    testsupport::logGLCalls(true);
    for (const char* draw : {"gl.drawArrays(gl.POINTS, 0, 1e9)", "gl.drawArrays(gl.TRIANGLES, 0, Math.pow(2, 31) - 1)",
                             "gl.drawElements(gl.POINTS, 65536, gl.UNSIGNED_SHORT, 0)"}) {
        SCOPED_TRACE(draw);
        EXPECT_EQ("1285 0", text(std::string(draw) + "; gl.getError() + ' ' + gl.getError()"));
    }
    EXPECT_TRUE(testsupport::loggedGLCallsNamed("glDrawArrays").empty());
    EXPECT_TRUE(testsupport::loggedGLCallsNamed("glDrawElements").empty());
    testsupport::logGLCalls(false);
    EXPECT_EQ(start + 65536 * 2, budget().getUsed()) << "a draw holds nothing once it is done";
    page.renderer().renderScene();
    EXPECT_EQ("0", text("gl.drawArrays(gl.POINTS, 0, 100); gl.drawElements(gl.POINTS, 100, gl.UNSIGNED_SHORT, 0);"
                        "gl.getError()"));
}

// A draw is charged what the GL takes to run it, not what every varying of every vertex at once would take: a million
// points, a mesh of half a million triangles and a draw beside a budget mostly held by textures all draw, while a
// count no array bounds, past what any budget holds, is refused at once, without collecting first.
TEST_F(WebKitContextMemoryBudgetTest, ADrawIsChargedWhatTheGLTakesAndOnlyAnUnboundedCountIsRefusedAtOnce) {
    budget().setLimit(MemoryBudget::defaultLimit());
    page.script().evaluate(
        "function shader(type, source) { var s = gl.createShader(type); gl.shaderSource(s, source);"
        "  gl.compileShader(s); return s; }"
        "var p = gl.createProgram();"
        "gl.attachShader(p, shader(gl.VERTEX_SHADER, 'attribute vec2 pos;"
        "  void main() { gl_Position = vec4(pos, 0.0, 1.0); gl_PointSize = 1.0; }'));"
        "gl.attachShader(p, shader(gl.FRAGMENT_SHADER, 'void main() { gl_FragColor = vec4(1.0); }'));"
        "gl.bindAttribLocation(p, 0, 'pos'); gl.linkProgram(p); gl.useProgram(p);"
        "function points(count) { var b = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, b);"
        "  gl.bufferData(gl.ARRAY_BUFFER, new Float32Array(2 * count), gl.STATIC_DRAW);"
        "  gl.enableVertexAttribArray(0); gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0); return b; }"
        "var indices = new Uint16Array(1500000); for (var i = 0; i < indices.length; ++i) indices[i] = i % 65536;"
        "var mesh = gl.createBuffer(); gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, mesh);"
        "gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, indices, gl.STATIC_DRAW); indices = null;"
        "var held = points(1000000);");
    const uint64 held = budget().getUsed();
    const uint64 collections = WebKitContext::getInstance()->getForcedCollectionCount();
    testsupport::logGLCalls(true);
    const struct Case {
        const char* draw;
        const char* error;
    } cases[] = {
        {"gl.drawArrays(gl.POINTS, 0, 1000000)", "0"},
        {"gl.drawElements(gl.TRIANGLES, 1500000, gl.UNSIGNED_SHORT, 0)", "0"},
        {"gl.disableVertexAttribArray(0); gl.drawArrays(gl.POINTS, 0, 1e9)", "1285"},
        {"gl.drawArrays(gl.TRIANGLES, 0, Math.pow(2, 31) - 1)", "1285"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.draw);
        EXPECT_EQ(std::string(test.error) + " 0", text(std::string(test.draw) + "; gl.getError() + ' ' + gl.getError()"));
    }
    EXPECT_EQ(1u, testsupport::loggedGLCallsNamed("glDrawArrays").size());
    EXPECT_EQ(1u, testsupport::loggedGLCallsNamed("glDrawElements").size());
    EXPECT_EQ(collections, WebKitContext::getInstance()->getForcedCollectionCount()) << "no collection could help";
    EXPECT_EQ(held, budget().getUsed()) << "a draw holds nothing once it is done";

    // A budget of 64 MiB three quarters held by textures: a draw of 30,000 vertices fits its room, a million do not.
    budget().setLimit(budget().getUsed() + 64 * 1024 * 1024);
    EXPECT_EQ("0,0,0", text("var textures = [], errors = []; for (var i = 0; i < 3; ++i) {"
                            "  textures.push(gl.createTexture()); gl.bindTexture(gl.TEXTURE_2D, textures[i]);"
                            "  gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 2048, 2048, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);"
                            "  errors.push(gl.getError()); } errors.join()"));
    EXPECT_EQ("0 1285", text("gl.enableVertexAttribArray(0); gl.drawArrays(gl.POINTS, 0, 30000); var e = gl.getError();"
                             "gl.drawArrays(gl.POINTS, 0, 1000000); e + ' ' + gl.getError()"));
    testsupport::logGLCalls(false);
}

// A game's function that makes canvases of 256 x 256, a quarter of the test's budget, answering those it is given.
const std::string CANVASES = "function canvases(count) { var made = [];"
                             "  for (var i = 0; i < count; ++i) { var c = document.createElement('canvas');"
                             "    c.width = 256; c.height = 256; if (c.getContext('2d')) made.push(c); }"
                             "  return made; }";

// A level holds the whole budget and asks for more every frame, rightly refused; once it lets go of everything, the
// next level's canvases are made at once, however long the last one was refused.
TEST_F(WebKitContextMemoryBudgetTest, ALevelDroppedAfterRefusalsLetsItsSuccessorMakeItsCanvasesAtOnce) {
    page.renderer().setWebGLMode(false);
    page.script().evaluate(CANVASES + "var level = canvases(4);");
    EXPECT_EQ(start + TEST_BUDGET, budget().getUsed());
    for (int frame = 0; frame < 40; ++frame) {
        ASSERT_EQ("0", text("canvases(1).length"));
        frames(1);
    }
    dropWithoutCollecting(page, "level = null;");
    frames(1);
    EXPECT_EQ("4", text("level = canvases(4); level.length"));
    dropAndCollect(page, "level = null;");
    EXPECT_EQ(start, budget().getUsed());
}

// A game's script that keeps a million objects alive, whose full collection takes many of the game's frames, and that
// makes canvases as CANVASES does.
const std::string LARGE_HEAP_GAME =
    "var live = []; for (var i = 0; i < 1000000; ++i) { live.push({index: i}); }" + CANVASES;

// Runs script on a stretch of stack with no stale word of earlier calls, which a collection it makes could take for
// a reference to what the script dropped.
__attribute__((noinline)) std::string textOnClearedStack(testsupport::PageTestHost& page, const std::string& script) {
    clearStackBelowCaller();
    const JSValueRef value = page.script().evaluate(script);
    return value != nullptr ? page.script().text(value) : "(script failed)";
}

int WebKitContextMemoryBudgetTest::framesUntilACanvasAfterTheLevelIsLetGoOf() {
    int later = 0;
    const std::string askOnce = "next = next.concat(canvases(1)); next.length";
    for (std::string made = textOnClearedStack(page, "level = null;" + askOnce); made == "0" && later < 100;
         made = textOnClearedStack(page, askOnce)) {
        headlessFrame();
        ++later;
    }
    headlessFrame();
    dropAndCollect(page, "next = null;");
    return later;
}

// A game with a large heap holds its whole budget in what it keeps and is refused something every frame: a collection
// before each refusal would give nothing back and hold each frame for as long as marking the heap takes. Only a few
// are made, so that the game runs at about the speed of the same game not refused.
TEST_F(WebKitContextMemoryBudgetTest, AGameWithALargeHeapRefusedEveryFrameIsCollectedInAFewFramesOnly) {
    page.renderer().setWebGLMode(false);
    page.script().evaluate(
        LARGE_HEAP_GAME + "var level = canvases(4); var refused = 0;"
                          "function shader(type, source) { var s = gl.createShader(type); gl.shaderSource(s, source);"
                          "  gl.compileShader(s); return s; }"
                          "var p = gl.createProgram();"
                          "gl.attachShader(p, shader(gl.VERTEX_SHADER, 'void main() {"
                          "  gl_Position = vec4(0.0, 0.0, 0.0, 1.0); gl_PointSize = 1.0; }'));"
                          "gl.attachShader(p, shader(gl.FRAGMENT_SHADER, 'void main() { gl_FragColor = vec4(1.0); }'));"
                          "gl.linkProgram(p);");
    ASSERT_EQ(start + TEST_BUDGET, budget().getUsed());
    const int count = 60;
    const struct Case {
        const char* kind;
        const char* frame; // what the game does in a frame; each refusal counts
        int refusals;
        uint64 mostCollections;
    } cases[] = {
        {"drawing on its canvases, nothing refused", "level[0].getContext('2d').fillRect(0, 0, 8, 8);", 0, 0},
        {"one canvas more asked each frame",
         "var more = canvases(1); if (more.length === 0) { ++refused; } level = level.concat(more);", count,
         count / 10},
        {"a draw the budget has no room for each frame",
         "gl.useProgram(p); gl.drawArrays(gl.POINTS, 0, 65536); if (gl.getError() === gl.OUT_OF_MEMORY) ++refused;",
         count, count / 10},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.kind);
        page.script().evaluate("refused = 0;");
        const uint64 collections = WebKitContext::getInstance()->getForcedCollectionCount();
        for (int i = 0; i < count; ++i) {
            page.script().evaluate(test.frame);
            frames(1);
        }
        EXPECT_EQ(std::to_string(test.refusals), text("refused"));
        EXPECT_GE(test.mostCollections, WebKitContext::getInstance()->getForcedCollectionCount() - collections);
        EXPECT_EQ(start + TEST_BUDGET, budget().getUsed());
    }
}

// A game with a large heap, refused every frame, is refused again in the frame in which it lets go of its level and
// asks for the next one's canvases: whether the first refusal of that frame collected or not, all four are made,
// however the level is let go of.
TEST_F(WebKitContextMemoryBudgetTest, ALevelDroppedInTheFrameOfARefusalLetsItsSuccessorMakeItsCanvasesInThatFrame) {
    page.renderer().setWebGLMode(false);
    page.script().evaluate(LARGE_HEAP_GAME);
    const struct Case {
        const char* how;
        const char* next; // lets go of the level and asks for the next one's canvases
    } cases[] = {
        {"the level's variable cleared", "level = null; level = canvases(4);"},
        {"the level's array emptied", "level.length = 0; level.push.apply(level, canvases(4));"},
        {"the level's array replaced", "level = []; level.push.apply(level, canvases(4));"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.how);
        page.script().evaluate("var level = canvases(4);");
        ASSERT_EQ(start + TEST_BUDGET, budget().getUsed());
        for (int frame = 0; frame < 5; ++frame) {
            ASSERT_EQ("0", text("canvases(1).length"));
            frames(1);
        }
        EXPECT_EQ("0 4", textOnClearedStack(page, std::string("var first = canvases(1).length;") + test.next +
                                                      "first + ' ' + level.length"));
        frames(1);
        dropAndCollect(page, "level = null;");
        EXPECT_EQ(start, budget().getUsed());
    }
}

// Headless, the game's clock stands still within a frame and moves a sixtieth of a second from one to the next, so
// what a game is granted follows its frames, not how long its collections take. A game with a large heap, refused a
// canvas more for ten frames, lets go of its level at the start of frame 11 and asks for a canvas once a frame: it
// gets it in frame 11, in each run.
TEST_F(WebKitContextMemoryBudgetTest, HeadlessALevelLetGoOfAfterRefusedFramesGivesItsCanvasInTheSameFrameEachRun) {
    const testsupport::VirtualTime headless;
    page.renderer().setWebGLMode(false);
    page.script().evaluate(LARGE_HEAP_GAME);
    std::vector<int> granted;
    for (int run = 0; run < 2; ++run) {
        page.script().evaluate("var level = canvases(4), next = [];");
        ASSERT_EQ(start + TEST_BUDGET, budget().getUsed());
        for (int refused = 1; refused <= 10; ++refused) {
            ASSERT_EQ("0", text("canvases(1).length"));
            headlessFrame();
        }
        granted.push_back(11 + framesUntilACanvasAfterTheLevelIsLetGoOf());
        EXPECT_EQ(start, budget().getUsed());
    }
    EXPECT_EQ(std::vector<int>({11, 11}), granted);
}

// Headless, a frame makes at most two collections that give nothing back: a game holding its whole budget, refused a
// canvas more some times in a frame, then lets go of its level and asks for a canvas once a frame. After no refusal or
// one, a collection is left to the frame and the canvas is made in it; after two, in the next frame.
TEST_F(WebKitContextMemoryBudgetTest, HeadlessALevelLetGoOfAfterTwoRefusalsInItsFrameGetsItsCanvasInTheNextFrame) {
    const testsupport::VirtualTime headless;
    page.renderer().setWebGLMode(false);
    page.script().evaluate(CANVASES);
    const struct {
        int refusals;
        int framesLater;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.refusals) + " refusals before the level is let go of");
        page.script().evaluate("var level = canvases(4), next = [];");
        ASSERT_EQ(start + TEST_BUDGET, budget().getUsed());
        headlessFrame();
        for (int refused = 0; refused < c.refusals; ++refused) {
            ASSERT_EQ("0", text("canvases(1).length"));
        }
        EXPECT_EQ(c.framesLater, framesUntilACanvasAfterTheLevelIsLetGoOf());
        EXPECT_EQ(start, budget().getUsed());
    }
}

// A picture's error is final, so one that does not fit while no collection is allowed waits, its load pending, and
// is tried again in the next frames. Headless, a frame makes at most two collections that give nothing back: a
// picture read after two refused canvases of its frame and after the script let go of its level waits for the next
// frame and loads there. One whose image moves on to another src or ends meanwhile is dropped
// unanswered; one the level still leaves no room for fails after the collection made for it.
TEST_F(WebKitContextMemoryBudgetTest, HeadlessAPictureReadAfterTheFramesCollectionsWaitsForTheNextFrame) {
    const testsupport::VirtualTime headless;
    page.renderer().setWebGLMode(false);
    const Bytes waitingFile = testsupport::imagefixtures::flatPng(128, 128, {0, 0, 255, 255});
    write("wait.png", waitingFile);
    write("other.png", testsupport::imagefixtures::flatPng(64, 64, {0, 255, 0, 255}));
    WebKitContext* const context = WebKitContext::getInstance();
    page.script().evaluate("function canvases(count) { var made = [];"
                           "  for (var i = 0; i < count; ++i) { var c = document.createElement('canvas');"
                           "    c.width = 256; c.height = 256; if (c.getContext('2d')) made.push(c); }"
                           "  return made; }");
    const struct Case {
        const char* what;
        bool letGo;
        const char* meanwhile; // run by the script while the picture waits
        bool ends;             // the image's node ends while the picture waits
        const char* events;    // by the end of the next two frames
    } cases[] = {
        {"the level let go of", true, "", false, "load 128"},
        {"the level kept", false, "", false, "error"},
        {"given another src", true, "image.src = 'other.png';", false, "load 64"},
        {"given the same src again", true, "image.src = 'wait.png';", false, "load 128"},
        {"ended", true, "", true, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        page.script().evaluate("var level = canvases(4), events = [], image = new Image();"
                               "image.onload = function () { events.push('load ' + image.width); };"
                               "image.onerror = function () { events.push('error'); };"
                               "image.src = 'wait.png';");
        ASSERT_EQ(start + TEST_BUDGET, budget().getUsed());
        // The frame's tick starts the picture's load; the script is then refused twice, collecting each time, and
        // lets go of its level (or not); the file is read after it.
        platform::Clock::advance(1000000000 / 60);
        page.renderer().renderScene();
        EXPECT_EQ("0", textOnClearedStack(page, test.letGo ? "canvases(2).length + (level = [], 0)"
                                                           : "canvases(2).length"));
        page.script().runMainLoop();
        EXPECT_EQ("", text("events.join()")) << "the picture waits";
        EXPECT_EQ(1u, context->getWaitingRequestCount());
        EXPECT_EQ(0u, context->getWaitingRoomUsed()) << "a file of the package is read again: it holds nothing";
        page.script().evaluate(test.meanwhile);
        if (test.ends) {
            endNodeOf(page, "image");
        }
        headlessFrame();
        headlessFrame();
        EXPECT_EQ(test.events, text("events.join()"));
        EXPECT_EQ(0u, context->getWaitingRoomUsed()) << "an answered or dropped picture gives its room back";
        dropAndCollect(page, "level = null; image = null;");
        EXPECT_EQ(start, budget().getUsed());
    }
    // The page ends with a picture waiting: nothing of it stays.
    page.script().evaluate("var level = canvases(4), image = new Image(); image.src = 'wait.png';");
    platform::Clock::advance(1000000000 / 60);
    page.renderer().renderScene();
    EXPECT_EQ("0", textOnClearedStack(page, "canvases(2).length + (level = [], 0)"));
    page.script().runMainLoop();
}

// A PNG of width × height pixels of noise, which no compression makes smaller: a file of about 4 bytes a pixel.
Bytes noisePng(uint32 width, uint32 height, uint32 seed) {
    Bytes rows(static_cast<size_t>(width) * height * 4);
    for (uint8& byte : rows) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<uint8>(seed >> 24);
    }
    return testsupport::imagefixtures::png(width, height, PNG_COLOR_TYPE_RGBA, 8, rows);
}

// The switch of levels: a level holds the whole budget; in one frame the game is refused twice (the frame's
// collections that give nothing back are spent), lets go of the level, and the files of the next level's ten
// pictures, read meanwhile, arrive together, more than a quarter of the budget. Each waits for the next frame's
// collection, holding nothing of its file, and all ten load there; none is refused for want of room to wait.
TEST_F(WebKitContextMemoryBudgetTest, EveryPictureOfTheNextLevelLoadsHoweverMuchItsFilesTakeWhileTheyWait) {
    const testsupport::VirtualTime headless;
    page.renderer().setWebGLMode(false);
    const int count = 10;
    uint64 files = 0;
    for (int i = 0; i < count; ++i) {
        const Bytes file = noisePng(128, 128, static_cast<uint32>(i + 1));
        files += file.size();
        write("next" + std::to_string(i) + ".png", file);
    }
    ASSERT_GT(files, TEST_BUDGET / 4) << "the files take more than the waiting room's share";
    page.script().evaluate(CANVASES + "var level = canvases(4), loaded = 0, failed = 0, next = [];"
                                      "for (var i = 0; i < " + std::to_string(count) + "; ++i) {"
                                      "  var image = new Image(); image.onload = function () { ++loaded; };"
                                      "  image.onerror = function () { ++failed; };"
                                      "  image.src = 'next' + i + '.png'; next.push(image); }");
    ASSERT_EQ(start + TEST_BUDGET, budget().getUsed());
    // A load starts each frame; the files are delivered together, after the frame in which the level is let go of.
    for (int i = 0; i < count; ++i) {
        platform::Clock::advance(1000000000 / 60);
        page.renderer().renderScene();
    }
    EXPECT_EQ("0", textOnClearedStack(page, "canvases(2).length + (level = [], 0)"));
    page.script().runMainLoop();
    EXPECT_EQ("0 0", text("loaded + ' ' + failed")) << "the pictures wait";
    EXPECT_EQ(0u, WebKitContext::getInstance()->getWaitingRoomUsed());
    headlessFrame();
    headlessFrame();
    EXPECT_EQ(std::to_string(count) + " 0", text("loaded + ' ' + failed"));
    dropAndCollect(page, "level = null; next = null; image = null;");
    EXPECT_EQ(start, budget().getUsed());
}

// png with a private chunk of extra bytes after its header, which a decoder skips: a file far larger than its picture.
Bytes paddedPng(const Bytes& png, size_t extra) {
    Bytes chunk(12 + extra, 0);
    chunk[0] = static_cast<uint8>(extra >> 24);
    chunk[1] = static_cast<uint8>(extra >> 16);
    chunk[2] = static_cast<uint8>(extra >> 8);
    chunk[3] = static_cast<uint8>(extra);
    std::memcpy(&chunk[4], "prVt", 4);
    const uLong crc = crc32(0L, &chunk[4], static_cast<uInt>(4 + extra));
    for (int i = 0; i < 4; ++i) {
        chunk[8 + extra + i] = static_cast<uint8>(crc >> (24 - 8 * i));
    }
    Bytes padded(png.begin(), png.begin() + 33); // the signature and the header chunk
    padded.insert(padded.end(), chunk.begin(), chunk.end());
    padded.insert(padded.end(), png.begin() + 33, png.end());
    return padded;
}

// The switch of levels in the game's frame: it is refused twice (the frame's collections that give nothing back are
// spent), lets go of its level and gives the next level's pictures, each file more than the waiting room's share. The
// first picture's load starts in that frame and waits for the next frame's collection, holding nothing: a data: URL's
// bytes are in its image's src and are decoded again, as a file of the package is read again. Every picture loads.
TEST_F(WebKitContextMemoryBudgetTest, EveryPictureOfTheNextLevelLoadsWhetherAFileOrADataURL) {
    const testsupport::VirtualTime headless;
    page.renderer().setWebGLMode(false);
    const int count = 3;
    std::string files;
    std::string uris;
    for (int i = 0; i < count; ++i) {
        const Bytes file = paddedPng(noisePng(128, 128, static_cast<uint32>(i + 1)), TEST_BUDGET / 4);
        ASSERT_GT(file.size(), TEST_BUDGET / 4) << "more than the waiting room's share";
        write("level" + std::to_string(i) + ".png", file);
        files += "'level" + std::to_string(i) + ".png',";
        uris += "'" + dataURI("png", file) + "',";
    }
    const struct {
        const char* what;
        const std::string& srcs;
    } cases[] = {{"files of the package", files}, {"data: URLs", uris}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        page.script().evaluate(CANVASES +
                               "var level = canvases(4), loaded = 0, failed = 0, refused = -1, next = [];"
                               "var srcs = [" +
                               test.srcs +
                               "];"
                               "requestAnimationFrame(function () {"
                               "  refused = canvases(2).length; level = [];"
                               "  for (var i = 0; i < srcs.length; ++i) { var image = new Image();"
                               "    image.onload = function () { ++loaded; };"
                               "    image.onerror = function () { ++failed; };"
                               "    image.src = srcs[i]; next.push(image); } });");
        ASSERT_EQ(start + TEST_BUDGET, budget().getUsed());
        headlessFrame();
        EXPECT_EQ("0 0 0", text("refused + ' ' + loaded + ' ' + failed"));
        EXPECT_EQ(1u, WebKitContext::getInstance()->getWaitingRequestCount()) << "the first waits";
        EXPECT_EQ(0u, WebKitContext::getInstance()->getWaitingRoomUsed()) << "holding nothing";
        for (int i = 0; i < count + 1; ++i) {
            headlessFrame();
        }
        EXPECT_EQ(std::to_string(count) + " 0", text("loaded + ' ' + failed"));
        dropAndCollect(page, "level = null; next = null; srcs = null;");
        EXPECT_EQ(start, budget().getUsed());
    }
}

// A game gives one image a new data: URL every frame, as one that shows a canvas's toDataURL() each frame does, and
// some far larger than the budget: the image holds the picture of its last URL, and nothing of the URLs before stays,
// in the image cache or the game's memory budget, however many it was given.
TEST_F(WebKitContextMemoryBudgetTest, AnImageGivenADataURLEveryFrameHoldsItsLastPictureOnly) {
    page.renderer().setWebGLMode(false);
    const Bytes huge = gifClaiming(4096, 4096);
    // Each URL is a new text: its format is written with as many blanks after it as the frame's number.
    const auto payload = [](const Bytes& bytes) {
        return dataURI("png", bytes).substr(std::string("data:image/png").size());
    };
    page.script().evaluate("var uris = ['png" + payload(testsupport::imagefixtures::flatPng(16, 16, {0, 0, 255, 255})) +
                           "', 'gif" + payload(huge) +
                           "'], frame = 0, loaded = 0, failed = 0;"
                           "var image = new Image(); image.onload = function () { ++loaded; };"
                           "image.onerror = function () { ++failed; };"
                           "function step() { ++frame; if (frame <= 2000) {"
                           "  var uri = uris[frame % 50 ? 0 : 1];"
                           "  image.src = 'data:image/' + uri.substr(0, 3) + ' '.repeat(frame) + uri.substr(3);"
                           "  requestAnimationFrame(step); } }"
                           "requestAnimationFrame(step);");
    const size_t entries = com::tessarine::service::js::core::ImageCache::getEntryCount();
    frames(2002);
    EXPECT_EQ("1960 40", text("loaded + ' ' + failed"));
    EXPECT_LE(com::tessarine::service::js::core::ImageCache::getEntryCount(), entries + 1) << "the last URL's at most";
    EXPECT_EQ(start + 16 * 16 * 4, budget().getUsed()) << "its last picture";
    EXPECT_EQ(0u, WebKitContext::getInstance()->getWaitingRoomUsed());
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
    budget().setLimit(budget().getUsed() + MemoryBudget::defaultLimit());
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
