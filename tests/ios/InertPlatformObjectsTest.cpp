#include <gtest/gtest.h>

#include <string>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/gui/GUICreator.h"
#include "ios/com/tessarine/core/gui/IOSGUICreator.h"

using com::tessarine::core::Class;
using com::tessarine::core::IllegalStateException;
using com::tessarine::core::SPObject;

// The platform objects whose own work comes later are still created by name
// and answer their interfaces, so that the application can hold them.
TEST(InertPlatformObjectsTest, AreCreatedByNameAsTheirInterfaces) {
    const struct {
        const char* name;
        const char* interfaceName;
    } cases[] = {
        {"ios::com::tessarine::core::input::IOSInput", "com::tessarine::core::input::Input"},
        {"ios::com::tessarine::core::util::IOSFontManager", "com::tessarine::core::util::FontManager"},
        {"ios::com::tessarine::core::location::IOSLocationManager", "com::tessarine::core::location::LocationManager"},
        {"ios_osx::com::tessarine::core::location::IOSAndOSXCompassManager",
         "com::tessarine::core::location::CompassManager"},
        {"ios::com::tessarine::core::input::IOSAccelerometer", "com::tessarine::core::input::Accelerometer"},
        {"ios::com::tessarine::core::input::IOSGyroscope", "com::tessarine::core::input::Gyroscope"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SPObject object = Class::forName(c.name)->newInstance();
        ASSERT_TRUE(object);
        EXPECT_EQ(c.name, object->getClass()->getName());
        EXPECT_TRUE(Class::forName(c.interfaceName)->instanceof (object));
    }
}

// It is no object, so the registry knows it but cannot hand one out.
TEST(InertPlatformObjectsTest, GUICreatorIsKnownByNameButMadeDirectly) {
    const std::string name = "ios::com::tessarine::core::gui::IOSGUICreator";
    EXPECT_THROW(Class::forName(name)->newInstance(), IllegalStateException);

    ios::com::tessarine::core::gui::IOSGUICreator creator;
    const com::tessarine::core::gui::GUICreator& asInterface = creator;
    EXPECT_EQ(name, asInterface.getClass()->getName());
}
