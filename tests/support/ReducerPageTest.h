#ifndef TESTS_SUPPORT_REDUCERPAGETEST_H
#define TESTS_SUPPORT_REDUCERPAGETEST_H

#include <gtest/gtest.h>

#include <string>

#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/service/js/WebKitTexture.h"
#include "support/PageTestHost.h"

namespace testsupport {

/*!
 A page on the OpenGL ES version the parameter names (true: 2.0, false:
 1.1), with the texture reducer halving pictures whose texture is wider or
 higher than a threshold of the test's, for the test only: the process's
 threshold and the reducer's rules are put back after it. A test skips
 where no renderer of that kind can be had.
*/
class ReducerPageTest : public ::testing::TestWithParam<bool> {
protected:
    explicit ReducerPageTest(int32 reducerThreshold) : page(GetParam()), reducerThreshold(reducerThreshold) {}

    void SetUp() override {
        if (!page.ready()) {
            GTEST_SKIP() << "no OpenGL ES renderer of the kind asked for";
        }
        using com::tessarine::core::graphics::GraphicsContext;
        threshold = GraphicsContext::getDefaultTextureReducerThreshold();
        GraphicsContext::setDefaultTextureReducerThreshold(reducerThreshold);
    }

    void TearDown() override {
        com::tessarine::core::graphics::GraphicsContext::setDefaultTextureReducerThreshold(threshold);
        com::tessarine::service::js::WebKitTexture::clearTextureReducerRules();
    }

    std::string evaluate(const std::string& script) { return page.script().text(page.script().evaluate(script)); }

    /*! Runs frames, at most 40, until the script condition holds (pictures load on the page's frames); answers
        whether it holds. */
    bool framesUntil(const std::string& condition) {
        for (int frame = 0; frame < 40 && evaluate(condition) != "true"; ++frame) {
            page.renderer().renderScene();
            page.script().runMainLoop();
        }
        return evaluate(condition) == "true";
    }

    PageTestHost page;

private:
    int32 reducerThreshold;
    int32 threshold = -1;
};

} // namespace testsupport

#endif
