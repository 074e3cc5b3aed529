#ifndef TESTS_COM_TESSARINE_CORE_GRAPHICS_GRAPHICSCONTEXTSCENES_H
#define TESTS_COM_TESSARINE_CORE_GRAPHICS_GRAPHICSCONTEXTSCENES_H

#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

#include "com/tessarine/core/TextureFrame.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"

namespace testsupport {

/*!
 How the OpenGL ES 1.1 context's picture of a scene is judged. Both contexts
 run every scene; a row says nothing about OpenGL ES 1.1 when it draws alike.
*/
enum class OnES1 {
    /*! Compared with the OpenGL ES 2.0 golden, within the wider tolerance of the fixed-function pipeline. */
    SAME,
    /*! Compared with a golden of its own ("gles1-" + name), where the pipelines draw differently. */
    OWN_GOLDEN,
    /*! Drawn but not compared: the contexts differ by design (the note says how). */
    DIFFERS,
};

/*! A reference scene: drawn into a 256 × 256 screen or render target and compared with its golden. */
struct Scene {
    const char* name;
    bool onScreen;
    std::function<void(com::tessarine::core::graphics::GraphicsContext&)> draw;
    OnES1 onES1 = OnES1::SAME;
    /*! Why OpenGL ES 1.1 has a golden of its own, or differs. */
    const char* es1Note = "";
};

/*! Test names show the scene's name. */
inline void PrintTo(const Scene& scene, std::ostream* out) {
    *out << scene.name;
}

/*! Every scene, in order. */
const std::vector<Scene>& graphicsContextScenes();

/*!
 A premultiplied texture of side × side pixels: four quarters, red, green,
 blue and white (half transparent unless opaque), so that atlas frames and
 patterns show where they come from.
*/
com::tessarine::core::SPTextureFrame makeQuarters(uint32 side, bool opaque);

/*! The spiral of the scene "stroke-80000-vertices", onto a path or a context's current path. */
template <typename Target> void addSpiral(Target& spiral) {
    spiral.moveTo(128, 128);
    for (int i = 1; i <= 20000; ++i) {
        const float32 angle = static_cast<float32>(i) * 0.01f;
        const float32 radius = 4.0f + static_cast<float32>(i) * 0.006f;
        spiral.lineTo(128 + radius * std::cos(angle), 128 + radius * std::sin(angle));
    }
}

} // namespace testsupport

#endif
