// The WebGL binding's cost per call and per frame, at 1024 × 768: prints the
// heap's growth over frames that each make and delete a texture and a
// buffer; for drawArrays, drawElements, uniform4fv (a Float32Array and an
// Array) and uniformMatrix4fv, the nanoseconds and heap allocations of one
// call made by a script (the script's loop included); 5,000 quads drawn one
// call each through the binding and straight through GL; one switch from 2D
// drawing to WebGL and back; and the milliseconds per frame of texImage2D
// from a 1024 × 1024 canvas redrawn each frame and of a full readPixels; and, for
// large draws (a million points, a mesh of 1.5 M 16-bit indices, two
// million points), the growth of the process's peak resident memory while
// the GL draws against what the draw holds of the game's memory budget.
//
//   pevrixjs-bench-webgl [calls]

#include <GLES2/gl2.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "CountedAllocations.h"
#include "com/tessarine/core/Color4.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/service/js/WebKitTexture.h"
#include "com/tessarine/service/js/core/JSWebGLRenderingContext.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "support/PageTestHost.h"

namespace {

using Clock = std::chrono::steady_clock;
using com::tessarine::core::Color4;
using com::tessarine::core::graphics::GraphicsContext;
using com::tessarine::core::graphics::SPGraphicsContext;
using com::tessarine::service::js::WebKitTexture;
using com::tessarine::service::js::core::JSWebGLRenderingContext;
using com::tessarine::service::js::utils::JSUtilities;

const char setup[] = R"(
var vs = gl.createShader(gl.VERTEX_SHADER);
gl.shaderSource(vs, 'attribute vec2 pos; uniform mat4 m; uniform vec4 color; void main() { gl_Position = m * vec4(pos, 0.0, 1.0) + color * 0.0; }');
gl.compileShader(vs);
var fs = gl.createShader(gl.FRAGMENT_SHADER);
gl.shaderSource(fs, 'precision mediump float; void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }');
gl.compileShader(fs);
var p = gl.createProgram(); gl.attachShader(p, vs); gl.attachShader(p, fs); gl.bindAttribLocation(p, 0, 'pos');
gl.linkProgram(p); gl.useProgram(p);
var b = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, b);
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-0.01, -0.01, 0.01, -0.01, 0.01, 0.01, -0.01, 0.01]), gl.STATIC_DRAW);
var e = gl.createBuffer(); gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, e);
gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, new Uint16Array([0, 1, 2, 0, 2, 3]), gl.STATIC_DRAW);
gl.enableVertexAttribArray(0); gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
var color = gl.getUniformLocation(p, 'color'), m = gl.getUniformLocation(p, 'm');
var f4 = new Float32Array([0, 1, 0, 1]), a4 = [0, 1, 0, 1];
var identity = new Float32Array([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]);
gl.uniformMatrix4fv(m, false, identity);
)";

// A field of /proc/self/status in kB ("VmRSS:", "VmHWM:"); 0 when unreadable.
long statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, field.size(), field) == 0) {
            return std::atol(line.c_str() + field.size());
        }
    }
    return 0;
}

// Runs the draw once more after a warm-up, the peak resident size reset to the current one: prints how far the
// peak rose while the GL drew, beside what the draw is charged.
struct LargeDraw {
    const char* label;
    const char* draw;
    int32 count;
};

const LargeDraw largeDraws[] = {
    {"1 M points", "gl.drawArrays(gl.POINTS, 0, 1000000);", 1000000},
    {"1.5 M-index mesh", "gl.drawElements(gl.TRIANGLES, 1500000, gl.UNSIGNED_SHORT, 0);", 1500000},
    {"2 M points", "gl.drawArrays(gl.POINTS, 0, 2000000);", 2000000},
};

// The first large draw of a process, from arrays filled beforehand: its peak resident growth while the GL draws it,
// against what it is charged. Only a process's first draw shows what the GL allocates for one: later ones reuse it.
void drawPeak(testsupport::PageTestHost& page, const LargeDraw& large) {
    page.script().evaluate("var big = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, big);"
                           "var xy = new Float32Array(4000000); for (var i = 0; i < xy.length; ++i)"
                           "  xy[i] = (i % 2000) / 1000 - 1; gl.bufferData(gl.ARRAY_BUFFER, xy, gl.STATIC_DRAW);"
                           "xy = null; gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);"
                           "var indices = new Uint16Array(1500000); for (var i = 0; i < indices.length; ++i)"
                           "  indices[i] = (i * 7919) % 65536; var mesh = gl.createBuffer();"
                           "gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, mesh);"
                           "gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, indices, gl.STATIC_DRAW); indices = null;");
    glFinish();
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = statusKilobytes("VmRSS:");
    page.script().evaluate(large.draw);
    glFinish();
    const double peak = (statusKilobytes("VmHWM:") - before) / 1024.0;
    const double charged = JSWebGLRenderingContext::drawCharge(large.count) / (1024.0 * 1024.0);
    const std::string error = page.script().text(page.script().evaluate("String(gl.getError())"));
    std::printf("%-34s peak +%7.1f MiB, charged %7.1f MiB (%.2f x the peak), GL error %s\n", large.label, peak,
                charged, peak > 0 ? charged / peak : 0.0, error.c_str());
}

// A texture and a buffer made and deleted each frame (a 256 x 256 texture sampled by the program in use, a 64 KiB
// buffer), as a game streaming its pictures does, without a collection between the frames: how far the C heap grew,
// against what it holds. What GL frees at each delete should be handed out again the next frame.
void madeAndDeletedEachFrame(testsupport::PageTestHost& page) {
    page.script().evaluate(
        "var sampling = gl.createProgram();"
        "gl.attachShader(sampling, vs); var sfs = gl.createShader(gl.FRAGMENT_SHADER);"
        "gl.shaderSource(sfs, 'precision mediump float; uniform sampler2D s;"
        "  void main() { gl_FragColor = texture2D(s, vec2(0.5)); }');"
        "gl.compileShader(sfs); gl.attachShader(sampling, sfs); gl.linkProgram(sampling);"
        "function churn() { gl.useProgram(sampling); var t = gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, t);"
        "  gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 256, 256, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);"
        "  var b = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, b);"
        "  gl.bufferData(gl.ARRAY_BUFFER, 65536, gl.STATIC_DRAW); gl.deleteTexture(t); gl.deleteBuffer(b); }");
    const int frames = 1000;
    const struct mallinfo2 before = mallinfo2();
    for (int frame = 0; frame < frames; ++frame) {
        page.script().evaluate("churn();");
        page.renderer().renderScene();
    }
    const struct mallinfo2 after = mallinfo2();
    std::printf("%d frames making and deleting a texture and a buffer: heap %+.1f MiB, in use %+.1f MiB\n", frames,
                (static_cast<double>(after.arena) - static_cast<double>(before.arena)) / (1024.0 * 1024.0),
                (static_cast<double>(after.uordblks) - static_cast<double>(before.uordblks)) / (1024.0 * 1024.0));
    page.script().evaluate("gl.useProgram(p); gl.bindBuffer(gl.ARRAY_BUFFER, b);");
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs the statement calls times in a script loop; prints ns and allocations per call.
void perCall(testsupport::PageTestHost& page, const char* label, const std::string& statement, int calls) {
    const std::string loop = "for (var i = 0; i < " + std::to_string(calls) + "; ++i) { " + statement + " }";
    page.script().evaluate(loop); // warm up
    glFinish();
    const unsigned long allocations = countedAllocations();
    const Clock::time_point start = Clock::now();
    page.script().evaluate(loop);
    glFinish();
    const double milliseconds = millisecondsSince(start);
    std::printf("%-34s %10.1f ns/call %8.2f allocations/call\n", label, milliseconds * 1e6 / calls,
                static_cast<double>(countedAllocations() - allocations) / calls);
}

} // namespace

int main(int argc, char** argv) {
    // "--large-draw N": the Nth large draw alone, in a process of its own (see drawPeak).
    const bool largeDrawOnly = argc > 2 && std::string(argv[1]) == "--large-draw";
    const int calls = argc > 1 && !largeDrawOnly ? std::atoi(argv[1]) : 20000;
    com::tessarine::core::Logger::setMinimumLevel(2);
    testsupport::PageTestHost page(true, 1024, 768);
    if (!page.ready()) {
        std::fprintf(stderr, "no OpenGL ES 2.0 renderer\n");
        return 1;
    }
    com::tessarine::core::Logger::setMinimumLevel(2);
    const JSObjectRef gl =
        JSWebGLRenderingContext::JSClass()->makeObject(page.context(), page.renderer().getGraphicsContext());
    JSUtilities::setPropertyAsObject(page.context(), page.script().globalObject(), "gl", gl, false);
    page.script().evaluate(setup);
    if (largeDrawOnly) {
        const std::size_t index = static_cast<std::size_t>(std::atoi(argv[2]));
        if (index >= sizeof largeDraws / sizeof largeDraws[0]) {
            return 2;
        }
        drawPeak(page, largeDraws[index]);
        return 0;
    }

    // First, while the heap holds none of the free blocks the other figures leave, which would hide its growth.
    madeAndDeletedEachFrame(page);
    std::printf("Calls through the binding (%d each, the script's loop included)\n", calls);
    perCall(page, "empty loop", "", calls);
    perCall(page, "drawArrays", "gl.drawArrays(gl.TRIANGLES, 0, 3);", calls);
    perCall(page, "drawElements", "gl.drawElements(gl.TRIANGLES, 6, gl.UNSIGNED_SHORT, 0);", calls);
    perCall(page, "uniform4fv Float32Array", "gl.uniform4fv(color, f4);", calls);
    perCall(page, "uniform4fv Array", "gl.uniform4fv(color, a4);", calls);
    perCall(page, "uniformMatrix4fv Float32Array", "gl.uniformMatrix4fv(m, false, identity);", calls);

    const int quads = 5000;
    glFinish();
    Clock::time_point start = Clock::now();
    page.script().evaluate("for (var q = 0; q < " + std::to_string(quads) +
                           "; ++q) { gl.drawElements(gl.TRIANGLES, 6, gl.UNSIGNED_SHORT, 0); }");
    glFinish();
    const double binding = millisecondsSince(start);
    start = Clock::now();
    for (int q = 0; q < quads; ++q) {
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    }
    glFinish();
    const double raw = millisecondsSince(start);
    std::printf("%d quads, one draw each: %.2f ms through the binding, %.2f ms straight through GL\n", quads, binding,
                raw);

    const SPGraphicsContext graphics = page.renderer().getGraphicsContext();
    const int switches = 200;
    glFinish();
    start = Clock::now();
    for (int s = 0; s < switches; ++s) {
        graphics->setFillColor(Color4<unsigned char>(0, 0, 255, 255));
        graphics->fillRect(0, 0, 8, 8);
        graphics->flush();
        page.script().evaluate("gl.drawArrays(gl.TRIANGLES, 0, 3);");
    }
    glFinish();
    std::printf("2D to WebGL and back: %.3f ms per switch pair (a rectangle and a draw included)\n",
                millisecondsSince(start) / switches);

    // A 1024 × 1024 canvas redrawn each frame and uploaded; then a full read-back.
    const SPGraphicsContext canvas = GraphicsContext::createGraphicsContext();
    canvas->initRenderToTexture(1024, 1024, GraphicsContext::InitializationOptions());
    page.script().evaluate("var canvasImage = new Image(); gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());"
                           "var pixels = new Uint8Array(1024 * 768 * 4);");
    const auto node = std::dynamic_pointer_cast<WebKitTexture>(page.nodeOf(page.script().global("canvasImage")));
    node->setFramebufferName(static_cast<int32>(canvas->getFramebufferName()));
    node->setSize(1024, 1024);
    const int frames = 20;
    double uploads = 0, reads = 0;
    for (int frame = 0; frame < frames; ++frame) {
        canvas->setFillColor(Color4<unsigned char>(static_cast<unsigned char>(frame * 10), 0, 0, 255));
        canvas->fillRect(0, 0, 1024, 1024);
        canvas->flush();
        glFinish();
        start = Clock::now();
        page.script().evaluate("gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, canvasImage);");
        glFinish();
        uploads += millisecondsSince(start);
        start = Clock::now();
        page.script().evaluate("gl.readPixels(0, 0, 1024, 768, gl.RGBA, gl.UNSIGNED_BYTE, pixels);");
        reads += millisecondsSince(start);
    }
    std::printf("texImage2D of a 1024 x 1024 canvas: %.2f ms per frame\n", uploads / frames);
    std::printf("readPixels of 1024 x 768: %.2f ms per frame\n", reads / frames);

    // Large draws, each the first of a process of its own.
    std::printf("Large draws: peak resident growth while the GL draws, and the draw's charge\n");
    std::fflush(stdout);
    char self[4096] = {0};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    for (std::size_t index = 0; length > 0 && index < sizeof largeDraws / sizeof largeDraws[0]; ++index) {
        const std::string command = "'" + std::string(self) + "' --large-draw " + std::to_string(index);
        if (std::system(command.c_str()) != 0) {
            std::printf("%-34s did not run\n", largeDraws[index].label);
        }
    }
    return 0;
}
