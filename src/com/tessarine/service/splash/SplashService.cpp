/*
 * Runs the start-up sequence as a small state machine: each step loads its textures and schedules
 * the next step, and the last one tells the listeners. Drawing is separate, as every application
 * tick paints the textures that the current step left in the fields. init has to come first,
 * because it reads the settings and empties the listener list, then the listeners are added, then
 * startSplashes is called. A picture or graphics context that fails costs only the drawing, and
 * the sequence still reaches its end.
 */
#include "com/tessarine/service/splash/SplashService.h"

#include <algorithm>
#include <exception>

#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Color4.h"
#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/Int64.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/TextureFrame.h"
#include "com/tessarine/core/TransformationMatrix.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/ServiceContext.h"
#include "com/tessarine/core/util/ResourceManager.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "com/tessarine/service/splash/ResourcePicture.h"
#include "com/tessarine/service/splash/SplashImage.h"

QPLX_REGISTER_CLASS(com::tessarine::service::splash::SplashService)

namespace com {
namespace tessarine {
namespace service {
namespace splash {

using core::framework::Application;
using core::framework::SPApplicationEvent;
using core::framework::SPServiceContext;

namespace {

const int64 DEFAULT_SPLASH_TIME = 2000;

// The steps of the sequence.
const int32 GAME_SPLASH = 0;
const int32 BUILT_IN_SPLASH = 1;
const int32 ENDED = -1;

// The share of the screen's width a SCALE_SHARE_OF_WIDTH picture takes.
const float32 PORTRAIT_WIDTH_SHARE = 0.26f;
const float32 LANDSCAPE_WIDTH_SHARE = 0.17f;

} // namespace

// init registers the picture under this id and showNextSplash loads it by the same id.
const std::string SplashService::BUILT_IN_IMAGE_ID = "pevrixjs_splash_image";

SplashService::SplashService() = default;

SplashService::~SplashService() = default;

uint32 SplashService::getVersionMajor() {
    return 0;
}

uint32 SplashService::getVersionMinor() {
    return 0;
}

uint32 SplashService::getVersionRevision() {
    return 3;
}

std::string SplashService::getVersion() {
    return "splash-0.0.3";
}

void SplashService::init(const SPServiceContext& context) {
    QPLX_LOG_DEBUG("Service initialized!");
    // The bytes are the program's own and live as long as it: no copy is needed.
    core::util::ResourceManager::addStaticResource(
        BUILT_IN_IMAGE_ID, std::make_shared<core::Data>(const_cast<unsigned char*>(SplashImage::PNG_BYTES),
                                                        static_cast<uint32>(SplashImage::PNG_LENGTH), false));
    listeners.clear();
    const int64 time =
        context->getCheckedDefaultValue<core::Int64>("splashTime", core::Int64(DEFAULT_SPLASH_TIME))->int64Value();
    // A negative time would become a delay of ages once read as unsigned: the game would never load.
    if (time < 0) {
        QPLX_LOG_WARNING("The splashTime %lld is negative: the pictures are shown for 0 ms",
                         static_cast<long long>(time));
    }
    // Clamped at both ends before narrowing: -5 becomes 0, and 5000000000 becomes 2147483647
    // instead of wrapping round.
    splashTime = static_cast<int32>(std::min<int64>(std::max<int64>(time, 0), INT32_MAX));
    scaleType = static_cast<int32>(
        context->getCheckedDefaultValue<core::Int64>("scaleType", core::Int64(SCALE_STRETCH))->int64Value());
    portrait = context->getCheckedDefaultValue<core::String>("portrait", core::String(""))->getText();
    landscape = context->getCheckedDefaultValue<core::String>("landscape", core::String(""))->getText();
    showVantroSplash = context->getCheckedDefaultValue<core::Boolean>("showVantroSplash", core::Boolean(true))->boolValue();
}

void SplashService::end() {
    QPLX_LOG_DEBUG("end");
    // The listeners hold services that may hold this one: forgetting them lets both go.
    listeners.clear();
}

void SplashService::dependenciesSolved(const SPServiceContext&) {}

void SplashService::addServiceListener(const SPSplashServiceListener& listener) {
    if (!listener) {
        QPLX_THROW(core::IllegalArgumentException, "The given SPSplashServiceListener cannot be null");
    }
    // Compares pointers, so the same listener added twice is still told once.
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) {
        listeners.push_back(listener);
    }
}

void SplashService::startSplashes() {
    const core::framework::SPApplication application = Application::getInstance();
    try {
        graphicsContext = core::graphics::GraphicsContext::createGraphicsContext();
        graphicsContext->init(application->getWidthInPixels(), application->getHeightInPixels(), -1,
                              core::graphics::GraphicsContext::InitializationOptions());
    } catch (const std::exception& e) {
        // Without a way to draw, the sequence still runs its course so that the game loads.
        QPLX_LOG_ERROR("The splash pictures cannot be drawn: %s", std::string(e.what()));
        // With no context applicationTick returns early, while the delayed steps go on as usual.
        graphicsContext.reset();
    }
    // Set before the calls below: listeners then see isRunning() as true, and with no picture to
    // show showNextSplash reaches the end at once and clears it, which a later assignment would
    // undo.
    running = true;
    notifyStarted();
    showNextSplash();
}

// splashIndex names the step to run next, so each case advances it first; a skipped step calls
// this method again and would otherwise recurse without end. With both pictures and a splashTime
// of 2000, the game's picture appears at once, the built-in one after about 2000 ms, and the end
// comes after about 4000 ms.
void SplashService::showNextSplash() {
    switch (splashIndex) {
    case GAME_SPLASH:
        splashIndex = BUILT_IN_SPLASH;
        // Both ids are needed: with just one of them set the whole step is skipped and takes no
        // time.
        if (portrait.empty() || landscape.empty()) {
            showNextSplash();
            return;
        }
        portraitTexture = loadSplashTexture(portrait);
        landscapeTexture = loadSplashTexture(landscape);
        scheduleNextSplash();
        return;
    case BUILT_IN_SPLASH:
        // The value 2 has no case of its own, so the next call lands in default and ends the
        // sequence.
        splashIndex = BUILT_IN_SPLASH + 1;
        if (!showVantroSplash) {
            showNextSplash();
            return;
        }
        portraitTexture = loadSplashTexture(BUILT_IN_IMAGE_ID);
        if (portraitTexture) {
            portraitTexture->setAntiAliasTexParameters();
        }
        // One picture serves both orientations, and applicationTick draws nothing unless both
        // fields are set. If loading failed, both are now empty, so the game's picture does not
        // stay on screen.
        landscapeTexture = portraitTexture;
        scheduleNextSplash();
        return;
    default:
        splashIndex = ENDED;
        // Listeners are told while isRunning() is still true; it turns false only after the last
        // of them returns.
        notifyFinished();
        running = false;
        return;
    }
}

void SplashService::scheduleNextSplash() {
    // The delayed call holds a shared pointer, which keeps the service alive until the step has
    // run.
    const SPSplashService self = getSPThis<SplashService>();
    Application::getInstance()->getScheduler()->callFunctionAfterDelay([self]() { self->showNextSplash(); },
                                                                       static_cast<uint64>(splashTime));
}

core::SPTexture2D SplashService::loadSplashTexture(const std::string& id) const {
    std::string error;
    // The -1 makes the loader pick the format from the data itself.
    const core::SPTexture2D texture = ResourcePicture::load(id, -1, error);
    if (!texture) {
        // The step keeps its time on screen, with nothing drawn.
        QPLX_LOG_ERROR("The splash picture '%s' cannot be shown: %s", id, error);
    }
    return texture;
}

void SplashService::notifyStarted() {
    // By index over the live list: a listener added meanwhile is told in the same pass.
    for (size_t i = 0; i < listeners.size(); ++i) {
        // The copied pointer keeps the listener alive during its call, even if the call changes
        // the list.
        const SPSplashServiceListener listener = listeners[i];
        listener->onSplashesStarted();
    }
}

void SplashService::notifyFinished() {
    for (size_t i = 0; i < listeners.size(); ++i) {
        const SPSplashServiceListener listener = listeners[i];
        listener->onSplashesFinished();
    }
}

void SplashService::applicationTick(const SPApplicationEvent&) {
    // Also covers a step whose picture failed to load: if either texture is missing, nothing is
    // drawn in either orientation.
    if (!running || !graphicsContext || !portraitTexture || !landscapeTexture) {
        return;
    }
    const core::framework::SPApplication application = Application::getInstance();
    // Read anew on each tick, so a rotated or resized screen gets the right size and texture at
    // the next one.
    const uint32 width = application->getWidthInPixels();
    const uint32 height = application->getHeightInPixels();
    const float32 W = static_cast<float32>(width);
    const float32 H = static_cast<float32>(height);
    graphicsContext->resize(width, height, -1);
    core::TransformationMatrix flip;
    // Mirrors the y axis; the shift by H makes up for the negative scale, which alone would move
    // the picture off the screen.
    flip.translate(0, H);
    flip.scale(1, -1);
    graphicsContext->setTransform(flip);
    // A square screen counts as portrait, as it does in drawnSize.
    const core::SPTexture2D texture = W > H ? landscapeTexture : portraitTexture;
    const core::Dimension2D content = texture->getContentSizeInPixels();
    // While the index is 1 the game's own picture is on screen; the built-in one always fits.
    const int32 type = splashIndex == BUILT_IN_SPLASH ? scaleType : static_cast<int32>(SCALE_FIT);
    const core::Dimension2D drawn = drawnSize(type, W, H, content.width, content.height);
    // Needed because a fitted picture may leave bars at the edges that drawImage does not cover.
    graphicsContext->clear(core::Color4<float>(0, 0, 0, 0));
    // Centres the picture. The offset is negative when it overflows: 1920 wide on a 1080 screen
    // starts at -420, cutting 420 pixels from each side.
    graphicsContext->drawImage(std::make_shared<core::TextureFrame>(texture), (W - drawn.width) / 2,
                               (H - drawn.height) / 2, drawn.width, drawn.height, false);
    graphicsContext->flush();
}

core::Dimension2D SplashService::drawnSize(int32 type, float32 W, float32 H, float32 w, float32 h) {
    // Written as negated comparisons so that NaN is caught along with zero and negative sizes; the
    // divisions below rely on it.
    if (!(w > 0 && h > 0) || !(W > 0 && H > 0)) {
        return core::Dimension2D(0, 0);
    }
    const float32 aspect = w / h;
    // On a 1080 × 1920 screen a square picture has aspect 1 and the screen 0.5625, so this is
    // true: SCALE_FILL gives 1920 × 1920 and SCALE_FIT 1080 × 1080. With equal ratios both
    // branches give the same size.
    const bool screenNarrower = W / H <= aspect;
    switch (type) {
    case SCALE_FILL:
        return screenNarrower ? core::Dimension2D(H * aspect, H) : core::Dimension2D(W, W / aspect);
    case SCALE_FIT:
        return screenNarrower ? core::Dimension2D(W, W / aspect) : core::Dimension2D(H * aspect, H);
    case SCALE_SHARE_OF_WIDTH: {
        // A square picture comes out about 281 pixels wide on a 1080 × 1920 screen and about 326
        // on a 1920 × 1080 one; the height follows from the picture's own ratio.
        const float32 drawnWidth = W * (W <= H ? PORTRAIT_WIDTH_SHARE : LANDSCAPE_WIDTH_SHARE);
        return core::Dimension2D(drawnWidth, drawnWidth * h / w);
    }
    default:
        return core::Dimension2D(W, H);
    }
}

} // namespace splash
} // namespace service
} // namespace tessarine
} // namespace com
