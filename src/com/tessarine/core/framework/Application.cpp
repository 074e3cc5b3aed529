/*
 * Runs the life of the one published Application: init builds and checks the services, the notify
 * methods tell the listeners what happens, and end takes the framework down. setInstance should
 * come before init, because init hands getInstance() to the resource manager. The notify methods
 * go through deliver, which copies the listener list and passes one shared event to its entries.
 * Decisions take another path: makeADecision asks the application's own decision maker first and
 * then the services of the context.
 */
#include "com/tessarine/core/framework/Application.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/framework/ApplicationContext.h"
#include "com/tessarine/core/framework/ApplicationDecisionMaker.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerData.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerResponse.h"
#include "com/tessarine/core/framework/ApplicationGraphicsMode.h"
#include "com/tessarine/core/framework/PListUtils.h"
#include "com/tessarine/core/graphics/Gradient.h"
#include "com/tessarine/core/net/SocketCreatorAsio.h"
#include "com/tessarine/core/net/XMLHttpRequest.h"
#include "com/tessarine/core/util/Cipher.h"
#include "com/tessarine/core/util/Preferences.h"
#include "com/tessarine/core/util/ResourceManagerException.h"
#include "com/tessarine/core/util/ResourceManagerMP.h"
#include "com/tessarine/core/util/ReusedBlockAllocator.h"
#include "com/tessarine/core/util/Timer.h"
#include "vantro/threading/ThreadPool.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::framework::Application)

namespace com {
namespace tessarine {
namespace core {
namespace framework {

namespace {

// The published application. Worker threads read it while the main thread may
// publish or withdraw it, so it is only ever read and written atomically.
// The holder is never destroyed: an application still published when the
// process exits is left to the operating system, because destroying it from
// the holder's own destructor would have its services ask for the instance
// while the holder is half gone.
SPApplication& publishedInstance() {
    // A function-local static is built on first use, thread-safely, so the holder exists even when
    // another static initialiser asks for the instance.
    static SPApplication* const holder = new SPApplication();
    return *holder;
}

// Set together by setCommandLineArguments; until then the count is 0 and the array null.
int commandLineArgumentCount = 0;
char** commandLineArguments = nullptr;

} // namespace

// A delivery every frame allocates no event: while no listener keeps the last one, the next takes its memory.
// Events are made on the main thread; a listener may let one go on any thread.
SPApplicationEvent Application::ApplicationEventNotifier::makeEvent(ApplicationEvent::EventType type,
                                                                    const SPObject& data) {
    const SPApplication application = Application::getInstance();
    // With no published application there is no eventMemory to draw on, so the event takes
    // ordinary heap memory and is given a null application.
    if (!application) {
        return std::make_shared<ApplicationEvent>(application, type, data);
    }
    // allocate_shared asks the allocator for a single block holding both the event and its
    // reference counts, so one reused block is enough for a whole event.
    return std::allocate_shared<ApplicationEvent>(
        util::ReusedBlockAllocator<ApplicationEvent>(application->eventMemory), application, type, data);
}

// The event is made once here and copies of the notifier share it, so the listeners of one
// delivery receive the same event object. The initialiser runs before the null test on handler.
Application::ApplicationEventNotifier::ApplicationEventNotifier(NotifyApplicationEventMethodPointer handler,
                                                                ApplicationEvent::EventType type, const SPObject& data)
    : handler(handler), event(makeEvent(type, data)) {
    if (handler == nullptr) {
        QPLX_THROW(IllegalArgumentException,
                   "Tried to create an ApplicationEventNotifier with a null notifyApplicationMethodPointer");
    }
}

// Called by std::for_each in deliver, once per listener. An exception from the handler goes up
// through deliver, so the listeners after it do not get this event.
void Application::ApplicationEventNotifier::operator()(const SPApplicationListener& listener) const {
    if (!listener) {
        QPLX_THROW(IllegalArgumentException,
                   "ApplicationEventNotifier called with null applicationListener as parameter");
    }
    ((*listener).*handler)(event);
}

// Construction does not publish the object: the test only sees an instance already passed to
// setInstance.
Application::Application()
    : deliveryDepth(0), eventMemory(std::make_shared<util::ReusedBlock>()), frameInterval(1.0f / 60.0f), initialized(false), width(0), height(0) {
    if (getInstance()) {
        QPLX_THROW(IllegalStateException, "There can only be one Application instance.");
    }
}

// After an orderly end() initialized is false and nothing is left to do here.
Application::~Application() {
    if (!initialized) {
        return;
    }
    // Destructors must not throw: the process would end here. Say so, and take the framework down in order.
    QPLX_LOG_ERROR(Exception::decorate("IllegalStateException",
                                       "The Application is still initialized while the destructor call.",
                                       __PRETTY_FUNCTION__, __LINE__));
    // end() rethrows its first failure once its steps are done, so both handlers are needed to
    // keep it inside the destructor.
    try {
        Application::end();
    } catch (const std::exception& e) {
        QPLX_LOG_ERROR("Ending the application in its destructor: %s", e.what());
    } catch (...) {
        QPLX_LOG_ERROR("Ending the application in its destructor: %s", "an exception of an unknown type");
    }
}

// Sets up the services in order of need. The published instance should be this object by now, as
// resourceManager->init receives getInstance(), which is null before setInstance.
void Application::init(uint32 width, uint32 height) {
    if (initialized) {
        QPLX_THROW(IllegalStateException, "Trying to initialize an already initialized application");
    }
    this->width = width;
    this->height = height;
    Logger::setMinimumLevel(Logger::LEVEL_INFO);
    resourceManager = std::make_shared<util::ResourceManagerMP>();
    // Expected to fill the service members tested below; resourceManager is already set when it
    // runs.
    createPlatformLayer();
    // The first missing platform object, in this order, is the one reported.
    const std::pair<bool, const char*> checks[] = {
        {fileSystem != nullptr, "FileSystem"},
        {cipher != nullptr, "Cipher"},
        {timer != nullptr, "Timer"},
        {scheduler != nullptr, "Scheduler"},
        {glContext != nullptr || getGraphicsMode() != 1, "GLContext"},
        {musicAndSound != nullptr, "MusicAndSound"},
        {resourceManager != nullptr, "ResourceManager"},
        {stringUtils != nullptr, "StringUtils"},
        {webUtils != nullptr, "WebUtils"},
        {input != nullptr, "Input"},
        {systemInfo != nullptr, "SystemInfo"},
        {dateTime != nullptr, "DateTime"},
        {xmlHttpRequest != nullptr, "XMLHttpRequest"},
        {preferences != nullptr, "Preferences"},
        {guiCreator != nullptr, "GuiCreator"},
        {fontManager != nullptr, "FontManager"},
        {locationManager != nullptr, "LocationManager"},
        {compassManager != nullptr, "CompassManager"},
        {vibrator != nullptr, "vibrator"},
        {accelerometer != nullptr, "accelerometer"},
        {gyroscope != nullptr, "gyroscope"},
    };
    // The flags were taken when the array was built, after createPlatformLayer. GLContext is
    // demanded only when getGraphicsMode() answers 1; with another mode a null glContext passes.
    for (const auto& check : checks) {
        if (!check.first) {
            QPLX_THROW(IllegalStateException,
                       std::string("The abstract layer has not been correctly initialized. A valid ") + check.second +
                           " instance has not been created.");
        }
    }

    QPLX_LOG_DEBUG("Initializing socket creator...");
    socketCreator = std::make_shared<net::SocketCreatorAsio>();
    QPLX_LOG_DEBUG("Initializing threadpool...");
    threadPool = std::make_shared<vantro::threading::ThreadPool>(3);
    QPLX_LOG_DEBUG("Initializing resource manager...");
    // Has to come before loadConfiguration, which reads the configuration through this manager.
    resourceManager->init(getInstance());
    QPLX_LOG_DEBUG("Resource manager initialized");
    QPLX_LOG_DEBUG("Initializing preferences...");
    preferences->init();
    QPLX_LOG_DEBUG("Preferences initialized");

    applicationContext = std::make_shared<ApplicationContext>();
    QPLX_LOG_DEBUG("Loading framework configuration file...");
    std::string configurationText;
    const SPDictionary configuration = loadConfiguration(configurationText);
    // The context needs the parsed dictionary, so this follows loadConfiguration.
    applicationContext->init(getSPThis<Application>(), configuration);
    QPLX_LOG_DEBUG("%s", configurationText);
    QPLX_LOG_DEBUG("Application framework initialized");
    // Comes last, so an exception in an earlier step leaves isInitialized() false. From here on a
    // second init is refused and end() is allowed.
    initialized = true;
}

// Loads, deciphers (with the default password) and parses the configuration; text receives the plain text.
SPDictionary Application::loadConfiguration(std::string& text) const {
    try {
        // Two failures are told apart: null data ends in an IllegalStateException, while a
        // ResourceManagerException is logged and passed on.
        const SPData ciphered = resourceManager->loadResource("applicationFrameworkConfiguration", nullptr);
        if (!ciphered) {
            throw IllegalStateException("Ciphered framework configuration file (or data) not found.");
        }
        text = cipher->decipherWithPassword(ciphered, "")->toString();
        return PListUtils::parsePList(text);
    } catch (const util::ResourceManagerException& e) {
        QPLX_LOG_ERROR("Ciphered framework configuration file not found.");
        // Throws a new exception that carries over only the message of the caught one.
        throw util::ResourceManagerException(e.getMessage());
    }
}

// Drops the context, thread pool, listeners and decision maker, while platform members such as
// timer and fileSystem stay set. So getThreadPool() and getApplicationContext() answer null
// afterwards, but getTimer() still gives the timer.
void Application::end() {
    if (!initialized) {
        QPLX_THROW(IllegalStateException, "Trying to end a non initialized application");
    }
    // Every step runs, whatever an earlier one did; the first failure is reported at the end.
    std::exception_ptr firstFailure;
    // Runs one step, logs a std::exception and keeps only the first. If the context ends well but
    // resourceManager->end() and preferences->end() both fail, both are logged and the resource
    // manager's exception is rethrown.
    const auto attempt = [&firstFailure](const std::function<void()>& step) {
        try {
            step();
        } catch (const std::exception& e) {
            QPLX_LOG_ERROR("Ending the application: %s", e.what());
            if (!firstFailure) {
                firstFailure = std::current_exception();
            }
        }
    };
    // The context ends first, while the thread pool, listeners and resource manager that its
    // services may use still exist.
    attempt([this] { applicationContext->end(); });
    applicationContext.reset();
    // The pool's workers are background threads: they stop with the services they served.
    threadPool.reset();
    // Releases the listeners from the last added to the first, an order that clear() does not
    // promise.
    while (!applicationListeners.empty()) {
        applicationListeners.pop_back();
    }
    applicationDecisionMaker.reset();
    attempt([this] { resourceManager->end(); });
    attempt([this] { preferences->end(); });
    // Gradient textures are GL objects: they go now, while the GL context is current, and not at exit.
    attempt([] { graphics::Gradient::clearTextureCache(); });
    // Cleared before the rethrow, so after a failed shutdown the destructor does not run end()
    // again.
    initialized = false;
    if (firstFailure) {
        std::rethrow_exception(firstFailure);
    }
}

// Asks the application's own decision maker first and the context's services only if that gives no
// answer; without an own decision maker no service is asked and the result is null. A response
// counts as an answer when it is not null and its type is not 0. Say the own maker answers type 0,
// the first service 0 and the second 2: the second service's response is returned and a third is
// not asked.
std::shared_ptr<ApplicationDecisionMakerResponse>
Application::makeADecision(const std::shared_ptr<ApplicationDecisionMakerData>& data) {
    const auto answered = [](const SPApplicationDecisionMakerResponse& response) {
        return response && response->getType() != 0;
    };
    SPApplicationDecisionMakerResponse response;
    if (!applicationDecisionMaker) {
        return response;
    }
    response = applicationDecisionMaker->makeADecision(data);
    if (answered(response) || !applicationContext) {
        return response;
    }
    for (const SPService& service : applicationContext->getServicesThatAreInstanceOf(
             "com::tessarine::core::framework::ApplicationDecisionMaker")) {
        if (answered(response)) {
            break;
        }
        // The list holds SPService pointers, so the decision maker interface is recovered by a
        // cast; a service that fails it is skipped and the response so far is kept.
        const std::shared_ptr<ApplicationDecisionMaker> decisionMaker =
            std::dynamic_pointer_cast<ApplicationDecisionMaker>(service);
        if (decisionMaker) {
            response = decisionMaker->makeADecision(data);
        }
    }
    // When nobody answers, this is the last response received, which may be null or of type 0, so
    // callers have to test for both.
    return response;
}

// The atomic load answers a copy that shares ownership, so the application lives as long as the
// caller keeps it, even if it is withdrawn meanwhile. Null when none is published.
SPApplication Application::getInstance() {
    return std::atomic_load(&publishedInstance());
}

// Passing null withdraws the application. The previous one loses the holder's reference here, and
// if that was the last, its destructor runs on the calling thread.
void Application::setInstance(const SPApplication& application) {
    std::atomic_store(&publishedInstance(), application);
}

// Keeps the pointer and copies nothing, so argv must stay valid as long as
// getCommandLineArguments() is used; the argv of main does.
void Application::setCommandLineArguments(int argc, char** argv) {
    commandLineArgumentCount = argc;
    commandLineArguments = argv;
}

int Application::getCommandLineArgumentCount() {
    return commandLineArgumentCount;
}

char** Application::getCommandLineArguments() {
    return commandLineArguments;
}

int Application::getGraphicsMode() {
    return getApplicationGraphicsMode();
}

// Only stores the value; 1/60 second, about 0.0167, applies until the first call.
void Application::setFrameInterval(float32 seconds) {
    frameInterval = seconds;
}

uint32 Application::getWidth() {
    return width;
}

// One unit is one pixel here: the answer is the width given to init, as in getWidth. The height
// follows the same rule.
uint32 Application::getWidthInPixels() {
    return width;
}

uint32 Application::getHeight() {
    return height;
}

uint32 Application::getHeightInPixels() {
    return height;
}

// While no timer is set, a default Time is answered instead of using a null pointer.
// getElapsedTime and getAccumulatedTime keep the same rule.
util::Time Application::getCurrentTime() {
    return timer ? timer->getCurrentTime() : util::Time();
}

util::Time Application::getElapsedTime() {
    return timer ? timer->getElapsedTime() : util::Time();
}

util::Time Application::getAccumulatedTime() {
    return timer ? timer->getAccumulatedTime() : util::Time();
}

void Application::forceToFinish() {
}

std::shared_ptr<ApplicationContext> Application::getApplicationContext() const {
    return applicationContext;
}

// Replaces the previous decision maker; null removes it, and makeADecision then answers null
// without asking the services.
void Application::setApplicationDecisionMaker(const std::shared_ptr<ApplicationDecisionMaker>& decisionMaker) {
    applicationDecisionMaker = decisionMaker;
}

std::shared_ptr<ApplicationDecisionMaker> Application::getApplicationDecisionMaker() const {
    return applicationDecisionMaker;
}

// Listeners are compared by pointer, and one already in the list is not added again, so it gets an
// event once per delivery. The list keeps the order of registration, which is also the order of
// delivery.
void Application::addApplicationListener(const SPApplicationListener& listener) {
    if (!listener) {
        QPLX_THROW(NullPointerException, "The given application listener cannot be null.");
    }
    if (std::find(applicationListeners.begin(), applicationListeners.end(), listener) == applicationListeners.end()) {
        applicationListeners.push_back(listener);
    }
}

// Removing a listener that is not in the list has no effect. One removed during a delivery may
// still get that event, as deliver works on a copy.
void Application::removeApplicationListener(const SPApplicationListener& listener) {
    if (!listener) {
        QPLX_THROW(NullPointerException, "The given application listener cannot be null.");
    }
    const std::vector<SPApplicationListener>::iterator found =
        std::find(applicationListeners.begin(), applicationListeners.end(), listener);
    if (found != applicationListeners.end()) {
        applicationListeners.erase(found);
    }
}

// Each nesting level takes its own entry of deliveryLists, indexed by deliveryDepth. An outermost
// tick uses entry 0 and raises the depth to 1; if its handler calls notifyApplicationEvent, that
// delivery uses entry 1, so the two do not share a list.
void Application::deliver(NotifyApplicationEventMethodPointer handler, ApplicationEvent::EventType type,
                          const SPObject& data) {
    // Handlers may add or remove listeners: that takes effect with the next delivery.
    if (deliveryDepth == deliveryLists.size()) {
        deliveryLists.emplace_back();
    }
    std::vector<SPApplicationListener>& listeners = deliveryLists[deliveryDepth];
    // assign reuses the capacity left by earlier deliveries, so a list that has not grown needs no
    // new memory. The copied shared pointers also keep a listener alive if a handler removes it.
    listeners.assign(applicationListeners.begin(), applicationListeners.end());
    // Its destructor runs on a normal return and on an exception alike, so a throwing listener
    // cannot leave deliveryDepth too high.
    struct Level {
        size_t& depth;
        std::vector<SPApplicationListener>& listeners;
        ~Level() {
            listeners.clear(); // the list must not keep the listeners alive
            // Lowered after the clear: dropping the last reference may run a listener's
            // destructor, and a delivery started there must not pick the list being cleared.
            --depth;
        }
    } const level{++deliveryDepth, listeners};
    // Made after Level, so that the cleanup also covers a failure to make the event.
    const ApplicationEventNotifier notifier(handler, type, data);
    std::for_each(listeners.begin(), listeners.end(), notifier);
}

// Pairs a listener method with its event type, as do the methods below up to
// notifyApplicationTick; data reaches the listeners through the event.
void Application::notifyApplicationLaunched(const SPObject& data) {
    deliver(&ApplicationListener::applicationLaunched, ApplicationEvent::APPLICATION_LAUNCHED, data);
}

void Application::notifyApplicationFinished(const SPObject& data) {
    deliver(&ApplicationListener::applicationFinished, ApplicationEvent::APPLICATION_FINISHED, data);
}

void Application::notifyApplicationDeactivating(const SPObject& data) {
    deliver(&ApplicationListener::applicationDeactivating, ApplicationEvent::APPLICATION_DEACTIVATING, data);
}

void Application::notifyApplicationSuspended(const SPObject& data) {
    deliver(&ApplicationListener::applicationSuspended, ApplicationEvent::APPLICATION_SUSPENDED, data);
}

void Application::notifyApplicationActivatingFromSuspension(const SPObject& data) {
    deliver(&ApplicationListener::applicationActivatingFromSuspension,
            ApplicationEvent::APPLICATION_ACTIVATING_FROM_SUSPENSION, data);
}

void Application::notifyApplicationActivated(const SPObject& data) {
    deliver(&ApplicationListener::applicationActivated, ApplicationEvent::APPLICATION_ACTIVATED, data);
}

void Application::notifyApplicationTick(const SPObject& data) {
    deliver(&ApplicationListener::applicationTick, ApplicationEvent::APPLICATION_TICK, data);
}

// The type only goes into the event; the handler is applicationEvent whatever its value, so
// passing APPLICATION_TICK here does not call applicationTick.
void Application::notifyApplicationEvent(ApplicationEvent::EventType type, const SPObject& data) {
    deliver(&ApplicationListener::applicationEvent, type, data);
}

float32 Application::getFrameInterval() const {
    return frameInterval;
}

bool Application::isInitialized() const {
    return initialized;
}

// Like the plain getters below, answers the application's own shared object, or null if it has not
// been set.
std::shared_ptr<io::FileSystem> Application::getFileSystem() const {
    return fileSystem;
}

std::shared_ptr<util::Cipher> Application::getCipher() const {
    return cipher;
}

std::shared_ptr<util::Scheduler> Application::getScheduler() const {
    return scheduler;
}

std::shared_ptr<util::Timer> Application::getTimer() const {
    return timer;
}

// Passes the shared timer to Class::newTypedInstance, where getTimer answers that timer itself.
// createXMLHttpRequest works the same way with xmlHttpRequest.
std::shared_ptr<util::Timer> Application::createTimer() const {
    return Class::newTypedInstance<util::Timer, util::Timer>(timer);
}

// May be null even after init, when getGraphicsMode() answers something other than 1.
std::shared_ptr<util::GLContext> Application::getGLContext() const {
    return glContext;
}

std::shared_ptr<vantro::audio::AudioSystem> Application::getMusicAndSound() const {
    return musicAndSound;
}

std::shared_ptr<util::ResourceManager> Application::getResourceManager() const {
    return resourceManager;
}

std::shared_ptr<util::StringUtils> Application::getStringUtils() const {
    return stringUtils;
}

std::shared_ptr<util::WebUtils> Application::getWebUtils() const {
    return webUtils;
}

std::shared_ptr<input::Input> Application::getInput() const {
    return input;
}

std::shared_ptr<SystemInfo> Application::getSystemInfo() const {
    return systemInfo;
}

std::shared_ptr<net::XMLHttpRequest> Application::createXMLHttpRequest() const {
    return Class::newTypedInstance<net::XMLHttpRequest, net::XMLHttpRequest>(xmlHttpRequest);
}

std::shared_ptr<gui::GUICreator> Application::getGUICreator() const {
    return guiCreator;
}

std::shared_ptr<util::FontManager> Application::getFontManager() const {
    return fontManager;
}

std::shared_ptr<location::LocationManager> Application::getLocationManager() const {
    return locationManager;
}

std::shared_ptr<location::CompassManager> Application::getCompassManager() const {
    return compassManager;
}

std::shared_ptr<util::Vibrator> Application::getVibrator() const {
    return vibrator;
}

std::shared_ptr<input::Accelerometer> Application::getAccelerometer() const {
    return accelerometer;
}

std::shared_ptr<input::Gyroscope> Application::getGyroscope() const {
    return gyroscope;
}

// Null before init and after end(). A caller that keeps the pointer keeps the pool alive past
// end().
std::shared_ptr<vantro::threading::ThreadPool> Application::getThreadPool() const {
    return threadPool;
}

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
