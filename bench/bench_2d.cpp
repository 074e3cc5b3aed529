// The 2D context's frame costs at 1024 × 768 on the headless OpenGL ES 2.0
// renderer: for each scene and count, per steady frame, the GL draw calls,
// texture binds, program switches and uniform uploads, the heap allocations
// of the system (operator new), the median milliseconds (each frame ends with
// glFinish) and the frames per second that makes. Then the sprite scenes on
// OpenGL ES 1.1 ("api=es1.1"), each beside its OpenGL ES 2.0 figures. Figures
// are printed, never judged.
//
// "sprites-raw-gl" draws the sprites of "sprites" in plain GL, without the
// graphics context: the floor the context is measured against. It takes turns
// with "sprites" (also when "sprites" alone is asked for), a few frames each,
// so that both see the same machine load. "bunnies" and "bunnies-raw-gl" do
// the same with the bunny game's frames (bench/run-bunnies.sh) from its 100th
// on: the raw-GL limit that the game's frame rate is compared with.
//
//   pevrixjs-bench-2d [--scene NAME] [--count N] [--frames F] [--alone]
//
// --alone runs a scene without its reference (to time or profile one alone).

#include <GLES2/gl2.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "BunnyField.h"
#include "CountedAllocations.h"
#include "RawGLSprites.h"
#include "com/tessarine/core/Texture2D.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "support/GLCallCounter.h"
#include "support/HeadlessGLApplication.h"

using namespace com::tessarine::core;
using com::tessarine::core::graphics::Gradient;
using com::tessarine::core::graphics::GraphicsContext;
using com::tessarine::core::graphics::SPGraphicsContext;

namespace {

const uint32 WIDTH = 1024;
const uint32 HEIGHT = 768;
const float32 SPRITE_WIDTH = 26.0f;
const float32 SPRITE_HEIGHT = 37.0f;

SPTextureFrame makeTexture(uint32 side, uint8 red, uint8 green) {
    std::vector<uint8> pixels(side * side * 4);
    for (uint32 i = 0; i < side * side; ++i) {
        const uint8 alpha = (i % 7 == 0) ? 128 : 255;
        pixels[i * 4 + 0] = static_cast<uint8>(red * alpha / 255);
        pixels[i * 4 + 1] = static_cast<uint8>(green * alpha / 255);
        pixels[i * 4 + 2] = static_cast<uint8>(((i / side) * 255 / side) * alpha / 255);
        pixels[i * 4 + 3] = alpha;
    }
    SPTexture2D texture = std::make_shared<Texture2D>();
    texture->initWithData(pixels.data(), Texture2D::PIXEL_FORMAT_RGBA8888, side, side,
                          Dimension2D(static_cast<float32>(side), static_cast<float32>(side)));
    return std::make_shared<TextureFrame>(texture);
}

// Positions that stay the same from frame to frame.
float32 spread(uint32 index, uint32 salt, float32 range) {
    uint32 value = index * 2654435761u + salt * 40503u;
    value ^= value >> 13;
    return static_cast<float32>(value % 10007u) / 10007.0f * range;
}

struct Scene {
    std::string name;
    std::vector<uint32> counts;
    std::function<void(GraphicsContext&, uint32 count, uint32 frame)> draw;
    // A scene run after each count of this one, at the same count; it runs on its own only when asked by name.
    std::string reference = "";
};

struct Figures {
    double medianMilliseconds;
    unsigned long draws, binds, programs, uniforms, allocs;
};

// Runs the scenes at count in turn, a block of frames each, until each has had frames steady frames, and gives each
// its figures. Turns keep a scene and its reference under the same machine load; the first frames of a scene, and
// the first of each of its blocks (the one after the other scene changed the GL state), are not counted.
std::vector<Figures> run(GraphicsContext& context, const std::vector<const Scene*>& list, uint32 count,
                         uint32 frames) {
    const uint32 warmUp = 10;
    const uint32 block = list.size() > 1 ? 8 : warmUp + frames;
    std::vector<std::vector<double>> milliseconds(list.size());
    for (std::vector<double>& times : milliseconds) {
        times.reserve(frames);
    }
    std::vector<Figures> figures(list.size(), Figures{0, 0, 0, 0, 0, 0});
    std::vector<uint32> framesRun(list.size(), 0);
    while (milliseconds.back().size() < frames) {
        for (std::size_t index = 0; index < list.size(); ++index) {
            for (uint32 inBlock = 0; inBlock < block && milliseconds[index].size() < frames; ++inBlock) {
                const uint32 frame = framesRun[index]++;
                testsupport::resetGLCallCounts();
                const unsigned long allocationsBefore = countedAllocations();
                const auto start = std::chrono::steady_clock::now();
                context.clear(Color4<float>(0.0f, 0.0f, 0.0f, 1.0f));
                list[index]->draw(context, count, frame);
                context.flush();
                glFinish();
                const auto end = std::chrono::steady_clock::now();
                if (frame < warmUp || (list.size() > 1 && inBlock == 0)) {
                    continue;
                }
                Figures& f = figures[index];
                milliseconds[index].push_back(std::chrono::duration<double, std::milli>(end - start).count());
                const testsupport::GLCallCounts& counts = testsupport::glCallCounts();
                f.draws = std::max<unsigned long>(f.draws, counts.drawElements);
                f.binds = std::max<unsigned long>(f.binds, counts.bindTexture);
                f.programs = std::max<unsigned long>(f.programs, counts.useProgram);
                f.uniforms = std::max<unsigned long>(f.uniforms, counts.uniform);
                f.allocs = std::max(f.allocs, countedAllocations() - allocationsBefore);
            }
        }
    }
    for (std::size_t index = 0; index < list.size(); ++index) {
        std::vector<double>& times = milliseconds[index];
        std::sort(times.begin(), times.end());
        figures[index].medianMilliseconds = times.empty() ? 0.0 : times[times.size() / 2];
    }
    return figures;
}

// The scenes; raw is the plain-GL reference of "sprites", or null where there is none (its shaders are OpenGL
// ES 2.0's: OpenGL ES 1.1 runs "sprites" alone).
std::vector<Scene> scenes(const SPTextureFrame& sprite, const SPTextureFrame& other, const SPTextureFrame& atlas,
                          RawGLSprites* raw) {
    std::vector<Scene> list;
    list.push_back({"sprites",
                    {1000, 5000, 10000},
                    [sprite](GraphicsContext& c, uint32 count, uint32) {
                        for (uint32 i = 0; i < count; ++i) {
                            c.drawImage(sprite, spread(i, 1, WIDTH - SPRITE_WIDTH), spread(i, 2, HEIGHT - SPRITE_HEIGHT),
                                        SPRITE_WIDTH, SPRITE_HEIGHT, false);
                        }
                    },
                    raw != nullptr ? "sprites-raw-gl" : ""});
    if (raw != nullptr) {
        list.push_back({"sprites-raw-gl", {1000, 5000, 10000}, [sprite, raw](GraphicsContext&, uint32 count, uint32) {
                            // GL changes behind the context's back: it puts its own state back before it draws again.
                            GraphicsContext::notifyExternalGLStateChanged();
                            raw->begin();
                            for (uint32 i = 0; i < count; ++i) {
                                raw->add(spread(i, 1, WIDTH - SPRITE_WIDTH), spread(i, 2, HEIGHT - SPRITE_HEIGHT),
                                         SPRITE_WIDTH, SPRITE_HEIGHT);
                            }
                            raw->draw(sprite->getTexture()->getName());
                        }});
    }
    // The bunny game's frames: the bunnies it draws where it draws them, each frame one step on.
    const uint32 settleFrames = 100;
    const auto stepped = [settleFrames](BunnyField& field, uint32 count) {
        if (field.count() != count) {
            field.reset(count, settleFrames);
        }
        field.step();
    };
    const auto gameField = std::make_shared<BunnyField>(WIDTH, HEIGHT, SPRITE_WIDTH, SPRITE_HEIGHT);
    list.push_back({"bunnies",
                    {1000, 5000, 10000},
                    [sprite, gameField, stepped](GraphicsContext& c, uint32 count, uint32) {
                        stepped(*gameField, count);
                        c.clearRect(0, 0, WIDTH, HEIGHT);
                        for (uint32 i = 0; i < count; ++i) {
                            c.drawImage(sprite, static_cast<float32>(gameField->x(i)),
                                        static_cast<float32>(gameField->y(i)), SPRITE_WIDTH, SPRITE_HEIGHT, false);
                        }
                    },
                    raw != nullptr ? "bunnies-raw-gl" : ""});
    if (raw != nullptr) {
        const auto rawField = std::make_shared<BunnyField>(WIDTH, HEIGHT, SPRITE_WIDTH, SPRITE_HEIGHT);
        list.push_back({"bunnies-raw-gl", {1000, 5000, 10000},
                        [sprite, raw, rawField, stepped](GraphicsContext&, uint32 count, uint32) {
                            stepped(*rawField, count);
                            GraphicsContext::notifyExternalGLStateChanged();
                            raw->begin();
                            for (uint32 i = 0; i < count; ++i) {
                                // The plain projection has y up: the canvas's rows are counted from the bottom.
                                raw->add(static_cast<float>(rawField->x(i)),
                                         static_cast<float>(HEIGHT - SPRITE_HEIGHT - rawField->y(i)), SPRITE_WIDTH,
                                         SPRITE_HEIGHT);
                            }
                            raw->draw(sprite->getTexture()->getName());
                        }});
    }
    list.push_back({"sprites-atlas-transforms", {1000, 5000, 10000},
                    [atlas](GraphicsContext& c, uint32 count, uint32 frame) {
                        for (uint32 i = 0; i < count; ++i) {
                            c.save();
                            c.translate(spread(i, 1, WIDTH), spread(i, 2, HEIGHT));
                            c.rotate(static_cast<float32>(i + frame) * 0.01f);
                            c.scale(1.0f + spread(i, 3, 0.5f), 1.0f);
                            const float32 sx = static_cast<float32>((i % 4) * 32);
                            c.drawImage(atlas, sx, 0, 26, 37, -13, -18, SPRITE_WIDTH, SPRITE_HEIGHT, false);
                            c.restore();
                        }
                    }});
    list.push_back({"sprites-two-textures", {1000, 5000, 10000},
                    [sprite, other](GraphicsContext& c, uint32 count, uint32) {
                        for (uint32 i = 0; i < count; ++i) {
                            c.drawImage(i % 2 ? other : sprite, spread(i, 1, WIDTH), spread(i, 2, HEIGHT),
                                        SPRITE_WIDTH, SPRITE_HEIGHT, false);
                        }
                    }});
    list.push_back({"rects-arcs", {500}, [](GraphicsContext& c, uint32 count, uint32) {
                        for (uint32 i = 0; i < count; ++i) {
                            c.setFillColor(Color4<unsigned char>(static_cast<uint8>(i), 128, 200, 255));
                            if (i % 2) {
                                c.fillRect(spread(i, 1, WIDTH), spread(i, 2, HEIGHT), 20, 14);
                            } else {
                                c.beginPath();
                                c.arc(spread(i, 1, WIDTH), spread(i, 2, HEIGHT), 10, 0.0f, 6.2831853f, 0);
                                c.fill();
                            }
                        }
                    }});
    list.push_back({"general-paths", {500}, [](GraphicsContext& c, uint32 count, uint32 frame) {
                        for (uint32 i = 0; i < count; ++i) {
                            const float32 x = spread(i, 1, WIDTH);
                            const float32 y = spread(i, 2, HEIGHT);
                            const float32 wobble = static_cast<float32>(frame % 5);
                            c.setFillColor(Color4<unsigned char>(200, static_cast<uint8>(i), 60, 255));
                            c.beginPath();
                            c.moveTo(x, y);
                            c.lineTo(x + 20 + wobble, y + 30);
                            c.lineTo(x - 10, y + 8);
                            c.lineTo(x + 30, y + 8);
                            c.lineTo(x, y + 30 - wobble);
                            c.closePath();
                            c.fill();
                        }
                    }});
    list.push_back({"texts", {20, 40}, [](GraphicsContext& c, uint32 count, uint32) {
                        c.setFillColor(Color4<unsigned char>(255, 255, 255, 255));
                        for (uint32 i = 0; i < count; ++i) {
                            c.fillText("Score " + std::to_string(i), spread(i, 1, WIDTH - 100),
                                       20 + spread(i, 2, HEIGHT - 40));
                        }
                    }});
    list.push_back({"gradient-same", {1}, [](GraphicsContext& c, uint32, uint32) {
                        Gradient gradient(Point2D(0, 0), Point2D(WIDTH, 0));
                        gradient.addColorStop(0.0f, Color4<float>(1, 0, 0, 1));
                        gradient.addColorStop(1.0f, Color4<float>(0, 0, 1, 1));
                        c.setFillGradient(gradient);
                        c.setFillStyleType(GraphicsContext::STYLE_TYPE_GRADIENT);
                        c.fillRect(0, 0, WIDTH, HEIGHT);
                        c.setFillStyleType(GraphicsContext::STYLE_TYPE_COLOR);
                    }});
    list.push_back({"gradient-new", {1}, [](GraphicsContext& c, uint32, uint32 frame) {
                        Gradient gradient(Point2D(0, 0), Point2D(WIDTH, 0));
                        gradient.addColorStop(0.0f, Color4<float>(1, 0, 0, 1));
                        gradient.addColorStop(1.0f, Color4<float>(0, static_cast<float32>(frame % 997) / 997.0f, 1, 1));
                        c.setFillGradient(gradient);
                        c.setFillStyleType(GraphicsContext::STYLE_TYPE_GRADIENT);
                        c.fillRect(0, 0, WIDTH, HEIGHT);
                        c.setFillStyleType(GraphicsContext::STYLE_TYPE_COLOR);
                    }});
    return list;
}

// ---- OpenGL ES 1.1: the sprite scenes again, for comparison (the frame-time targets are OpenGL ES 2.0's) ----

// The figures of one run, by "scene/count".
typedef std::map<std::string, Figures> FiguresByRun;

std::string runName(const Scene& scene, uint32 count) {
    return scene.name + "/" + std::to_string(count);
}

// Runs the sprite scenes on a headless OpenGL ES 1.1 renderer and prints each beside its OpenGL ES 2.0 figures.
void runOpenGLES1Sprites(const std::string& onlyScene, uint32 onlyCount, uint32 frames, const FiguresByRun& es2) {
    testsupport::HeadlessGLApplication application(false, WIDTH, HEIGHT);
    if (!application.ready()) {
        std::fprintf(stderr, "No OpenGL ES 1.1 renderer: no comparison.\n");
        return;
    }
    const SPGraphicsContext context = GraphicsContext::createGraphicsContext();
    GraphicsContext::InitializationOptions options;
    options.stencil = true;
    context->init(WIDTH, HEIGHT, -1, options);
    const SPTextureFrame sprite = makeTexture(32, 255, 128);
    const SPTextureFrame other = makeTexture(32, 64, 255);
    const SPTextureFrame atlas = makeTexture(128, 200, 200);
    for (const Scene& scene : scenes(sprite, other, atlas, nullptr)) {
        if (scene.name.compare(0, 7, "sprites") != 0 || (!onlyScene.empty() && scene.name != onlyScene)) {
            continue;
        }
        for (uint32 count : scene.counts) {
            if (onlyCount != 0) {
                count = onlyCount;
            }
            const Figures f = run(*context, {&scene}, count, frames).front();
            const auto beside = es2.find(runName(scene, count));
            const double es2Milliseconds = beside != es2.end() ? beside->second.medianMilliseconds : 0.0;
            std::printf("scene=%s count=%u api=es1.1 fps=%.1f median_ms=%.3f draws=%lu allocs=%lu binds=%lu "
                        "es2_fps=%.1f es2_median_ms=%.3f\n",
                        scene.name.c_str(), count, f.medianMilliseconds > 0 ? 1000.0 / f.medianMilliseconds : 0.0,
                        f.medianMilliseconds, f.draws, f.allocs, f.binds,
                        es2Milliseconds > 0 ? 1000.0 / es2Milliseconds : 0.0, es2Milliseconds);
            std::fflush(stdout);
            if (onlyCount != 0) {
                break;
            }
        }
    }
}

// ---- end of the OpenGL ES 1.1 comparison ----

} // namespace

int main(int argc, char** argv) {
    std::string onlyScene;
    uint32 onlyCount = 0;
    uint32 frames = 60;
    bool alone = false;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--alone") == 0) {
            alone = true;
        } else if (hasValue && std::strcmp(argv[i], "--scene") == 0) {
            onlyScene = argv[++i];
        } else if (hasValue && std::strcmp(argv[i], "--count") == 0) {
            onlyCount = static_cast<uint32>(std::strtoul(argv[++i], nullptr, 10));
        } else if (hasValue && std::strcmp(argv[i], "--frames") == 0) {
            frames = std::max<uint32>(1, static_cast<uint32>(std::strtoul(argv[++i], nullptr, 10)));
        }
    }
    FiguresByRun es2Figures;
    std::unique_ptr<testsupport::HeadlessGLApplication> application(
        new testsupport::HeadlessGLApplication(true, WIDTH, HEIGHT));
    if (!application->ready()) {
        std::fprintf(stderr, "No OpenGL ES 2.0 renderer.\n");
        return 1;
    }
    {
        const SPGraphicsContext context = GraphicsContext::createGraphicsContext();
        GraphicsContext::InitializationOptions options;
        options.stencil = true;
        context->init(WIDTH, HEIGHT, -1, options);
        context->setFont(std::make_shared<Font>("sans-serif", 16.0f, Font::PLAIN));
        const SPTextureFrame sprite = makeTexture(32, 255, 128);
        const SPTextureFrame other = makeTexture(32, 64, 255);
        const SPTextureFrame atlas = makeTexture(128, 200, 200);
        RawGLSprites raw(std::max<uint32>(10000, onlyCount), WIDTH, HEIGHT);
        const std::vector<Scene> list = scenes(sprite, other, atlas, &raw);
        const auto find = [&list](const std::string& name) -> const Scene* {
            for (const Scene& scene : list) {
                if (scene.name == name) {
                    return &scene;
                }
            }
            return nullptr;
        };
        const auto report = [&context, frames, &es2Figures](const std::vector<const Scene*>& paired, uint32 count) {
            const std::vector<Figures> figures = run(*context, paired, count, frames);
            // The OpenGL ES 1.1 block shows the scene beside these (never beside its plain-GL reference).
            es2Figures[runName(*paired.front(), count)] = figures.front();
            for (std::size_t index = 0; index < paired.size(); ++index) {
                const Figures& f = figures[index];
                std::printf("scene=%s count=%u fps=%.1f median_ms=%.3f draws=%lu allocs=%lu binds=%lu programs=%lu "
                            "uniforms=%lu\n",
                            paired[index]->name.c_str(), count,
                            f.medianMilliseconds > 0 ? 1000.0 / f.medianMilliseconds : 0.0, f.medianMilliseconds,
                            f.draws, f.allocs, f.binds, f.programs, f.uniforms);
            }
            std::fflush(stdout);
        };
        std::vector<std::string> references;
        for (const Scene& scene : list) {
            if (!scene.reference.empty()) {
                references.push_back(scene.reference);
            }
        }
        for (const Scene& scene : list) {
            const bool asked = scene.name == onlyScene;
            const bool isReference = std::find(references.begin(), references.end(), scene.name) != references.end();
            if ((!onlyScene.empty() && !asked) || (onlyScene.empty() && isReference)) {
                continue;
            }
            const Scene* reference = alone ? nullptr : find(scene.reference);
            const std::vector<uint32> counts = onlyCount != 0 ? std::vector<uint32>{onlyCount} : scene.counts;
            std::vector<const Scene*> paired(1, &scene);
            if (reference != nullptr) {
                paired.push_back(reference);
            }
            for (uint32 count : counts) {
                report(paired, count);
            }
        }
    }
    // One application at a time: the OpenGL ES 2.0 one goes first.
    application.reset();
    runOpenGLES1Sprites(onlyScene, onlyCount, frames, es2Figures);
    return 0;
}
