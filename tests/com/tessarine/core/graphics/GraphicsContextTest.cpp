/*
 * Checks the static side of GraphicsContext: the sampling defaults, the dirty listeners, the
 * hand-over of GL to and from an external renderer, and the factory. This state belongs to the
 * process and not to a context, so the tests that change defaults, listeners or the delegate undo
 * that before they end. Only the factory tests set up an application; the others call the static
 * functions directly.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/ClassNotFoundException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "support/HeadlessGLApplication.h"
#include "support/TestApplication.h"

using com::tessarine::core::Class;
using com::tessarine::core::ClassNotFoundException;
using com::tessarine::core::IllegalStateException;
using com::tessarine::core::graphics::GraphicsContext;

namespace {

// Puts the process-wide defaults back after each test.
class GraphicsContextStaticsTest : public ::testing::Test {
protected:
    void TearDown() override {
        GraphicsContext::setDefaultMultiSampling(multiSampling);
        GraphicsContext::setDefaultSuperSampling(superSampling);
    }

    // These initializers run when the fixture is constructed, before the test body, and GoogleTest
    // constructs a new fixture for each test. They therefore hold the values from before the
    // test's own changes, which TearDown writes back.
    const int32 multiSampling = GraphicsContext::getDefaultMultiSampling();
    const float32 superSampling = GraphicsContext::getDefaultSuperSampling();
};

TEST_F(GraphicsContextStaticsTest, MultisamplingIsStoredEven) {
    // Each pair is the value set and the value read back. Odd values go down to the next even one,
    // also below zero: -1 gives -2, where halving with C++ integer division and doubling again
    // would give 0.
    const int32 cases[][2] = {{5, 4}, {4, 4}, {3, 2}, {0, 0}, {-1, -2}};
    for (const auto& c : cases) {
        GraphicsContext::setDefaultMultiSampling(c[0]);
        EXPECT_EQ(c[1], GraphicsContext::getDefaultMultiSampling()) << c[0];
    }
}

TEST_F(GraphicsContextStaticsTest, SupersamplingOfZeroOrLessOrNaNIsOne) {
    // NaN has a row of its own because every ordered comparison with it is false: a check for
    // "zero or less" alone would let it through. The last row shows that a usable factor is kept
    // unrounded.
    const float32 cases[][2] = {{0.0f, 1.0f},
                                {-2.0f, 1.0f},
                                {std::numeric_limits<float32>::quiet_NaN(), 1.0f},
                                {2.5f, 2.5f}};
    for (const auto& c : cases) {
        GraphicsContext::setDefaultSuperSampling(c[0]);
        EXPECT_EQ(c[1], GraphicsContext::getDefaultSuperSampling()) << c[0];
    }
}

// Counts its notices; may remove itself, or another listener, when told that GL state changed.
class CountingListener : public GraphicsContext::DirtyListener {
public:
    // Listeners are registered by address and live on the tests' stacks, so each takes itself off
    // the list before its memory goes. This also runs for listeners that were removed already or
    // never added, so removal has to accept those.
    ~CountingListener() override { GraphicsContext::removeDirtyListener(this); }
    void onTextureBindingChanged() override { ++textureBindings; }
    void onExternalGLStateChanged() override {
        ++externalChanges;
        // The removal happens inside the notification, while GraphicsContext is still going
        // through its listeners. That is the case the self-removal test needs.
        if (toRemove != nullptr) {
            GraphicsContext::removeDirtyListener(toRemove);
        }
    }
    void onGLTakenBack() override { ++takenBack; }
    int textureBindings = 0;
    int takenBack = 0;
    int externalChanges = 0;
    GraphicsContext::DirtyListener* toRemove = nullptr;
};

// The second add must leave no second entry: one notice counts 1, and after a single removal the
// next notice leaves the count at 1. Removing a listener that was never added must not disturb the
// one that was.
TEST(GraphicsContextListenersTest, AListenerAddedTwiceIsToldOnce) {
    CountingListener listener;
    CountingListener neverAdded;
    GraphicsContext::addDirtyListener(&listener);
    GraphicsContext::addDirtyListener(&listener);
    GraphicsContext::removeDirtyListener(&neverAdded);
    GraphicsContext::notifyTextureBindingChanged();
    EXPECT_EQ(1, listener.textureBindings);
    EXPECT_EQ(0, listener.externalChanges);
    GraphicsContext::removeDirtyListener(&listener);
    GraphicsContext::notifyTextureBindingChanged();
    EXPECT_EQ(1, listener.textureBindings);
}

TEST(GraphicsContextListenersTest, AListenerThatRemovesItselfLeavesTheOthersNotified) {
    CountingListener first;
    CountingListener leaving;
    CountingListener last;
    leaving.toRemove = &leaving;
    // The leaving listener stands between the two others, so a loop that skips the next entry
    // after a removal would show as a missing notice for the last one.
    for (CountingListener* listener : {&first, &leaving, &last}) {
        GraphicsContext::addDirtyListener(listener);
    }
    // Cleared first, so that the flag read after the notification can only have been set by it.
    GraphicsContext::setExternalRendererActive(false);
    GraphicsContext::notifyExternalGLStateChanged();
    EXPECT_TRUE(GraphicsContext::isExternalRendererActive());
    EXPECT_EQ(1, first.externalChanges);
    EXPECT_EQ(1, leaving.externalChanges);
    EXPECT_EQ(1, last.externalChanges);
    GraphicsContext::notifyExternalGLStateChanged();
    EXPECT_EQ(2, first.externalChanges);
    EXPECT_EQ(1, leaving.externalChanges);
    EXPECT_EQ(2, last.externalChanges);
}

// The external renderer's delegate puts GL back only while the external renderer holds it, and only once.
TEST(GraphicsContextListenersTest, TakingGLFromTheExternalRendererAsksItsDelegateOnceAndTellsTheListeners) {
    struct CountingDelegate : GraphicsContext::ExternalRendererDelegate {
        void restoreGLState() override { ++restores; }
        int restores = 0;
    } delegate;
    CountingListener listener;
    // The delegate is a process-wide pointer. It is kept here because the test points it at a
    // local object, and the pointer must not outlive that object.
    GraphicsContext::ExternalRendererDelegate* const previous = GraphicsContext::externalRendererDelegate;
    GraphicsContext::addDirtyListener(&listener);

    GraphicsContext::externalRendererDelegate = nullptr;
    GraphicsContext::setExternalRendererActive(true);
    // With no delegate nobody can restore the state, so the call changes nothing: the flag stays
    // set and no listener hears of a take-back.
    GraphicsContext::takeGLFromExternalRenderer();
    EXPECT_TRUE(GraphicsContext::isExternalRendererActive()) << "without a delegate the next 2D drawing sets GL up";
    EXPECT_EQ(0, listener.takenBack);

    GraphicsContext::externalRendererDelegate = &delegate;
    GraphicsContext::takeGLFromExternalRenderer();
    // The first call had the delegate restore GL and cleared the flag. This one finds the flag
    // clear and returns without a second restore or notice, so both counts stay at 1.
    GraphicsContext::takeGLFromExternalRenderer();
    EXPECT_FALSE(GraphicsContext::isExternalRendererActive());
    EXPECT_EQ(1, delegate.restores);
    EXPECT_EQ(1, listener.takenBack);

    GraphicsContext::removeDirtyListener(&listener);
    GraphicsContext::externalRendererDelegate = previous;
    GraphicsContext::setExternalRendererActive(true);
}

TEST(GraphicsContextFactoryTest, NeedsTheApplicationsGLContext) {
    // Two different states are refused with the same exception: here there is no application at
    // all, below there is one without a GL context. Only for the second is the message checked.
    EXPECT_THROW(GraphicsContext::createGraphicsContext(), IllegalStateException);
    testsupport::PublishedApplication application; // no GL context
    try {
        GraphicsContext::createGraphicsContext();
        FAIL() << "a graphics context without a GL context";
    } catch (const IllegalStateException& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("GL context")) << e.what();
    }
}

TEST(GraphicsContextFactoryTest, CreatesTheContextOfTheGLContextsVersionByName) {
    // The application is local to the loop body, so the one for OpenGL ES 2.0 is destroyed before
    // the one for 1.1 is created.
    for (bool openGLES2 : {true, false}) {
        testsupport::HeadlessGLApplication application(openGLES2, 16, 16);
        ASSERT_TRUE(application.ready());
        const std::string name = openGLES2 ? "com::tessarine::core::graphics::gles2::GraphicsContextGLES2"
                                           : "com::tessarine::core::graphics::gles1::GraphicsContextGLES1";
        if (Class::getClassMap()->count(name) == 0) {
            // Until that context is built, the registry's error comes through.
            EXPECT_THROW(GraphicsContext::createGraphicsContext(), ClassNotFoundException) << name;
        } else {
            EXPECT_EQ(name, GraphicsContext::createGraphicsContext()->getClass()->getName());
        }
    }
    // A class that is no graphics context is refused once made, naming the interface.
    try {
        // Image is a registered class, so the lookup by name succeeds and the refusal comes from
        // the type check on the new instance. That is why IllegalStateException is expected here
        // and not ClassNotFoundException.
        Class::newTypedInstance<GraphicsContext>("com::tessarine::core::Image");
        FAIL() << "an image as a graphics context";
    } catch (const IllegalStateException& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("'com::tessarine::core::graphics::GraphicsContext'"))
            << e.what();
    }
}

} // namespace
