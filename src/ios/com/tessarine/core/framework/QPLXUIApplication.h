#ifndef IOS_COM_TESSARINE_CORE_FRAMEWORK_QPLXUIAPPLICATION_H
#define IOS_COM_TESSARINE_CORE_FRAMEWORK_QPLXUIAPPLICATION_H

#include <memory>

#include "ios/ProgramOptions.h"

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
 done, the window closes or the program is told to stop (SIGINT, SIGTERM).
*/
class QPLXUIApplication {
public:
    explicit QPLXUIApplication(const ProgramOptions& options);
    ~QPLXUIApplication();

    QPLXUIApplication(const QPLXUIApplication&) = delete;
    QPLXUIApplication& operator=(const QPLXUIApplication&) = delete;

    /*! Runs the application to its end; answers the exit status: 0, or 1 after any failure. */
    int run();

private:
    enum State { ACTIVE, INACTIVE, BACKGROUND };

    void launch();
    void countFrame();
    void focusLost();
    void focusGained();
    void minimised();
    void restored();
    bool writeScreenshot() const;

    const ProgramOptions options;
    std::unique_ptr<QPLXUIApplicationDelegate> delegate;
    uint64 framesShown;
    State state;
};

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
