#ifndef IOS_COM_TESSARINE_CORE_QPLXMULTIPLATFORMANDOBJECTIVECUTILS_H
#define IOS_COM_TESSARINE_CORE_QPLXMULTIPLATFORMANDOBJECTIVECUTILS_H

#include <memory>
#include <string>

#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/util/StringEncoding.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {

namespace framework {
class QPLXGLUIView;
class QPLXTouchEventHandlingUIWindow;
class QPLXUIViewController;
} // namespace framework

/*!
 @class QPLXMultiplatformAndObjectiveCUtils
 Conversions between the platform's values and the core's, and the way in to
 the running application's root view controller and view. No state.
*/
class QPLXMultiplatformAndObjectiveCUtils {
public:
    /*!
     A platform interface orientation as the core's orientation bit: portrait
     (1) 1, upside down (2) 2, landscape left (4) 4, landscape right (3) 8;
     any other value 0.
    */
    static int32 fromUIInterfaceOrientationToOrientation(int orientation);

    /*!
     A platform text-encoding code as a StringEncoding, and back: the codes
     the enumeration holds keep their number, any other gives 0x10000.
    */
    static ::com::tessarine::core::util::StringEncoding fromNSStringEncodingToStringEncoding(uint32 encoding);
    static uint32 fromStringEncodingToNSStringEncoding(::com::tessarine::core::util::StringEncoding encoding);

    /*!
     The encoding an IANA character-set name stands for ("utf-8", "ISO-8859-1",
     "windows-1252", "Shift_JIS" ..., in any case); false for an empty or
     unknown name.
    */
    static bool fromIANACharsetNameToStringEncoding(const std::string& name,
                                                    ::com::tessarine::core::util::StringEncoding& encoding);

    /*! The running application's root view controller; empty when the application is not this platform's. */
    static std::shared_ptr<framework::QPLXUIViewController> getApplicationViewController();

    /*! The running application's root (GL) view; empty when there is none. */
    static std::shared_ptr<framework::QPLXGLUIView> getApplicationView();

    /*! The running application's window; empty when the application is not this platform's. */
    static std::shared_ptr<framework::QPLXTouchEventHandlingUIWindow> getApplicationWindow();

    /*! The game view's bounds in points, where native views go; empty without an application. */
    static ::com::tessarine::core::Rectangle getApplicationViewBounds();

    /*! The screen's scale (pixels per point) from the application's system information; 1 without one. */
    static float32 getMainScreenScale();
};

} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
