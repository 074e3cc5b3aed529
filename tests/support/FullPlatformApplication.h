/*
 * Builds an application on the real platform objects, so that a test can check start-up with the
 * whole layer in place or with chosen parts missing. The test fills the set of names first;
 * creating the platform layer then hands each object, with its name, to one helper that either
 * stores it in the application's field or drops it. The GL context is the exception to the real
 * objects: it has no size, is never current and ignores presenting.
 */
#ifndef TESTS_SUPPORT_FULLPLATFORMAPPLICATION_H
#define TESTS_SUPPORT_FULLPLATFORMAPPLICATION_H

#include <memory>
#include <set>
#include <string>

#include "com/tessarine/core/util/GLContext.h"
#include "com/tessarine/core/util/PreferencesToCipheredFile.h"
#include "ios/com/tessarine/core/framework/IOSSystemInfo.h"
#include "ios/com/tessarine/core/gui/IOSGUICreator.h"
#include "ios/com/tessarine/core/input/IOSAccelerometer.h"
#include "ios/com/tessarine/core/input/IOSGyroscope.h"
#include "ios/com/tessarine/core/input/IOSInput.h"
#include "ios/com/tessarine/core/location/IOSLocationManager.h"
#include "ios/com/tessarine/core/net/IOSXMLHttpRequest.h"
#include "ios/com/tessarine/core/util/IOSFontManager.h"
#include "ios/com/tessarine/core/util/IOSVibrator.h"
#include "ios/com/tessarine/core/util/IOSWebUtils.h"
#include "ios/vantro/audio/IOSAudioSystem.h"
#include "ios_osx/com/tessarine/core/location/IOSAndOSXCompassManager.h"
#include "ios_osx/com/tessarine/core/util/IOSAndOSXDateTime.h"
#include "support/TestApplication.h"

namespace testsupport {

/*! A GL context that draws nowhere: enough for an application that is checked, not shown. */
class NullGLContext : public com::tessarine::core::Object, public com::tessarine::core::util::GLContext {
public:
    void present() override {}
    // The backing is 0 by 0 pixels, so anything sized from it comes out empty.
    uint32 getBackingWidth() override { return 0; }
    uint32 getBackingHeight() override { return 0; }
    float32 getContentScaleFactor() override { return 1.0f; }
    uint32 getDefaultFramebuffer() override { return 0; }
    // Stays false after start too, since start makes nothing current.
    bool isCurrent() override { return false; }
    void stop() override {}
    void start() override {}
    bool isOpenGLES2() override { return true; }
    com::tessarine::core::SPClass getClass() const override { return Object::getClass(); }
};

/*!
 An application whose platform layer is every real Linux platform object (and
 a GL context that draws nowhere), in the order the platform creates them.
 The names in leftOut ("Cipher", "GLContext", ... as the start-up check
 names them) stay empty.
*/
class FullPlatformApplication : public TestApplication {
public:
    // Must be filled before createPlatformLayer runs, which reads it once per object; a later
    // change does not empty a field already set.
    std::set<std::string> leftOut;

    // The short names util, io, input and so on come from the Linux layer's ios namespace through
    // this directive; classes of other namespaces are written out in full.
    void createPlatformLayer() override {
        using namespace ios::com::tessarine::core;
        make("FileSystem", fileSystem, std::make_shared<io::IOSFileSystem>());
        make("Cipher", cipher, std::make_shared<ios_osx::com::tessarine::core::util::IOSAndOSXCipher>());
        make("Timer", timer, std::make_shared<com::tessarine::core::util::DefaultTimer>());
        make("Scheduler", scheduler, std::make_shared<util::IOSScheduler>());
        make("GLContext", glContext, std::make_shared<NullGLContext>());
        make("MusicAndSound", musicAndSound, std::make_shared<vantro::audio::IOSAudioSystem>());
        make("StringUtils", stringUtils, std::make_shared<util::IOSStringUtils>());
        // The field input does not get in the way of input::IOSInput, because a name before :: is
        // looked up among namespaces and types only.
        make("Input", input, std::make_shared<input::IOSInput>());
        make("WebUtils", webUtils, std::make_shared<util::IOSWebUtils>());
        make("SystemInfo", systemInfo, std::make_shared<framework::IOSSystemInfo>());
        make("DateTime", dateTime, std::make_shared<ios_osx::com::tessarine::core::util::IOSAndOSXDateTime>());
        make("GuiCreator", guiCreator, std::make_shared<gui::IOSGUICreator>());
        make("Preferences", preferences, std::make_shared<com::tessarine::core::util::PreferencesToCipheredFile>());
        make("FontManager", fontManager, std::make_shared<util::IOSFontManager>());
        make("LocationManager", locationManager, std::make_shared<location::IOSLocationManager>());
        make("CompassManager", compassManager,
             std::make_shared<ios_osx::com::tessarine::core::location::IOSAndOSXCompassManager>());
        // This name and the next two begin in lower case. The match is exact, so "Vibrator" in
        // leftOut would leave nothing out.
        make("vibrator", vibrator, std::make_shared<util::IOSVibrator>());
        make("accelerometer", accelerometer, std::make_shared<input::IOSAccelerometer>());
        make("gyroscope", gyroscope, std::make_shared<input::IOSGyroscope>());
        make("XMLHttpRequest", xmlHttpRequest, std::make_shared<net::IOSXMLHttpRequest>());
    }

    using Application::applicationListeners;
    using Application::resourceManager;

private:
    // The object is an argument, so it is already constructed when the name is checked: leaving a
    // name out still runs that class's constructor, and only the field goes without it. Field and
    // Made are separate types because the assignment converts the pointer to the concrete class
    // into the field's own pointer type.
    template <typename Field, typename Made> void make(const std::string& name, Field& field, const Made& made) {
        if (leftOut.count(name) == 0) {
            field = made;
        }
    }
};

} // namespace testsupport

#endif
