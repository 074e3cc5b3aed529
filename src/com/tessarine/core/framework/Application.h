#ifndef COM_TESSARINE_CORE_FRAMEWORK_APPLICATION_H
#define COM_TESSARINE_CORE_FRAMEWORK_APPLICATION_H

#include <deque>
#include <vector>

#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/framework/ApplicationEvent.h"
#include "com/tessarine/core/framework/ApplicationListener.h"
#include "com/tessarine/core/util/Time.h"

// The platform objects are held through their interfaces; the application
// only stores, hands out and tests them, so their declarations suffice here.
namespace vantro {
namespace audio {
class AudioSystem;
} // namespace audio
namespace threading {
class ThreadPool;
} // namespace threading
} // namespace vantro

namespace com {
namespace tessarine {
namespace core {
namespace io {
class FileSystem;
} // namespace io
namespace util {
class Cipher;
class ReusedBlock;
class DateTime;
class FontManager;
class GLContext;
class Preferences;
class ResourceManager;
class Scheduler;
class StringUtils;
class Timer;
class Vibrator;
class WebUtils;
} // namespace util
namespace input {
class Accelerometer;
class Gyroscope;
class Input;
} // namespace input
namespace gui {
class GUICreator;
} // namespace gui
namespace location {
class CompassManager;
class LocationManager;
} // namespace location
namespace net {
class SocketCreator;
class XMLHttpRequest;
} // namespace net

namespace framework {

class Application;
class ApplicationContext;
class ApplicationDecisionMaker;
class ApplicationDecisionMakerData;
class ApplicationDecisionMakerResponse;
class SystemInfo;

typedef std::shared_ptr<Application> SPApplication;

/*!
 @class Application
 The running program: the single object that holds the platform objects
 behind their interfaces, the thread pool and the framework, keeps the
 application listeners and delivers the life-cycle notices to them.

 Abstract: the platform subclass creates the platform objects in
 createPlatformLayer and answers the size, orientation and auto-lock
 questions. The platform constructs it once, publishes it with setInstance,
 and everything else reaches it through getInstance. Its state changes on the
 main thread only; other threads only read the instance and its scheduler.
*/
class Application : public Object {
    QPLX_CLASS_OBJECT
public:
    typedef void (ApplicationListener::*NotifyApplicationEventMethodPointer)(const SPApplicationEvent&);

    /*!
     @class ApplicationEventNotifier
     Calls one listener operation with one event that every listener of a
     delivery shares.
    */
    class ApplicationEventNotifier {
    public:
        /*! Creates the event (whose source is the published application); throws IllegalArgumentException for an empty
         * handler. */
        ApplicationEventNotifier(NotifyApplicationEventMethodPointer handler, ApplicationEvent::EventType type,
                                 const SPObject& data);

        /*! Throws IllegalArgumentException for an empty listener. */
        void operator()(const SPApplicationListener& listener) const;

    private:
        static SPApplicationEvent makeEvent(ApplicationEvent::EventType type, const SPObject& data);

        NotifyApplicationEventMethodPointer handler;
        SPApplicationEvent event;
    };

    /*! An application still initialised here was never ended: that is logged, and it is released anyway. */
    ~Application() override;

    static SPApplication getInstance();
    static void setInstance(const SPApplication& application);
    static void setCommandLineArguments(int argc, char** argv);
    static int getCommandLineArgumentCount();
    static char** getCommandLineArguments();
    /*! 1: the application renders through a GL context. */
    static int getGraphicsMode();

    /*! Creates every platform object and stores it in its field. */
    virtual void createPlatformLayer() = 0;

    /*!
     Starts the framework: the resource manager, the platform objects (each
     checked), the socket creator, the thread pool, the preferences, then the
     enciphered configuration, from which the application context brings up
     every configured service. The application must be published first.
     Throws IllegalStateException when already initialised or when a platform
     object or the configuration is missing; a failed start leaves the
     application not initialised.
    */
    virtual void init(uint32 width, uint32 height);

    /*!
     Takes the framework down: the context with its services, the thread pool,
     the listeners, the decision maker, the resource manager and the
     preferences. Every step runs even when an earlier one fails; the first
     failure is thrown at the end. Throws IllegalStateException when not
     initialised.
    */
    virtual void end();

    virtual void setFrameInterval(float32 seconds);
    virtual uint32 getWidth();
    virtual uint32 getWidthInPixels();
    virtual uint32 getHeight();
    virtual uint32 getHeightInPixels();
    virtual util::Time getCurrentTime();
    virtual util::Time getElapsedTime();
    virtual util::Time getAccumulatedTime();
    /*! Does nothing: the program decides itself when it ends. */
    virtual void forceToFinish();
    /*! Makes the platform ask again which orientations are allowed. */
    virtual void forceOrientationUpdate() = 0;
    /*! The screen's idle lock is allowed exactly when enabled is true. */
    virtual void setAutoLockEnabled(bool enabled) = 0;

    std::shared_ptr<ApplicationContext> getApplicationContext() const;
    void setApplicationDecisionMaker(const std::shared_ptr<ApplicationDecisionMaker>& decisionMaker);
    std::shared_ptr<ApplicationDecisionMaker> getApplicationDecisionMaker() const;

    /*!
     Answers a platform question through the main decision maker and, when it
     gives no answer of its own (empty or of type 0), through the other
     decision-maker services in the context's order. Empty without a main
     decision maker.
    */
    std::shared_ptr<ApplicationDecisionMakerResponse>
    makeADecision(const std::shared_ptr<ApplicationDecisionMakerData>& data);

    /*! Appends listener unless it is already registered; throws NullPointerException for an empty one. */
    void addApplicationListener(const SPApplicationListener& listener);
    /*! Removes listener if it is registered; throws NullPointerException for an empty one. */
    void removeApplicationListener(const SPApplicationListener& listener);

    // Each delivers one event, of the operation's type and with data, to every
    // listener registered when the delivery starts, in registration order.
    void notifyApplicationLaunched(const SPObject& data);
    void notifyApplicationFinished(const SPObject& data);
    void notifyApplicationDeactivating(const SPObject& data);
    void notifyApplicationSuspended(const SPObject& data);
    void notifyApplicationActivatingFromSuspension(const SPObject& data);
    void notifyApplicationActivated(const SPObject& data);
    void notifyApplicationTick(const SPObject& data);
    void notifyApplicationEvent(ApplicationEvent::EventType type, const SPObject& data);

    float32 getFrameInterval() const;
    bool isInitialized() const;

    std::shared_ptr<io::FileSystem> getFileSystem() const;
    std::shared_ptr<util::Cipher> getCipher() const;
    std::shared_ptr<util::Scheduler> getScheduler() const;
    std::shared_ptr<util::Timer> getTimer() const;
    /*! A new timer of the same class as the application's. */
    std::shared_ptr<util::Timer> createTimer() const;
    std::shared_ptr<util::GLContext> getGLContext() const;
    std::shared_ptr<vantro::audio::AudioSystem> getMusicAndSound() const;
    std::shared_ptr<util::ResourceManager> getResourceManager() const;
    std::shared_ptr<util::StringUtils> getStringUtils() const;
    std::shared_ptr<util::WebUtils> getWebUtils() const;
    std::shared_ptr<input::Input> getInput() const;
    std::shared_ptr<SystemInfo> getSystemInfo() const;
    /*! A new HTTP request of the same class as the application's prototype request. */
    std::shared_ptr<net::XMLHttpRequest> createXMLHttpRequest() const;
    std::shared_ptr<gui::GUICreator> getGUICreator() const;
    std::shared_ptr<util::FontManager> getFontManager() const;
    std::shared_ptr<location::LocationManager> getLocationManager() const;
    std::shared_ptr<location::CompassManager> getCompassManager() const;
    std::shared_ptr<util::Vibrator> getVibrator() const;
    std::shared_ptr<input::Accelerometer> getAccelerometer() const;
    std::shared_ptr<input::Gyroscope> getGyroscope() const;
    std::shared_ptr<vantro::threading::ThreadPool> getThreadPool() const;

protected:
    /*! Throws IllegalStateException while another application is published. */
    Application();

    void deliver(NotifyApplicationEventMethodPointer handler, ApplicationEvent::EventType type, const SPObject& data);

private:
    SPDictionary loadConfiguration(std::string& text) const;

    // The listeners each delivery under way calls, one list for each level of nesting (a handler may notify in
    // turn); kept, so that a delivery every frame allocates nothing.
    std::deque<std::vector<SPApplicationListener>> deliveryLists;
    size_t deliveryDepth;
    // The memory of the event each delivery makes, reused while no listener keeps the last event.
    std::shared_ptr<util::ReusedBlock> eventMemory;

protected:
    std::shared_ptr<ApplicationContext> applicationContext;
    std::shared_ptr<ApplicationDecisionMaker> applicationDecisionMaker;
    std::vector<SPApplicationListener> applicationListeners;
    float32 frameInterval;
    bool initialized;
    uint32 width;
    uint32 height;
    std::shared_ptr<io::FileSystem> fileSystem;
    std::shared_ptr<util::Cipher> cipher;
    std::shared_ptr<util::Scheduler> scheduler;
    std::shared_ptr<util::Timer> timer;
    std::shared_ptr<util::GLContext> glContext;
    std::shared_ptr<vantro::audio::AudioSystem> musicAndSound;
    std::shared_ptr<util::ResourceManager> resourceManager;
    std::shared_ptr<util::StringUtils> stringUtils;
    std::shared_ptr<util::WebUtils> webUtils;
    std::shared_ptr<input::Input> input;
    std::shared_ptr<net::SocketCreator> socketCreator;
    std::shared_ptr<net::XMLHttpRequest> xmlHttpRequest;
    std::shared_ptr<SystemInfo> systemInfo;
    std::shared_ptr<util::DateTime> dateTime;
    std::shared_ptr<gui::GUICreator> guiCreator;
    std::shared_ptr<util::Preferences> preferences;
    std::shared_ptr<util::FontManager> fontManager;
    std::shared_ptr<location::LocationManager> locationManager;
    std::shared_ptr<location::CompassManager> compassManager;
    std::shared_ptr<util::Vibrator> vibrator;
    std::shared_ptr<input::Accelerometer> accelerometer;
    std::shared_ptr<input::Gyroscope> gyroscope;
    std::shared_ptr<vantro::threading::ThreadPool> threadPool;
};

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com

#endif
