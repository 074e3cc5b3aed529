#ifndef IOS_COM_TESSARINE_CORE_FRAMEWORK_QPLXUIAPPLICATION_H
#define IOS_COM_TESSARINE_CORE_FRAMEWORK_QPLXUIAPPLICATION_H

#include <memory>
#include <string>

#include "ios/FrameScript.h"
#include "ios/ProgramOptions.h"
#include "ios/TouchSimulation.h"

namespace platform {
class MainLoop;
class MemoryPressure;
} // namespace platform

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace framework {

class QPLXUIApplicationDelegate;

/*!
 @class QPLXUIApplication
 The running program: it builds the application through its delegate, runs
 the main loop, turns the window's and the system's notices into the
 delegate's life-cycle calls, and ends the application when the frames are
 done, the window closes or the program is told to stop (SIGINT, SIGTERM, SIGHUP).
 With a simulation file it runs the file's lines before each frame; its
 "dialog" lines answer the open dialogs (gui::IOSDialogResponder), and the
 sensors' lines feed the simulated sensors (SensorSimulation), its "ad"
 lines drive the simulated ad client (platform::SimulatedAdClient), and its
 "memory warning" lines are the system's memory warnings. In a window the
 system's memory pressure gives memory warnings too (platform::MemoryPressure).
 The window's pointers, and the touches file's lines before each frame
 (TouchSimulation), are the touches of the application's window. A URL given
 to open (--open-url) is asked of the application once it has started.
*/
class QPLXUIApplication {
public:
    explicit QPLXUIApplication(const ProgramOptions& options);
    /*! The program over a delegate whose shell is there already (hosted by initWithIOSApplication). */
    QPLXUIApplication(const ProgramOptions& options, std::unique_ptr<QPLXUIApplicationDelegate> delegate);
    ~QPLXUIApplication();

    QPLXUIApplication(const QPLXUIApplication&) = delete;
    QPLXUIApplication& operator=(const QPLXUIApplication&) = delete;

    /*!
     Runs the application to its end; answers the exit status: 0, or 1 after
     any failure. The main loop has then finished for good.
    */
    int run();

    /*! The start: the application is launched, asked the rotation questions, and becomes active. */
    void launch();

    /*!
     The window's notices, as run hears them from the window. Losing the focus
     deactivates an active application and regaining it activates it again;
     minimising suspends it (deactivating it first) and stops the frames, and
     restoring brings it back from suspension and starts them; a resize tells
     the listeners the new drawable size.
    */
    void focusLost();
    void focusGained();
    void minimised();
    void restored();
    void resized();

private:
    enum State { ACTIVE, INACTIVE, BACKGROUND };

    void countFrame();
    // Stops the frames, idle ones too.
    void stopFramesForGood();
    // Registers every source of the simulation file, then reads it (a line naming a source not registered by then
    // is skipped); throws when it cannot be read.
    void readSimulation();
    // Reads the touches file; throws when it cannot be read.
    void readTouches();
    // Watches the system's memory pressure for memory warnings; says once whether it can.
    std::unique_ptr<platform::MemoryPressure> watchMemoryPressure(platform::MainLoop& loop);
    // Asks the application to open url (--open-url) and logs its answer; a failure is logged, the run goes on.
    void openURL(const std::string& url);
    void startFrame();
    bool writeScreenshot() const;

    const ProgramOptions options;
    std::unique_ptr<QPLXUIApplicationDelegate> delegate;
    uint64 framesShown;
    State state;
    std::unique_ptr<FrameScript> simulation;
    std::unique_ptr<TouchSimulation> touches;
    uint64 framesStarted;
};

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
