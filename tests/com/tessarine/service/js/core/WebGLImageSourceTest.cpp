/*
 * Uploads images, ImageData blocks, canvases and unusable values through texImage2D and
 * texSubImage2D, then reads the texels back to see what reached GL. The fixture loads three images
 * into script globals, and the prelude adds a texture, a framebuffer and rows(), which turns the
 * texture's first column into a string. Tests pass scripts to run() and compare its answer: the
 * returned value, "undefined" when nothing is returned, or a text starting with "threw". Where
 * texels cannot tell, the GL call log does. Unpack flags outlast the script that sets them, so
 * scripts depending on one set it first.
 */
#include "com/tessarine/service/js/core/WebGLImageSource.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/TextureFrame.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/core/graphics/ImageData.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/WebKitTexture.h"
#include "com/tessarine/service/js/core/JSImageData.h"
#include "com/tessarine/service/js/core/JSWebGLRenderingContext.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "support/GLCallCounter.h"
#include "support/ImageFixtures.h"
#include "support/WebGLTestPage.h"

using com::tessarine::core::Data;
using com::tessarine::core::graphics::GraphicsContext;
using com::tessarine::core::graphics::ImageData;
using com::tessarine::core::graphics::SPGraphicsContext;
using com::tessarine::core::io::FileSystem;
using com::tessarine::core::util::StringUtils;
using com::tessarine::service::js::SPWebKitTexture;
using com::tessarine::service::js::WebKitContext;
using com::tessarine::service::js::WebKitTexture;
using com::tessarine::service::js::core::JSImageData;
using com::tessarine::service::js::core::JSWebGLRenderingContext;
using com::tessarine::service::js::utils::JSUtilities;
using testsupport::loggedGLCallsNamed;

namespace {

typedef std::vector<uint8> Bytes;

// A 1 × 2 PNG: a red top row, then (128, 64, 32) at alpha 128 (decoded premultiplied as 64, 32, 16).
Bytes twoRowPng() {
    // The rows differ in colour and alpha, so a flipped, a premultiplied and an unpremultiplied
    // upload each read back as a different string. Red at alpha 255 is the same either way; only
    // the second row shows what was done with alpha.
    const Bytes rows = {255, 0, 0, 255, 128, 64, 32, 128};
    return testsupport::imagefixtures::png(1, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, rows);
}

std::string twoRowDataURI() {
    const Bytes file = twoRowPng();
    // The pointer is into the local vector, which lives until the function returns, so the bytes
    // are still there when base64Encode reads them.
    const auto data = std::make_shared<Data>(const_cast<uint8*>(file.data()), static_cast<uint32>(file.size()), true);
    return "data:image/png;base64," + StringUtils::base64Encode(data);
}

// GL ES 2.0 cannot read a texture directly, so rows() attaches it to fb and reads the framebuffer.
// It reads one pixel per row at x = 0: four bytes, which need no padding at the default pack
// alignment of 4. It unbinds fb afterwards, so later draws and clears go to the default
// framebuffer again.
const char prelude[] = R"(
var texture = gl.createTexture();
gl.bindTexture(gl.TEXTURE_2D, texture);
var fb = gl.createFramebuffer();
// The texture's rows, bottom (first uploaded) row first, as "r,g,b,a|r,g,b,a".
function rows(height) {
    gl.bindFramebuffer(gl.FRAMEBUFFER, fb);
    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
    var px = new Uint8Array(4 * height);
    gl.readPixels(0, 0, 1, height, gl.RGBA, gl.UNSIGNED_BYTE, px);
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
    var out = [];
    for (var i = 0; i < height; ++i) out.push(Array.prototype.slice.call(px, 4 * i, 4 * i + 4).join(','));
    return out.join('|');
}
)";

class WebGLImageSourceTest : public testsupport::WebGLTestPage {
protected:
    // The base set-up has to come first, as the prelude uses gl. The prelude in turn has to run
    // before any test calls rows() or uploads, because it leaves the texture bound to TEXTURE_2D.
    void SetUp() override {
        WebGLTestPage::SetUp();
        ASSERT_NE(nullptr, page.script().evaluate(prelude));
        WebKitContext::getInstance()->setBaseLocation(FileSystem::APP_STORAGE, "");
        const Bytes file = twoRowPng();
        // The stream is a temporary, closed at the end of this statement, so the whole file is on
        // disk before the script below asks for it.
        std::ofstream(roots.packageFolder + "/two.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        // b and c name the same file on purpose: the test of twins needs two elements sharing one
        // cached frame. a carries its bytes in its own URI and depends on no file.
        page.script().evaluate("var a = new Image(), b = new Image(), c = new Image(); a.src = '" + twoRowDataURI() +
                               "'; b.src = 'two.png'; c.src = 'two.png';");
        // An image has no texture frame as soon as its src is set; rendering and running the main
        // loop by turns lets the loads finish. The assertion after the loop stops a test whose
        // images did not arrive, instead of letting it fail later on an odd pixel.
        for (int frame = 0; frame < 3; ++frame) {
            page.renderer().renderScene();
            page.script().runMainLoop();
        }
        ASSERT_TRUE(node("a") && node("a")->getTextureFrame() && node("c") && node("c")->getTextureFrame());
    }

    // Answers null when the global's node is not a WebKitTexture, so a caller unsure of the
    // element tests the pointer before using it.
    SPWebKitTexture node(const char* global) {
        return std::dynamic_pointer_cast<WebKitTexture>(page.nodeOf(page.script().global(global)));
    }

    // Answers 0 for an element without a frame or without a texture; GL gives no texture that
    // name, so 0 cannot be mistaken for a real one. The element itself must not be null.
    static uint32 textureName(const SPWebKitTexture& element) {
        return element->getTextureFrame() && element->getTextureFrame()->getTexture()
                   ? element->getTextureFrame()->getTexture()->getName()
                   : 0;
    }
};

TEST_F(WebGLImageSourceTest, ImagesUploadUnpremultipliedFlippedAndAsTheirInternalFormatSays) {
    // The decoded second row is 64, 32, 16 at alpha 128. Undoing the premultiplication gives 64 ×
    // 255 / 128 = 127.5, 63.75 and 31.875, cut down to 127, 63, 31 rather than back to the file's
    // 128, 64, 32. With the premultiply flag the decoded values go up unchanged.
    const struct Case {
        const char* flags;
        const char* rows; // bottom texture row (the first uploaded) first
    } cases[] = {
        {"", "255,0,0,255|127,63,31,128"},
        {"gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);", "255,0,0,255|64,32,16,128"},
        {"gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, true);", "127,63,31,128|255,0,0,255"},
    };
    for (const Case& test : cases) {
        // Both flags are reset first because the context keeps them from the case before: without
        // this, a flag set by one case would colour the next one's result.
        EXPECT_EQ(test.rows, run(std::string("gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);"
                                             "gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);") +
                                 test.flags +
                                 "gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, a);"
                                 "return rows(2);"))
            << test.flags;
    }
    // Logging starts after the loop, so the log holds just the two uploads below and can be
    // indexed from 0.
    testsupport::logGLCalls(true);
    page.script().beginLogCapture();
    // Neither call's own format and type decide the upload: the first asks for RGBA as 5_6_5 but
    // goes up as RGB bytes, after its internal format. The second asks for GL_ALPHA, which is the
    // 6406 of the warning, and goes up as RGBA.
    EXPECT_EQ("undefined", run("gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, gl.RGBA, gl.UNSIGNED_SHORT_5_6_5, a);"
                               "gl.texImage2D(gl.TEXTURE_2D, 0, gl.ALPHA, gl.ALPHA, gl.UNSIGNED_BYTE, a);"));
    const std::string log = page.script().endLogCapture();
    EXPECT_NE(std::string::npos, log.find("Warning, using a 6406 color format in texImage2D or texSubImage2D. "
                                          "Changed to GL_RGBA"))
        << log;
    const auto uploads = loggedGLCallsNamed("glTexImage2D");
    ASSERT_EQ(2u, uploads.size());
    // The arguments are logged in glTexImage2D's order: target, level, internal format, width,
    // height, border, format, type.
    EXPECT_EQ((std::vector<double>{GL_TEXTURE_2D, 0, GL_RGB, 1, 2, 0, GL_RGB, GL_UNSIGNED_BYTE}), uploads[0].args);
    EXPECT_EQ((std::vector<double>{GL_TEXTURE_2D, 0, GL_RGBA, 1, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE}), uploads[1].args);
}

TEST_F(WebGLImageSourceTest, ImageDataUploadsItsBytesAsTheyAreWhateverTheUnpackState) {
    // 1 × 2 premultiplied RGBA, first row red: neither flipped nor un-premultiplied on the way to GL.
    uint8* bytes = new uint8[8]{255, 0, 0, 255, 64, 32, 16, 128};
    const JSObjectRef block =
        JSImageData::JSClass()->makeObject(ctx(), std::make_shared<ImageData>(1, 2, bytes, true), nullptr);
    ASSERT_NE(nullptr, block);
    // As a property of the global object the block can be named by the scripts, and is kept from
    // garbage collection between them.
    JSUtilities::setPropertyAsObject(ctx(), page.script().globalObject(), "block", block, false);
    // At alignment 8 GL would look for the second 4-byte row at offset 8, past the end of the
    // 8-byte block. Both rows arriving intact shows that the block's rows are taken as tightly
    // packed.
    const char flags[] = "gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, true); gl.pixelStorei(gl.UNPACK_ALIGNMENT, 8);";
    // The second case first allocates three zeroed rows; at alignment 8 GL walks 8 + 8 + 4 = 20
    // bytes for them, which the array of 24 covers. The block then lands at row 1, leaving row 0
    // zero.
    const struct Case {
        const char* upload;
        const char* result;
    } cases[] = {
        {"gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, block); return rows(2);",
         "255,0,0,255|64,32,16,128"},
        {"gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 3, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(24));"
         "gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 1, gl.RGBA, gl.UNSIGNED_BYTE, block); return rows(3);",
         "0,0,0,0|255,0,0,255|64,32,16,128"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(test.result, run(std::string(flags) + test.upload)) << test.upload;
    }
    // A type whose pixels the block may not hold (floats are four times its bytes): refused before GL reads.
    testsupport::logGLCalls(true);
    // 1280 is INVALID_ENUM. Reading the error clears it, so the second 1280 belongs to
    // texSubImage2D and is not left over from the first call.
    EXPECT_EQ("1280,1280", run("gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.FLOAT, block);"
                               "var first = gl.getError();"
                               "gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, gl.RGBA, gl.FLOAT, block);"
                               "return [first, gl.getError()].join(',');"));
    EXPECT_TRUE(loggedGLCallsNamed("glTexImage2D").empty());
    EXPECT_TRUE(loggedGLCallsNamed("glTexSubImage2D").empty());
    // The keeper's alignment outlives this page's context.
    run("gl.pixelStorei(gl.UNPACK_ALIGNMENT, 4);");
}

TEST_F(WebGLImageSourceTest, AnUploadedImageLeavesItsTwinTheCacheAndACanvasTheirPictures) {
    // The name is taken before anything is uploaded, as the common starting point that b must keep
    // and c must lose.
    const uint32 shared = textureName(node("c"));
    ASSERT_NE(0u, shared);
    ASSERT_EQ(shared, textureName(node("b"))) << "one source, one cached frame";
    EXPECT_EQ("undefined", run("gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, c);"));
    EXPECT_EQ(shared, textureName(node("b"))) << "the image not uploaded still draws";
    EXPECT_NE(shared, textureName(node("c")));
    // a is uploaded here and again just below: the first upload must not use up the picture, or
    // the second would have nothing to send.
    EXPECT_EQ("undefined", run("gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, a);"));
    EXPECT_EQ("255,0,0,255|127,63,31,128",
              run("gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, a); return rows(2);"))
        << "a data-URI image uploads again, decoded from its source";

    // A canvas: its framebuffer is read and it keeps its own texture.
    const SPGraphicsContext canvas = GraphicsContext::createGraphicsContext();
    const auto frame = canvas->initRenderToTexture(1, 2, GraphicsContext::InitializationOptions());
    // The clear goes to whichever framebuffer is bound, so the canvas's own is bound first. Opaque
    // blue occurs in none of the images, so reading it back proves that the pixels came from this
    // framebuffer and not from two.png.
    glBindFramebuffer(GL_FRAMEBUFFER, canvas->getFramebufferName());
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const SPWebKitTexture element = node("b");
    // Frame, framebuffer name and size together make b a canvas for the upload. Unlike c above, it
    // must come out with the very same frame object.
    element->setTextureFrame(frame);
    element->setFramebufferName(static_cast<int32>(canvas->getFramebufferName()));
    element->setSize(1, 2);
    EXPECT_EQ("0,0,255,255|0,0,255,255",
              run("gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, b); return rows(2);"));
    EXPECT_EQ(frame, element->getTextureFrame());
    EXPECT_NE(0u, textureName(element)) << "the canvas still shows on the page and to drawImage";
}

TEST_F(WebGLImageSourceTest, BadSourcesAreReportedAndTheGameGoesOn) {
    page.script().evaluate("var broken = new Image(); broken.src = 'no-such-file.png';");
    page.renderer().renderScene();
    page.script().runMainLoop();
    const std::string broken =
        run("gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, broken); return 'went on';");
    // Either outcome is accepted: the upload passes without an exception, or it throws one naming
    // texImage2D. rfind with position 0 tests for the prefix alone.
    EXPECT_TRUE(broken == "went on" || broken.rfind("threw texImage2D ", 0) == 0) << broken;
    EXPECT_EQ("threw texImage2D Invalid Image or Canvas or ImageData in texImage2D",
              run("gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, {});"));
    // The prefix names the method called, while the message says texImage2D for both methods.
    EXPECT_EQ("threw texSubImage2D Invalid Image or Canvas or ImageData in texImage2D",
              run("gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, gl.RGBA, gl.UNSIGNED_BYTE, 7);"));
    EXPECT_EQ("ok", run("gl.clear(gl.COLOR_BUFFER_BIT); return 'ok';"));
}

// A canvas nothing drew into yet has no source to read: it uploads its transparent pixels, as many as its size, which
// need room in the game's memory budget once. One of no pixels is refused with INVALID_VALUE, one whose pixels the
// budget has no room for with OUT_OF_MEMORY; neither throws, nor allocates its pixels.
TEST_F(WebGLImageSourceTest, ACanvasNothingDrewIntoUploadsItsTransparentPixels) {
    // filled() makes the texture 1 × 3 and opaque white from the first 12 of the 64 bytes. White
    // differs from what a blank canvas uploads, so a refused upload shows as three untouched white
    // rows.
    ASSERT_NE(nullptr,
              page.script().evaluate("var opaque = new Uint8Array(64).fill(255);"
                                     "function blank(width, height) { var c = document.createElement('canvas');"
                                     "  c.width = width; c.height = height; return c; }"
                                     "function filled() { gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 3, 0, gl.RGBA,"
                                     "  gl.UNSIGNED_BYTE, opaque); }"));
    com::tessarine::core::util::MemoryBudget& budget = WebKitContext::getInstance()->getMemoryBudget();
    const uint64 limit = budget.getLimit();
    // 1281 is INVALID_VALUE and 1285 OUT_OF_MEMORY. A 1024 × 1024 canvas needs 4 MiB: it is
    // refused with 1 MiB of room and accepted with 4 MiB + 4,096 bytes, which would not hold a
    // second copy. In the RGB row alpha reads 255, since the texture stores none.
    const struct Row {
        const char* upload;
        const char* result; // the texture's rows after the upload, then getError
        uint64 budgetLimit; // 0: the game's own
    } rows[] = {
        {"gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, blank(1, 3));",
         "0,0,0,0|0,0,0,0|0,0,0,0|0", 0},
        {"gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, gl.RGB, gl.UNSIGNED_BYTE, blank(1, 3));",
         "0,0,0,255|0,0,0,255|0,0,0,255|0", 0},
        {"gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, true);"
         "gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 1, gl.RGBA, gl.UNSIGNED_BYTE, blank(1, 1));"
         "gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);",
         "255,255,255,255|0,0,0,0|255,255,255,255|0", 0},
        // A canvas's context on a target of no pixels leaves it blank too.
        {"var c = blank(0, 4); c.getContext('2d');"
         "gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, c);",
         "255,255,255,255|255,255,255,255|255,255,255,255|1281", 0},
        {"gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, blank(4, 0));",
         "255,255,255,255|255,255,255,255|255,255,255,255|1281", 0},
        {"gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, gl.RGBA, gl.UNSIGNED_BYTE, blank(0, 0));",
         "255,255,255,255|255,255,255,255|255,255,255,255|1281", 0},
        // The largest canvas: a GiB of pixels at 16,384 a side.
        {"var largest = gl.getParameter(gl.MAX_TEXTURE_SIZE);"
         "gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, blank(largest, largest));",
         "255,255,255,255|255,255,255,255|255,255,255,255|1285", 64 * 1024 * 1024},
        {"var largest = gl.getParameter(gl.MAX_TEXTURE_SIZE);"
         "gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, gl.RGBA, gl.UNSIGNED_BYTE, blank(largest, largest));",
         "255,255,255,255|255,255,255,255|255,255,255,255|1285", 64 * 1024 * 1024},
        {"gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, blank(1024, 1024));",
         "255,255,255,255|255,255,255,255|255,255,255,255|1285", 1024 * 1024},
        // Room for its pixels once: they are the texture's.
        {"gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, blank(1024, 1024));",
         "0,0,0,0|0,0,0,0|0,0,0,0|0", 1024 * 1024 * 4 + 4096},
        {"gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, gl.RGBA, gl.UNSIGNED_BYTE, blank(1024, 1024));",
         "255,255,255,255|255,255,255,255|255,255,255,255|1285", 1024 * 1024},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.upload);
        ASSERT_EQ("undefined", run("filled();"));
        // The row's limit is room on top of what is in use now, so it is computed after filled()
        // and right before the upload.
        budget.setLimit(row.budgetLimit != 0 ? budget.getUsed() + row.budgetLimit : limit);
        const std::string uploaded = run(std::string(row.upload) + "return gl.getError();");
        // The game's own limit is back before the texels are read, so the readback is not squeezed
        // by it and no row passes its limit on to the next.
        budget.setLimit(limit);
        EXPECT_EQ(row.result, run("return rows(3);") + "|" + uploaded);
    }
}

} // namespace
