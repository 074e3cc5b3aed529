// The bunny game as a plain C++ program: the motion of bench/bunnies (BunnyField) drawn
// by RawGLSprites on a headless 1024 × 768 surface, one draw call and glFinish a frame,
// with nothing of the system but its headless surface. It is the floor the packaged
// game's frame rates and memory are compared with (bench/table.sh).
//
// Usage: pevrixjs-bench-raw-gl [count...]   (default 1000 5000 10000)
// For each count: 100 frames to settle, then 600 timed; prints "count=N fps=F".

#include <GLES2/gl2.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BunnyField.h"
#include "RawGLSprites.h"
#include "platform/HeadlessGLSurface.h"

namespace {

const uint32_t WIDTH = 1024;
const uint32_t HEIGHT = 768;
const uint32_t BUNNY_WIDTH = 26;
const uint32_t BUNNY_HEIGHT = 37;
const uint32_t SETTLE_FRAMES = 100;
const uint32_t TIMED_FRAMES = 600;

// A bunny-sized texture, opaque in its middle and clear at its edges as the picture is.
GLuint makeBunnyTexture() {
    std::vector<uint8_t> pixels(BUNNY_WIDTH * BUNNY_HEIGHT * 4, 0);
    for (uint32_t y = 2; y + 2 < BUNNY_HEIGHT; ++y) {
        for (uint32_t x = 2; x + 2 < BUNNY_WIDTH; ++x) {
            uint8_t* pixel = &pixels[(y * BUNNY_WIDTH + x) * 4];
            pixel[0] = pixel[1] = pixel[2] = pixel[3] = 255;
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, BUNNY_WIDTH, BUNNY_HEIGHT, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return texture;
}

void drawFrame(BunnyField& field, RawGLSprites& sprites, GLuint texture) {
    field.step();
    glClear(GL_COLOR_BUFFER_BIT);
    sprites.begin();
    for (uint32_t i = 0; i < field.count(); ++i) {
        // The plain projection has y up: the canvas's rows are counted from the bottom.
        sprites.add(static_cast<float>(field.x(i)), static_cast<float>(HEIGHT - BUNNY_HEIGHT - field.y(i)), BUNNY_WIDTH,
                    BUNNY_HEIGHT);
    }
    sprites.draw(texture);
    glFinish();
}

} // namespace

int main(int argc, char** argv) {
    std::vector<uint32_t> counts;
    for (int i = 1; i < argc; ++i) {
        counts.push_back(static_cast<uint32_t>(std::strtoul(argv[i], nullptr, 10)));
    }
    if (counts.empty()) {
        counts = {1000, 5000, 10000};
    }
    std::string error;
    const std::unique_ptr<platform::HeadlessGLSurface> surface =
        platform::HeadlessGLSurface::create(WIDTH, HEIGHT, false, error);
    if (!surface || !surface->isOpenGLES2()) {
        std::fprintf(stderr, "No OpenGL ES 2.0 renderer: %s\n", error.c_str());
        return 1;
    }
    const GLuint texture = makeBunnyTexture();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    for (uint32_t count : counts) {
        RawGLSprites sprites(count, WIDTH, HEIGHT);
        BunnyField field(WIDTH, HEIGHT, BUNNY_WIDTH, BUNNY_HEIGHT);
        field.reset(count, 0);
        for (uint32_t frame = 0; frame < SETTLE_FRAMES; ++frame) {
            drawFrame(field, sprites, texture);
        }
        const auto start = std::chrono::steady_clock::now();
        for (uint32_t frame = 0; frame < TIMED_FRAMES; ++frame) {
            drawFrame(field, sprites, texture);
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("count=%u fps=%.1f\n", count, TIMED_FRAMES / seconds);
        std::fflush(stdout);
    }
    glDeleteTextures(1, &texture);
    return 0;
}
