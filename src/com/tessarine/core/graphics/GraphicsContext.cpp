/*
 * Implements the static half of the 2D drawing interface: process-wide defaults, creation of a
 * context by class name, and the handover of one GL context between the 2D side and an external
 * renderer. The defaults, the listener list and the flag for who holds GL live in one shared
 * object, while the delegate is a separate static pointer. An external change sets the flag and
 * warns the listeners; taking GL back clears it, has the delegate restore the state, then tells
 * the listeners. Creating a context needs an application that already has its GL context.
 */
#include "com/tessarine/core/graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/GLContext.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::graphics::GraphicsContext);

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

namespace {

// Looked up as strings at run time, so renaming or moving either class must be matched here; the
// compiler does not notice a mismatch.
const char* const GLES2_CONTEXT_CLASS = "com::tessarine::core::graphics::gles2::GraphicsContextGLES2";
const char* const GLES1_CONTEXT_CLASS = "com::tessarine::core::graphics::gles1::GraphicsContextGLES1";

// The process-wide defaults and the GL sharing state, as the process starts.
struct Statics {
    int32 defaultMultiSampling = 0;
    // The setter stores only factors above 0, so 0 is read only until the first set.
    float32 defaultSuperSampling = 0.0f;
    bool defaultAntialias = true;
    float32 defaultRenderQuality = 20.0f;
    int32 defaultTextureReducerThreshold = -1;
    // Set at start, so that the first 2D drawing of the process applies the GL state it relies on.
    bool externalRendererActive = true;
    // Raw pointers in registration order, without duplicates; the list never deletes a listener.
    std::vector<GraphicsContext::DirtyListener*> dirtyListeners;
};

// Built on the first call, so code that runs during static initialisation in another source file
// can already use it.
Statics& statics() {
    static Statics values;
    return values;
}

// Each listener registered when the notice starts hears it, even if another one unregisters it meanwhile. The
// few listeners a run has are copied on the stack: a notice may come in every frame, which allocates nothing.
void notifyDirtyListeners(void (GraphicsContext::DirtyListener::*notice)()) {
    const std::vector<GraphicsContext::DirtyListener*>& registered = statics().dirtyListeners;
    constexpr std::size_t FEW = 16;
    // Up to 16 listeners take the stack copy below; 17 or more take a heap copy. Either way a
    // listener may register or unregister others during its call without disturbing the loop. One
    // added meanwhile first hears the next notice, and one removed meanwhile must stay alive until
    // this notice ends.
    if (registered.size() > FEW) {
        const std::vector<GraphicsContext::DirtyListener*> listeners = registered;
        for (GraphicsContext::DirtyListener* listener : listeners) {
            (listener->*notice)();
        }
        return;
    }
    GraphicsContext::DirtyListener* listeners[FEW];
    const std::size_t count = registered.size();
    std::copy(registered.begin(), registered.end(), listeners);
    for (std::size_t i = 0; i < count; ++i) {
        (listeners[i]->*notice)();
    }
}

} // namespace

GraphicsContext::ExternalRendererDelegate* GraphicsContext::externalRendererDelegate = nullptr;

// Defining the destructors here rather than in the header gives each of these abstract classes one
// source file to hold its virtual table on ABIs that place it with the first non-inline virtual
// function.
GraphicsContext::ImageDataAllocator::~ImageDataAllocator() = default;

GraphicsContext::DirtyListener::~DirtyListener() = default;

GraphicsContext::ExternalRendererDelegate::~ExternalRendererDelegate() = default;

GraphicsContext::~GraphicsContext() = default;

SPGraphicsContext GraphicsContext::createGraphicsContext() {
    const framework::SPApplication application = framework::Application::getInstance();
    // A missing application and an application without a GL context both end as a null pointer, so
    // one check covers the two.
    const std::shared_ptr<util::GLContext> glContext = application ? application->getGLContext() : nullptr;
    if (!glContext) {
        QPLX_THROW(IllegalStateException,
                   "A graphics context needs the application's GL context, and the application has none.");
    }
    return Class::newTypedInstance<GraphicsContext>(glContext->isOpenGLES2() ? GLES2_CONTEXT_CLASS
                                                                             : GLES1_CONTEXT_CLASS);
}

void GraphicsContext::setDefaultMultiSampling(int32 samples) {
    // Subtracting the lowest bit rounds towards minus infinity, also for negative counts: 1 gives
    // 0, 4 stays 4 and -3 gives -4.
    statics().defaultMultiSampling = samples - (samples & 1);
}

int32 GraphicsContext::getDefaultMultiSampling() {
    return statics().defaultMultiSampling;
}

void GraphicsContext::setDefaultSuperSampling(float32 factor) {
    // NaN would reach texture sizes: it counts as no factor at all.
    statics().defaultSuperSampling = factor > 0.0f ? factor : 1.0f;
}

float32 GraphicsContext::getDefaultSuperSampling() {
    return statics().defaultSuperSampling;
}

void GraphicsContext::setDefaultAntialias(bool antialias) {
    statics().defaultAntialias = antialias;
}

bool GraphicsContext::getDefaultAntialias() {
    return statics().defaultAntialias;
}

void GraphicsContext::setDefaultRenderQuality(float32 quality) {
    statics().defaultRenderQuality = quality;
}

float32 GraphicsContext::getDefaultRenderQuality() {
    return statics().defaultRenderQuality;
}

void GraphicsContext::setDefaultTextureReducerThreshold(int32 threshold) {
    statics().defaultTextureReducerThreshold = threshold;
}

int32 GraphicsContext::getDefaultTextureReducerThreshold() {
    return statics().defaultTextureReducerThreshold;
}

void GraphicsContext::addDirtyListener(DirtyListener* listener) {
    std::vector<DirtyListener*>& listeners = statics().dirtyListeners;
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) {
        listeners.push_back(listener);
    }
}

void GraphicsContext::removeDirtyListener(DirtyListener* listener) {
    std::vector<DirtyListener*>& listeners = statics().dirtyListeners;
    // remove shifts the remaining listeners forward in their order and erase cuts the tail; for an
    // unregistered listener the tail is empty and nothing changes.
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void GraphicsContext::notifyTextureBindingChanged() {
    notifyDirtyListeners(&DirtyListener::onTextureBindingChanged);
}

void GraphicsContext::notifyExternalGLStateChanged() {
    // Set before the notice, so a listener that asks who holds GL already gets the new answer.
    statics().externalRendererActive = true;
    notifyDirtyListeners(&DirtyListener::onExternalGLStateChanged);
}

void GraphicsContext::takeGLFromExternalRenderer() {
    if (!isExternalRendererActive() || externalRendererDelegate == nullptr) {
        return;
    }
    // Cleared first, so a nested call from the delegate or a listener returns at once instead of
    // restoring again.
    setExternalRendererActive(false);
    // Must come before the notice, which promises the listeners that GL is already back at the 2D
    // baseline.
    externalRendererDelegate->restoreGLState();
    notifyDirtyListeners(&DirtyListener::onGLTakenBack);
}

bool GraphicsContext::isExternalRendererActive() {
    return statics().externalRendererActive;
}

void GraphicsContext::setExternalRendererActive(bool active) {
    // Changes the flag alone: no listener is told and no GL state is restored.
    statics().externalRendererActive = active;
}

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
