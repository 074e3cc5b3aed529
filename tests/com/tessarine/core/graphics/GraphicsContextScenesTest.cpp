/*
 * Draws every scene of graphicsContextScenes() twice, once through each OpenGL ES context, and
 * compares the pixels with stored PNG goldens. The two suites differ in the flag they give the
 * fixture and in the judging: the first always needs its "gles2-" golden, the second lets the
 * scene's onES1 choose. sceneTestName names the cases of both.
 */
#include <gtest/gtest.h>

#include <string>

#include "com/tessarine/core/graphics/GraphicsContextScenes.h"
#include "support/GoldenImages.h"
#include "support/GraphicsContextFixture.h"

using testsupport::GoldenImages;
using testsupport::OnES1;
using testsupport::Scene;

namespace {

const GoldenImages::Tolerance ES1_TOLERANCE = GoldenImages::ES1_TOLERANCE;

typedef testsupport::GraphicsContextFixture<com::tessarine::core::graphics::GraphicsContext> Fixture;

class GLES2SceneTest : public Fixture, public ::testing::WithParamInterface<Scene> {
public:
    GLES2SceneTest() : Fixture(true) {}
};

class GLES1SceneTest : public Fixture, public ::testing::WithParamInterface<Scene> {
public:
    GLES1SceneTest() : Fixture(false) {}
};

// GoogleTest takes only letters, digits and underscores in a parameter's name, so
// "stroke-80000-vertices" becomes "stroke_80000_vertices". The names must also stay unique: two
// scenes that differ only in '-' against '_' would clash.
std::string sceneTestName(const ::testing::TestParamInfo<Scene>& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        if (ch == '-') {
            ch = '_';
        }
    }
    return name;
}

TEST_P(GLES2SceneTest, MatchesItsGolden) {
    const Scene& scene = GetParam();
    SPContext context = scene.onScreen ? screen() : target();
    scene.draw(*context);
    context->flush();
    EXPECT_TRUE(GoldenImages::matches(std::string("gles2-") + scene.name + ".png", SIDE, SIDE, pixels(*context)));
}

TEST_P(GLES1SceneTest, MatchesItsGolden) {
    const Scene& scene = GetParam();
    SPContext context = scene.onScreen ? screen() : target();
    scene.draw(*context);
    context->flush();
    const std::vector<uint8> picture = pixels(*context);
    const std::string own = std::string("gles1-") + scene.name + ".png";
    switch (scene.onES1) {
    case OnES1::SAME:
        EXPECT_TRUE(GoldenImages::matches(std::string("gles2-") + scene.name + ".png", SIDE, SIDE, picture,
                                          ES1_TOLERANCE, own, false));
        break;
    case OnES1::OWN_GOLDEN:
        EXPECT_TRUE(GoldenImages::matches(own, SIDE, SIDE, picture)) << scene.es1Note;
        break;
    case OnES1::DIFFERS:
        // The scene has been drawn, flushed and read back by now, so an exception on the way still
        // fails the case even though no golden is consulted.
        SUCCEED() << "differs by design: " << scene.es1Note;
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, GLES2SceneTest, ::testing::ValuesIn(testsupport::graphicsContextScenes()),
                         sceneTestName);
INSTANTIATE_TEST_SUITE_P(Scenes, GLES1SceneTest, ::testing::ValuesIn(testsupport::graphicsContextScenes()),
                         sceneTestName);

} // namespace
