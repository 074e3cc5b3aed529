#include "com/tessarine/service/js/core/JSImage.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/WebKitTexture.h"
#include "com/tessarine/service/js/core/ImageCache.h"
#include "ios/com/tessarine/core/net/IOSXMLHttpRequest.h"
#include "ios/com/tessarine/core/util/IOSWebUtils.h"
#include "platform/Clock.h"
#include "support/GoldenImages.h"
#include "support/GoldenTranscripts.h"
#include "support/ImageFixtures.h"
#include "support/LogAssertions.h"
#include "support/LoopbackServer.h"
#include "support/PageTestHost.h"
#include "support/StackClearing.h"
#include "support/StorageRoots.h"
#include "support/VirtualTime.h"

using com::tessarine::core::Data;
using com::tessarine::core::SPTextureFrame;
using com::tessarine::core::io::FileSystem;
using com::tessarine::core::util::StringUtils;
using com::tessarine::service::js::SPWebKitTexture;
using com::tessarine::service::js::WebKitContext;
using com::tessarine::service::js::WebKitTexture;
using com::tessarine::service::js::core::ImageCache;
using testsupport::imagefixtures::flatJpeg;
using testsupport::imagefixtures::flatPng;
using testsupport::imagefixtures::gif;
using testsupport::imagefixtures::png;

namespace {

typedef std::vector<uint8> Bytes;

Bytes flatGif(uint32 width, uint32 height) {
    return gif(width, height, Bytes(width * height, 0), {{0, 0, 255}}, -1);
}

std::string dataURI(const std::string& format, const Bytes& bytes) {
    const auto data = std::make_shared<Data>(const_cast<uint8*>(bytes.data()), static_cast<uint32>(bytes.size()), true);
    return "data:image/" + format + ";base64," + StringUtils::base64Encode(data);
}

class JSImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!page.ready()) {
            GTEST_SKIP() << "no OpenGL ES 2.0 renderer";
        }
        WebKitContext::getInstance()->setBaseLocation(FileSystem::APP_STORAGE, "");
        page.script().evaluate("var transcript = []; function note(text) { transcript.push(String(text)); }");
    }

    void TearDown() override {
        WebKitContext::getInstance()->setBaseLocation(FileSystem::APP_STORAGE, "");
        WebKitContext::getInstance()->getMemoryBudget().setLimit(
            com::tessarine::core::util::MemoryBudget::defaultLimit());
    }

    void write(const std::string& name, const Bytes& bytes) {
        std::ofstream(roots.packageFolder + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // One display frame: the scene is drawn and the timeline ticks; then fetches that completed are delivered.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            page.renderer().renderScene();
            page.script().runMainLoop();
        }
    }

    SPWebKitTexture node(const char* global) {
        return std::dynamic_pointer_cast<WebKitTexture>(page.nodeOf(page.script().global(global)));
    }

    double number(const std::string& script) {
        return JSValueToNumber(page.context(), page.script().evaluate(script), nullptr);
    }

    std::string text(const std::string& script) { return page.script().text(page.script().evaluate(script)); }

    testsupport::StorageRoots roots;
    testsupport::PageTestHost page;
};

TEST_F(JSImageTest, ImagesLoadFromFilesAndDataURIs) {
    write("red.png", flatPng(4, 2, {255, 0, 0, 255}));
    write("blue.jpg", flatJpeg(3, 5, {0, 0, 255}));
    write("green.gif", flatGif(6, 1));
    write("jpeg-named.png", flatJpeg(2, 2, {0, 255, 0}));
    const std::string red = dataURI("png", flatPng(7, 3, {255, 0, 0, 255}));
    page.script().evaluate("var redURI = '" + red + "'; var upperURI = '" + dataURI("PNG", flatPng(1, 9, {0, 0, 0, 255})) + "';");
    page.script().evaluate(R"(
        function describe(image) {
            return image.src.substr(0, 14) + ' complete ' + image.complete + ' ' + image.width + 'x' + image.height +
                   ' natural ' + image.naturalWidth + 'x' + image.naturalHeight + ' opaque ' + image.PevrixJSOpaque;
        }
        var fresh = new Image();
        note('new: src "' + fresh.src + '" complete ' + fresh.complete + ' width ' + fresh.width + ' natural ' +
             fresh.naturalWidth + 'x' + fresh.naturalHeight + ', a canvas ' + document.createElement('canvas').naturalWidth);
        var images = ['red.png', 'blue.jpg', 'green.gif', 'jpeg-named.png'].map(function (src) {
            var image = new Image();
            image.onload = function () { note('onload ' + describe(image)); };
            image.addEventListener('load', function () { note('load listener ' + image.src); });
            image.onerror = function () { note('error ' + image.src); };
            image.src = src;
            return image;
        });
        var inline = new Image();
        inline.onload = function () {
            note('inline ' + describe(inline));
            inline.width = 1;
            note('inline given a width ' + describe(inline));
        };
        inline.src = redURI;
        var upper = new Image();
        upper.onload = function () { note('upper-case format ' + describe(upper)); };
        upper.src = upperURI;
        note('set every src');
    )");
    for (int frame = 1; frame <= 6; ++frame) {
        page.renderer().renderScene();
        page.script().evaluate("note('frame " + std::to_string(frame) + " ticked');");
        page.script().runMainLoop();
    }
    testsupport::ExpectGoldenTranscript("image-life", page.context(), page.script().globalAsObject("transcript"));
}

TEST_F(JSImageTest, LoadsStartOnePerFrameAndADroppedImageStillLoads) {
    page.script().evaluate("var uri = '" + dataURI("png", flatPng(2, 2, {0, 0, 255, 255})) + "'; var loaded = 0;");
    page.script().evaluate(R"(
        for (var i = 0; i < 10; ++i) {
            var image = new Image();
            image.onload = function () { ++loaded; };
            image.src = uri;
        }
        (function () { var dropped = new Image(); dropped.onload = function () { ++loaded; }; dropped.src = uri; })();
    )");
    JSGarbageCollect(page.context());
    for (int frame = 1; frame <= 11; ++frame) {
        frames(1);
        JSGarbageCollect(page.context());
        EXPECT_EQ(frame, number("loaded")) << "one load a frame";
    }
}

// A src given while the image loads drops the load of the one before, whatever stage it is in (its task not run
// yet, its file being read): the image fires one event, for the last src, as a preloader that counts loads expects.
TEST_F(JSImageTest, AnImageGivenASrcAgainWhileItLoadsFiresOneEventForTheLastSrc) {
    write("one.png", flatPng(2, 2, {0, 0, 255, 255}));
    write("two.png", flatPng(4, 4, {0, 255, 0, 255}));
    page.script().evaluate("var uri = '" + dataURI("png", flatPng(3, 3, {255, 0, 0, 255})) + "';");
    const struct {
        const char* script;
        const char* events;
    } cases[] = {
        {"image.src = uri; image.src = uri;", "load 3"},
        {"image.src = 'one.png'; image.src = 'one.png';", "load 2"},
        {"image.src = 'one.png'; image.src = 'two.png';", "load 4"},
        {"image.src = 'one.png'; image.src = uri;", "load 3"},
        {"image.src = 'missing.png'; image.src = 'one.png';", "load 2"},
        {"image.src = 'one.png'; image.src = 'missing.png';", "error"},
        {"image.src = 'one.png'; image.src = 'two.png'; image.src = 'one.png';", "load 2"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.script);
        page.script().evaluate("var events = [], image = new Image();"
                               "image.onload = function () { events.push('load ' + image.width); };"
                               "image.onerror = function () { events.push('error'); };");
        page.script().evaluate(test.script);
        frames(5);
        EXPECT_EQ(test.events, page.script().text(page.script().evaluate("events.join()")));
    }
    // The file of the first src is being read when the second is given: its task ran in the frame's tick, and
    // the read is delivered after it. (Files no image showed yet: a picture another image shows loads at once.)
    write("three.png", flatPng(5, 5, {0, 0, 255, 255}));
    write("four.png", flatPng(6, 6, {0, 255, 0, 255}));
    page.script().evaluate("var events = [], image = new Image();"
                           "image.onload = function () { events.push('load ' + image.width); };"
                           "image.src = 'three.png';");
    page.renderer().renderScene();
    page.script().evaluate("image.src = 'four.png';");
    frames(5);
    EXPECT_EQ("load 6", page.script().text(page.script().evaluate("events.join()")));
}

// Images given a src in each animation frame, or every 2nd, from before their first load: through a cycle of files (a
// walk cycle, a flipbook), the same file, or a new file each time; one image, or four taking turns. A load step runs
// after the frame's script, so a file's read reaches its image before the next src is given: each image loads about
// once for each of its turns, shows the picture of its src from its first turns on, as a browser's does, and fires
// that src's event with its own picture. What the images hold is their pictures, counted against the game's memory
// budget until they end, and the image cache keeps an entry for no src that no image shows.
TEST_F(JSImageTest, AnImageGivenASrcEveryFrameLoadsAboutOnceAFrame) {
    // Each picture's width is in its name, and the blue of its colour is 30 times it.
    const int count = 120;
    for (int width = 1; width <= 8; ++width) {
        write("w" + std::to_string(width) + "-c.png", flatPng(width, 2, {0, 0, static_cast<uint8>(30 * width), 255}));
    }
    for (int k = 0; k < count * 4; ++k) {
        const int width = k % 8 + 1;
        write("w" + std::to_string(width) + "-d" + std::to_string(k) + ".png",
              flatPng(width, 2, {0, 0, static_cast<uint8>(30 * width), 255}));
    }
    // On a page with WebGL each load is uploaded to a texture, whose first texel's blue tells which picture went up.
    page.script().evaluate("var gl = null, texture = null, framebuffer = null;"
                           "function uploaded(image) {"
                           "  gl.bindTexture(gl.TEXTURE_2D, texture);"
                           "  gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, image);"
                           "  gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);"
                           "  gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);"
                           "  var texel = new Uint8Array(4);"
                           "  gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, texel);"
                           "  gl.bindFramebuffer(gl.FRAMEBUFFER, null);"
                           "  return texel[2]; }");
    const struct {
        const char* what;
        int files; // 0: a new file each time
        int images;
        int period; // frames between two srcs
        bool webGL;
    } cases[] = {
        {"two files taking turns", 2, 1, 1, false},
        {"the same file", 1, 1, 1, false},
        {"a cycle of 4 files", 4, 1, 1, false},
        {"a cycle of 5 files", 5, 1, 1, false},
        {"a cycle of 8 files", 8, 1, 1, false},
        {"distinct files", 0, 1, 1, false},
        {"a cycle of 5 files every 2nd frame", 5, 1, 2, false},
        {"a cycle of 8 files every 2nd frame", 8, 1, 2, false},
        {"distinct files every 2nd frame", 0, 1, 2, false},
        {"four images over the same 4 files", 4, 4, 1, false},
        {"four images through distinct files", 0, 4, 1, false},
        {"two files taking turns, on a page with WebGL", 2, 1, 1, true},
        {"the same file, on a page with WebGL", 1, 1, 1, true},
        {"a cycle of 5 files, on a page with WebGL", 5, 1, 1, true},
        {"distinct files, on a page with WebGL", 0, 1, 1, true},
        {"four images over the same 4 files, on a page with WebGL", 4, 4, 1, true},
    };
    const com::tessarine::core::util::MemoryBudget& budget = WebKitContext::getInstance()->getMemoryBudget();
    // The largest picture's bytes: a texture of power-of-two sides, or pixels on a page with WebGL.
    const uint64 largestPicture = 8 * 2 * 4;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        if (test.webGL) {
            page.script().evaluate("gl = gl || document.createElement('canvas').getContext('webgl');"
                                   "texture = gl.createTexture(); framebuffer = gl.createFramebuffer();");
        }
        ASSERT_EQ(test.webGL, page.renderer().isWebGLMode());
        const uint64 before = budget.getUsed();
        const size_t entriesBefore = ImageCache::getEntryCount();
        page.script().evaluate(
            "var files = " + std::to_string(test.files) + ", period = " + std::to_string(test.period) +
            ", frame = 0, given = 0, images = [], stats = [];"
            "function src(k, n) { return files ? 'w' + ((k + n) % files + 1) + '-c.png' :"
            "  'w' + ((k * images.length + n) % 8 + 1) + '-d' + (k * images.length + n) + '.png'; }"
            "for (var n = 0; n < " +
            std::to_string(test.images) +
            "; ++n) (function () {"
            "  var image = new Image(), s = { loads: 0, first: 0, last: 0, gap: 0, wrong: 0, wrongUpload: 0 };"
            "  image.onload = function () { ++s.loads; if (!s.first) s.first = frame;"
            "    s.gap = Math.max(s.gap, frame - (s.last || frame)); s.last = frame;"
            "    var width = Number(/w(\\d+)/.exec(image.src)[1]);"
            "    if (image.width !== width) ++s.wrong;"
            "    if (gl && uploaded(image) !== 30 * width) ++s.wrongUpload; };"
            "  images.push(image); stats.push(s); })();"
            "function step() { ++frame; if (frame <= " +
            std::to_string(count) +
            ") {"
            "  if (frame % period === 0) { for (var n = 0; n < images.length; ++n) images[n].src = src(given, n);"
            "    ++given; }"
            "  requestAnimationFrame(step); } }"
            "requestAnimationFrame(step);");
        // The last srcs' steps take the images' turns after the changes stop.
        frames(count + 1 + test.images);
        // Loads start one a frame: each image's turn comes every frame it is given a src, or every images-th frame.
        const int turn = std::max(test.period, test.images);
        for (int n = 0; n < test.images; ++n) {
            SCOPED_TRACE("image " + std::to_string(n));
            const std::string stats = "stats[" + std::to_string(n) + "].";
            EXPECT_GE(number(stats + "loads"), count / turn - 3) << "about one load a turn";
            EXPECT_LE(number(stats + "first"), test.images + 2) << "the first in its first turns";
            EXPECT_LE(number(stats + "gap"), turn) << "a load every turn";
            EXPECT_EQ(0, number(stats + "wrong")) << "each load shows the picture of its src";
            EXPECT_EQ(0, number(stats + "wrongUpload")) << "each load uploads the picture of its src";
            if (!test.webGL) {
                const SPWebKitTexture image = std::dynamic_pointer_cast<WebKitTexture>(
                    page.nodeOf(page.script().evaluate("images[" + std::to_string(n) + "]")));
                const std::vector<WebKitTexture*> listed = ImageCache::getNodes(image->getSrc());
                EXPECT_EQ(1, std::count(listed.begin(), listed.end(), image.get())) << "listed once";
            }
        }
        EXPECT_LE(ImageCache::getEntryCount(), entriesBefore + test.images) << "no entry of a src no image shows";
        if (test.webGL) {
            page.script().evaluate("gl.deleteTexture(texture); gl.deleteFramebuffer(framebuffer);");
        }
        // On a page with WebGL a picture uploaded to WebGL leaves its image, which reads it again when it is drawn.
        if (!test.webGL) {
            EXPECT_GT(budget.getUsed(), before) << "what the images show is counted";
        }
        EXPECT_LE(budget.getUsed(), before + test.images * largestPicture) << "a picture an image at most";
        for (int n = 0; n < test.images; ++n) {
            page.nodeOf(page.script().evaluate("images[" + std::to_string(n) + "]"))->end();
        }
        EXPECT_EQ(before, budget.getUsed()) << "nothing kept past the images' end";
        EXPECT_EQ(entriesBefore, ImageCache::getEntryCount());
        page.script().evaluate("images = null;");
    }
}

// On a page with WebGL a picture stays pixels until it is first drawn; a picture loaded after that is drawn, not the
// texture built for the one before: drawn with 2D or shown on the page, the image shows each picture it loads.
TEST_F(JSImageTest, OnAPageWithWebGLAnImageShowsEachPictureItLoads) {
    write("blue.png", flatPng(4, 4, {0, 0, 255, 255}));
    write("green.png", flatPng(4, 4, {0, 255, 0, 255}));
    page.script().evaluate("var own = document.createElement('canvas'); own.screencanvas = 'false';"
                           "var gl = own.getContext('webgl');"
                           "var out = document.createElement('canvas').getContext('2d');");
    ASSERT_TRUE(page.renderer().isWebGLMode());
    const struct {
        const char* how;
        bool onThePage;
    } cases[] = {{"drawn with 2D", false}, {"shown on the page", true}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.how);
        page.script().evaluate("var image = document.createElement('img'), loaded = 0;"
                               "image.onload = function () { ++loaded; };"
                               "image.setAttribute('style', 'position:absolute; left:40px; top:20px');");
        if (test.onThePage) {
            page.script().evaluate("document.body.appendChild(image);");
        }
        std::string shown;
        int loads = 0;
        for (const char* src : {"blue.png", "green.png", "blue.png"}) {
            page.script().evaluate(std::string("image.src = '") + src + "';");
            ++loads;
            for (int frame = 0; frame < 10 && number("loaded") < loads; ++frame) {
                frames(1);
            }
            std::vector<uint8> pixel(4);
            if (test.onThePage) {
                // The page is laid out anew in one frame and shown in the next.
                frames(2);
                const std::vector<uint8> screen = page.screenPixels();
                pixel.assign(&screen[(22 * 320 + 42) * 4], &screen[(22 * 320 + 42) * 4] + 4);
            } else {
                page.script().evaluate("out.clearRect(0, 0, 4, 4); out.drawImage(image, 0, 0);"
                                       "var drawn = out.getImageData(1, 1, 1, 1).data;");
                for (int i = 0; i < 4; ++i) {
                    pixel[i] = static_cast<uint8>(number("drawn[" + std::to_string(i) + "]"));
                }
            }
            shown += (shown.empty() ? "" : "|") + std::to_string(pixel[0]) + "," + std::to_string(pixel[1]) + "," +
                     std::to_string(pixel[2]);
        }
        EXPECT_EQ("0,0,255|0,255,0|0,0,255", shown);
        page.script().evaluate("if (image.parentNode) image.parentNode.removeChild(image); image = null;");
    }
}

// A picture uploaded to WebGL with texImage2D stays on the page and drawable with 2D, as in a browser: it is read again
// from its src, whether it was built into a texture (loaded before the page had WebGL) or kept as pixels, shown before
// the upload or not, from a file or a data URI. One whose file is gone by then is not shown, and the page says why,
// once, not in every frame.
TEST_F(JSImageTest, OnAPageWithWebGLAPictureUploadedToWebGLStaysShown) {
    write("red.png", flatPng(4, 4, {255, 0, 0, 255}));
    write("gone.png", flatPng(4, 4, {255, 0, 0, 255}));
    const auto loadAll = [this](int count) {
        for (int frame = 0; frame < 10 && number("loaded") < count; ++frame) {
            frames(1);
        }
        ASSERT_EQ(count, number("loaded"));
    };
    page.script().evaluate(
        "var loaded = 0, out = document.createElement('canvas').getContext('2d');"
        "function image(src) { var e = document.createElement('img'); e.onload = function () { ++loaded; };"
        "  e.src = src; return e; }"
        "function show(e, left) { e.setAttribute('style', 'position:absolute; top:20px; left:' + left + 'px');"
        "  document.body.appendChild(e); }"
        "function drawn(e) { out.clearRect(0, 0, 4, 4); out.drawImage(e, 0, 0);"
        "  return Array.prototype.slice.call(out.getImageData(1, 1, 1, 1).data).join(); }"
        "var early = image('red.png');");
    loadAll(1);
    page.script().evaluate(
        "show(early, 10); var own = document.createElement('canvas'); own.screencanvas = 'false';"
        "var gl = own.getContext('webgl'); gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());"
        "function upload(e) { gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, e);"
        "  return gl.getError(); }"
        "var kept = image('red.png'), shown = image('red.png'), inline = image('" +
        dataURI("png", flatPng(4, 4, {255, 0, 0, 255})) + "'), gone = image('gone.png');");
    ASSERT_TRUE(page.renderer().isWebGLMode());
    loadAll(5);
    page.script().evaluate("show(shown, 50);");
    frames(2);
    EXPECT_EQ("0,0,0,0,0",
              page.script().text(page.script().evaluate("[early, kept, shown, inline, gone].map(upload).join()")));
    std::remove((roots.packageFolder + "/gone.png").c_str());
    page.script().evaluate("show(kept, 30); show(inline, 70); show(gone, 90);");
    page.script().beginLogCapture();
    frames(2);
    const std::string log = page.script().endLogCapture();
    const std::vector<uint8> screen = page.screenPixels();
    std::string onThePage;
    for (const int left : {10, 30, 50, 70, 90}) {
        const uint8* pixel = &screen[(22 * 320 + left + 2) * 4];
        onThePage += (onThePage.empty() ? "" : " ") + std::to_string(pixel[0]) + "," + std::to_string(pixel[1]) + "," +
                     std::to_string(pixel[2]);
    }
    EXPECT_EQ("255,0,0 255,0,0 255,0,0 255,0,0 0,0,0", onThePage);
    EXPECT_TRUE(testsupport::Logged(log, "QPLX_LOG_ERROR", "Error reloading texture from src 'gone.png'"));
    EXPECT_EQ(1u, testsupport::timesLogged(log, "Error reloading texture from src 'gone.png'")) << "not every frame";
    EXPECT_EQ("255,0,0,255|255,0,0,255|255,0,0,255|255,0,0,255|0,0,0,0",
              page.script().text(page.script().evaluate("[early, kept, shown, inline, gone].map(drawn).join('|')")));
}

// The load step of a src given again before it ran gives its turn to the next task: the pictures asked for after an
// image given a hundred srcs load a frame later, not a hundred.
TEST_F(JSImageTest, TheLoadStepsOfSrcsGivenAgainTakeNoFrame) {
    write("one.png", flatPng(2, 2, {0, 0, 255, 255}));
    page.script().evaluate("var uri = '" + dataURI("png", flatPng(3, 3, {255, 0, 0, 255})) + "';");
    page.script().evaluate("var events = [], busy = new Image(), next = new Image(), frame = 0;"
                           "busy.onload = function () { events.push('busy ' + busy.width + ' in frame ' + frame); };"
                           "next.onload = function () { events.push('next in frame ' + frame); };"
                           "for (var i = 0; i < 100; ++i) { busy.src = i % 2 ? uri : 'one.png'; }"
                           "next.src = uri;");
    for (int frame = 1; frame <= 5; ++frame) {
        page.script().evaluate("frame = " + std::to_string(frame) + ";");
        frames(1);
    }
    EXPECT_EQ("busy 3 in frame 1,next in frame 2", page.script().text(page.script().evaluate("events.join()")));
}

// Runs script over a cleared stretch of stack, where no word left by an earlier call keeps a dropped object alive for
// the collections it makes; answers its value's text.
__attribute__((noinline)) std::string textOnClearedStack(testsupport::PageTestHost& page, const std::string& script) {
    testsupport::clearStackBelowCaller();
    const JSValueRef value = page.script().evaluate(script);
    return value != nullptr ? page.script().text(value) : "(script failed)";
}

// A picture from the network whose body finds the waiting room full (a level holds the whole budget, and the frame's
// collections that give nothing back are spent when it arrives) lets go of its body and waits holding nothing; the
// game then lets go of its level, and the collection made for the picture finds room: the body is fetched again and the
// picture loads.
TEST_F(JSImageTest, APictureFromTheNetworkThatFindsTheWaitingRoomFullWaitsAndIsFetchedAgain) {
    const testsupport::VirtualTime headless;
    testsupport::LoopbackServer server;
    ASSERT_TRUE(server.isRunning());
    // The page loads over HTTP, as a game does.
    page.application().webUtils = std::make_shared<ios::com::tessarine::core::util::IOSWebUtils>();
    page.application().xmlHttpRequest = std::make_shared<ios::com::tessarine::core::net::IOSXMLHttpRequest>();
    com::tessarine::core::util::MemoryBudget& budget = WebKitContext::getInstance()->getMemoryBudget();
    budget.setLimit(budget.getUsed() + (64 << 10));
    std::ifstream file(std::string(PEVRIXJS_SCRIPT_FIXTURES) + "/large-picture-file.png",
                       std::ios::binary | std::ios::ate);
    ASSERT_GT(static_cast<uint64>(file.tellg()), budget.getLimit() / 4) << "more than the waiting room's share";
    page.script().evaluate("function small(count) { var made = [];"
                           "  for (var i = 0; i < count; ++i) { var c = document.createElement('canvas');"
                           "    c.width = 64; c.height = 64; if (c.getContext('2d')) made.push(c); }"
                           "  return made; }"
                           "var level = [];"
                           "for (var more = small(1); more.length; more = small(1)) level.push(more[0]);"
                           "var events = [], image = new Image();"
                           "image.onload = function () { events.push('load ' + image.width); };"
                           "image.onerror = function () { events.push('error'); };"
                           "image.src = '" +
                           server.url("/fixtures/large-picture-file.png") + "';");
    // Each frame the game is refused twice, holding its level, until the body arrives and waits.
    WebKitContext* const context = WebKitContext::getInstance();
    // The server answers in its own time: the deadlines only keep a run that never ends from hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline && context->getWaitingRequestCount() == 0 &&
           text("events.length") == "0") {
        platform::Clock::advance(1000000000 / 60);
        page.renderer().renderScene();
        EXPECT_EQ("0", textOnClearedStack(page, "small(2).length")) << "refused";
        page.script().runMainLoop();
        usleep(1000);
    }
    EXPECT_EQ("", text("events.join()"));
    ASSERT_EQ(1u, context->getWaitingRequestCount()) << "the picture waits";
    EXPECT_EQ(0u, context->getWaitingRoomUsed()) << "holding nothing";
    textOnClearedStack(page, "level = [];");
    const auto again = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < again && text("events.length") == "0") {
        platform::Clock::advance(1000000000 / 60);
        testsupport::clearStackBelowCaller();
        frames(1);
        usleep(1000);
    }
    EXPECT_EQ("load 32", text("events.join()"));
}

TEST_F(JSImageTest, BadInputFiresErrorAndLogsWhy) {
    const Bytes red = flatPng(4, 4, {255, 0, 0, 255});
    write("truncated.png", testsupport::imagefixtures::firstHalf(red));
    write("garbage.jpg", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3, 4, 5, 6, 7, 8});
    write("header.gif", Bytes{'G', 'I', 'F', '8', '9', 'a'});
    write("empty.png", Bytes());
    write("text.png", Bytes{'n', 'o', ' ', 'p', 'i', 'c'});
    const uint32 maximum = page.renderer().getGraphicsContext()->getMaxTextureSize();
    write("wide.png", png(maximum + 1, 1, PNG_COLOR_TYPE_GRAY, 8, Bytes(maximum + 1, 128)));
    const std::string base64 = dataURI("png", red).substr(std::string("data:image/png;base64,").size());
    const struct {
        std::string src;
        std::string logged;
    } cases[] = {
        {"truncated.png", "\n Failed to load Image: truncated.png"},
        {"garbage.jpg", "\n Failed to load Image: garbage.jpg"},
        {"header.gif", "\n Failed to load Image: header.gif"},
        {"empty.png", "\n Failed to load Image: empty.png"},
        {"text.png", "\n Failed to load Image: text.png"},
        {"missing.png", "\n Exception loading Image: missing.png Exception: File not found"},
        {"data:image/png;base64" + base64, "The given image src has no data"},
        {"data:image/png," + base64, "The given image src format is not base64"},
        {"data:image/png;utf8," + base64, "The given image src format is not base64"},
        {"data:image/png;base64,@@@@", "\n Failed to load Image: data:image"},
        {"data:image/png;base64,", "\n Failed to load Image: data:image"},
        {"data:image/", "The given image src format is not base64"},
        {"wide.png", "wide.png image (" + std::to_string(maximum + 1) + "x1) exceeds max texture size (" +
                         std::to_string(maximum) + ")"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.src.substr(0, 40));
        page.script().evaluate("var failed = 0, loaded = 0; var image = new Image(); image.onerror = function () { ++failed; };"
                               "image.onload = function () { ++loaded; }; image.src = '" + item.src + "';");
        page.script().beginLogCapture();
        frames(2);
        const std::string log = page.script().endLogCapture();
        EXPECT_EQ(1, number("failed"));
        EXPECT_EQ(0, number("loaded"));
        EXPECT_FALSE(JSValueToBoolean(page.context(), page.script().evaluate("image.complete")));
        EXPECT_NE(std::string::npos, log.find(item.logged)) << log;
        EXPECT_NE(std::string::npos, log.find("QPLX_LOG_ERROR: [JS]")) << log;
    }
}

TEST_F(JSImageTest, ImagesOfOneSourceShareOneFrameUntilDisposed) {
    write("red.png", flatPng(4, 2, {255, 0, 0, 255}));
    page.script().evaluate("var first = new Image(); first.src = 'red.png';");
    frames(2);
    page.script().evaluate("var second = new Image(); second.src = 'red.png';");
    page.script().beginLogCapture();
    frames(1);
    EXPECT_TRUE(testsupport::Logged(page.script().endLogCapture(), "QPLX_LOG_DEBUG", "\n Image Loaded from cache: red.png"));
    ASSERT_TRUE(node("first")->getTextureFrame());
    EXPECT_EQ(node("first")->getTextureFrame(), node("second")->getTextureFrame());
    EXPECT_EQ(4, number("second.width"));
    EXPECT_EQ(2u, ImageCache::getNodes("red.png").size());

    page.script().evaluate("second.dispose(); var third = new Image(); third.src = 'red.png';");
    EXPECT_EQ(0u, node("first")->getTextureFrame()->getTexture()->getName()) << "dispose blanks every sharer";
    EXPECT_FALSE(node("first")->isVisible());
    page.script().beginLogCapture();
    frames(2);
    const std::string log = page.script().endLogCapture();
    EXPECT_EQ(std::string::npos, log.find("Image Loaded from cache")) << "the third is fetched anew";
    EXPECT_NE(node("first")->getTextureFrame(), node("third")->getTextureFrame());
    EXPECT_NE(0u, node("third")->getTextureFrame()->getTexture()->getName());
}

TEST_F(JSImageTest, ANewSrcOnASharedImageLeavesTheOtherPictureAndTheCacheIntact) {
    write("red.png", flatPng(4, 2, {255, 0, 0, 255}));
    write("blue.png", flatPng(8, 8, {0, 0, 255, 255}));
    page.script().evaluate("var first = new Image(); first.src = 'red.png';");
    frames(2);
    page.script().evaluate("var second = new Image(); second.src = 'red.png';");
    frames(1);
    page.script().evaluate("second.src = 'blue.png';");
    frames(2);
    EXPECT_EQ(4, node("first")->getTextureFrame()->getTexture()->getContentSizeInPixels().width)
        << "the first image keeps its picture";
    EXPECT_EQ(8, node("second")->getTextureFrame()->getTexture()->getContentSizeInPixels().width);
    EXPECT_EQ(std::vector<WebKitTexture*>{node("first").get()}, ImageCache::getNodes("red.png"));

    page.script().evaluate("var third = new Image(); third.src = 'red.png';");
    frames(1);
    EXPECT_EQ(node("first")->getTextureFrame(), node("third")->getTextureFrame()) << "the old source's picture";
    EXPECT_EQ(4, number("third.width"));

    // An image that changed its source and then ended is listed under neither source.
    WebKitTexture* second = node("second").get();
    node("second")->end();
    for (const char* source : {"red.png", "blue.png"}) {
        const std::vector<WebKitTexture*> listed = ImageCache::getNodes(source);
        EXPECT_EQ(listed.end(), std::find(listed.begin(), listed.end(), second)) << source;
    }
}

TEST_F(JSImageTest, ATextureDroppedFromADataURIImageIsRebuiltFromItsSrc) {
    page.script().evaluate("var image = new Image(); image.src = '" + dataURI("png", flatPng(3, 3, {0, 255, 0, 255})) + "';");
    frames(1);
    const SPWebKitTexture image = node("image");
    image->releaseTexture();
    ASSERT_EQ(0u, image->getTextureFrame()->getTexture()->getName());
    page.script().beginLogCapture();
    image->reloadTextureFromSrc();
    const std::string log = page.script().endLogCapture();
    EXPECT_NE(0u, image->getTextureFrame()->getTexture()->getName()) << log;
    EXPECT_EQ(3, image->getTextureFrame()->getTexture()->getContentSizeInPixels().width);
    EXPECT_EQ(std::string::npos, log.find("Error reloading texture")) << log;
}

TEST_F(JSImageTest, DocumentMakesImagesByTagByTheImageNameAndFromMarkup) {
    page.script().evaluate("var byTag = document.createElement('img'); var byName = document.createElement('image');");
    EXPECT_TRUE(JSValueToBoolean(page.context(), page.script().evaluate(
        "byTag instanceof Image && byName instanceof HTMLImageElement && byTag.tagName == 'img' && byTag.complete === false")));
    page.script().evaluate("var holder = document.createElement('div'); document.body.appendChild(holder);"
                           "holder.innerHTML = '<img src=\"" + dataURI("png", flatPng(5, 4, {0, 0, 255, 255})) + "\" />';");
    frames(1);
    EXPECT_EQ(5, number("holder.firstChild.width")) << "the markup's src attribute loads the picture";
}

TEST_F(JSImageTest, APageOfImagesMatchesItsGolden) {
    write("red.png", flatPng(40, 20, {255, 0, 0, 255}));
    write("green.png", flatPng(20, 40, {0, 255, 0, 255}));
    page.script().evaluate(R"(
        document.body.style.setProperty('background-color', '#204060');
        function place(src, css, parent) {
            var image = document.createElement('img');
            (parent || document.body).appendChild(image);
            image.setAttribute('style', css);
            image.src = src;
            return image;
        }
        function box(css) {
            var div = document.createElement('div');
            document.body.appendChild(div);
            div.setAttribute('style', css);
            return div;
        }
        // Scaled images are centred in a box of their parent's size at the page's corner: drawn first, under the rest.
        place('green.png', 'qplxscale:aspectfill', box('position:absolute; left:0px; top:0px; width:200px; height:100px; background-color:black'));
        place('red.png', 'qplxscale:aspectfit', box('position:absolute; left:0px; top:0px; width:60px; height:60px; background-color:white'));
        place('red.png', 'position:absolute; left:220px; top:10px');
        place('green.png', 'position:absolute; left:220px; top:100px; width:60px; height:30px');
        place('red.png', 'position:absolute; left:220px; top:300px; visibility:hidden');
    )");
    frames(10);
    const std::vector<uint8> pixels = page.screenPixels();
    EXPECT_TRUE(testsupport::GoldenImages::matches("image-page-gles2.png", 320, 480, pixels));
}

} // namespace
