#ifndef TESTS_SUPPORT_GRAPHICSCONTEXTFIXTURE_H
#define TESTS_SUPPORT_GRAPHICSCONTEXTFIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "com/tessarine/core/Texture2D.h"
#include "com/tessarine/core/TextureFrame.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "support/HeadlessGLApplication.h"

namespace testsupport {

/*!
 A headless GL application of OpenGL ES 2.0 or 1.1 and the 256 × 256
 targets the graphics contexts' tests draw into: the screen (turned over, as
 the scene renderer draws it, so that it shows upright) or a render target,
 both with a stencil buffer, made by the factory as Context. Skips the test
 when there is no renderer.
*/
template <typename Context> class GraphicsContextFixture : public ::testing::Test {
public:
    static const uint32 SIDE = 256;
    typedef std::shared_ptr<Context> SPContext;

    explicit GraphicsContextFixture(bool openGLES2) : application(openGLES2, SIDE, SIDE) {}

protected:
    void SetUp() override {
        if (!application.ready()) {
            GTEST_SKIP() << "no OpenGL ES renderer of the kind asked for";
        }
    }

    SPContext newContext() {
        return std::dynamic_pointer_cast<Context>(com::tessarine::core::graphics::GraphicsContext::createGraphicsContext());
    }

    SPContext screen() {
        using namespace com::tessarine::core;
        SPContext context = newContext();
        graphics::GraphicsContext::InitializationOptions options;
        options.stencil = true;
        context->init(SIDE, SIDE, -1, options);
        TransformationMatrix flip;
        flip.translate(0.0f, static_cast<float32>(SIDE));
        flip.scale(1.0f, -1.0f);
        context->setBaseTransform(flip);
        context->clear(Color4<float>(0.0f, 0.0f, 0.0f, 1.0f));
        return context;
    }

    /*! multisampling: the sample count asked for (negative: the default). */
    SPContext target(float32 supersampling = 1.0f, uint32 side = SIDE, int32 multisampling = -1) {
        SPContext context = newContext();
        com::tessarine::core::graphics::GraphicsContext::InitializationOptions options;
        options.supersampling = supersampling;
        options.multisampling = multisampling;
        options.stencil = true;
        targetFrame = context->initRenderToTexture(side, side, options);
        return context;
    }

    static std::vector<uint8> pixels(com::tessarine::core::graphics::GraphicsContext& context, uint32 x = 0,
                                     uint32 y = 0, uint32 w = SIDE, uint32 h = SIDE) {
        com::tessarine::core::graphics::SPImageData data = context.getImageData(x, y, w, h, false, nullptr);
        return std::vector<uint8>(data->pixels, data->pixels + static_cast<std::size_t>(data->width) * data->height * 4);
    }

    static std::vector<uint8> pixelAt(com::tessarine::core::graphics::GraphicsContext& context, uint32 x, uint32 y) {
        return pixels(context, x, y, 1, 1);
    }

    HeadlessGLApplication application;
    com::tessarine::core::SPTextureFrame targetFrame;
};

} // namespace testsupport

#endif
