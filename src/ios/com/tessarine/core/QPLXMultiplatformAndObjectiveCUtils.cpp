/*
 * Translates orientation and text-encoding values by fixed rules, and finds the running
 * application's view objects for callers that hold no pointer to them. The view controller, the
 * view and the window are reached through runningDelegate, which answers null unless the
 * application is the platform's own; the bounds and the scale ask the general application instead.
 * These lookups are not cached, so a call sees the application as it is at that moment, and each
 * has an answer for when there is none.
 */
#include "ios/com/tessarine/core/QPLXMultiplatformAndObjectiveCUtils.h"

#include <algorithm>
#include <cctype>

#include "com/tessarine/core/framework/SystemInfo.h"
#include "ios/com/tessarine/core/framework/IOSApplication.h"
#include "ios/com/tessarine/core/framework/QPLXUIApplicationDelegate.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {

using ::com::tessarine::core::util::StringEncoding;

namespace {

// The cast gives null for an application of another class just as for none. The result is a plain
// pointer that does not keep the delegate alive, so the callers here use it at once and do not
// store it.
framework::QPLXUIApplicationDelegate* runningDelegate() {
    const auto application = std::dynamic_pointer_cast<framework::IOSApplication>(
        ::com::tessarine::core::framework::Application::getInstance());
    return application ? application->getUIApplicationDelegate() : nullptr;
}

} // namespace

int32 QPLXMultiplatformAndObjectiveCUtils::fromUIInterfaceOrientationToOrientation(int orientation) {
    switch (orientation) {
    case 1:
        return 1;
    case 2:
        return 2;
    // The results are single bits, so this value cannot be passed on as it is: 3 would read as
    // bits 1 and 2 together, portrait and upside down at once.
    case 3:
        return 8;
    case 4:
        return 4;
    default:
        return 0;
    }
}

// A code counts as known when stringEncodingName has a non-empty name for it, so there is no
// second list to keep in step here.
StringEncoding QPLXMultiplatformAndObjectiveCUtils::fromNSStringEncodingToStringEncoding(uint32 encoding) {
    const StringEncoding code = static_cast<StringEncoding>(encoding);
    return ::com::tessarine::core::util::stringEncodingName(code).empty()
               ? ::com::tessarine::core::util::STRING_ENCODING_PROPRIETARY
               : code;
}

// Both sides use the same numbers, so the other direction's check serves here too: a value without
// a name does not reach the platform as it is.
uint32 QPLXMultiplatformAndObjectiveCUtils::fromStringEncodingToNSStringEncoding(StringEncoding encoding) {
    return static_cast<uint32>(fromNSStringEncodingToStringEncoding(static_cast<uint32>(encoding)));
}

// encoding is written only on a match; when the answer is false it keeps the caller's value.
bool QPLXMultiplatformAndObjectiveCUtils::fromIANACharsetNameToStringEncoding(const std::string& name,
                                                                              StringEncoding& encoding) {
    using namespace ::com::tessarine::core::util;
    // Several names may lead to one encoding, so another alias needs only a row of its own. The
    // rows are tried from the top, and the first match wins.
    static const struct {
        const char* name;
        StringEncoding encoding;
    } CHARSETS[] = {
        {"utf-8", STRING_ENCODING_UTF8},
        {"utf8", STRING_ENCODING_UTF8},
        {"us-ascii", STRING_ENCODING_ASCII},
        {"ascii", STRING_ENCODING_ASCII},
        {"iso-8859-1", STRING_ENCODING_ISO_LATIN_1},
        {"latin1", STRING_ENCODING_ISO_LATIN_1},
        {"iso-8859-2", STRING_ENCODING_ISO_LATIN_2},
        {"latin2", STRING_ENCODING_ISO_LATIN_2},
        {"euc-jp", STRING_ENCODING_JAPANESE_EUC},
        {"shift_jis", STRING_ENCODING_SHIFT_JIS},
        {"iso-2022-jp", STRING_ENCODING_ISO_2022_JP},
        {"windows-1250", STRING_ENCODING_WINDOWS_CP1250},
        {"windows-1251", STRING_ENCODING_WINDOWS_CP1251},
        {"windows-1252", STRING_ENCODING_WINDOWS_CP1252},
        {"windows-1253", STRING_ENCODING_WINDOWS_CP1253},
        {"windows-1254", STRING_ENCODING_WINDOWS_CP1254},
        {"macintosh", STRING_ENCODING_MAC_OS_ROMAN},
        {"utf-16", STRING_ENCODING_UNICODE},
        {"utf-16be", STRING_ENCODING_UTF16_BE},
        {"utf-16le", STRING_ENCODING_UTF16_LE},
        {"utf-32", STRING_ENCODING_UTF32},
        {"utf-32be", STRING_ENCODING_UTF32_BE},
        {"utf-32le", STRING_ENCODING_UTF32_LE},
    };
    for (const auto& charset : CHARSETS) {
        const std::string known = charset.name;
        // std::tolower is defined only for the values of an unsigned char and EOF; without the
        // casts, a byte above 0x7f could arrive as a negative number.
        const auto sameLetter = [](char first, char second) {
            return std::tolower(static_cast<unsigned char>(first)) == std::tolower(static_cast<unsigned char>(second));
        };
        // The sizes must be compared first: std::equal reads as many characters of known as name
        // has, so a longer name would run past its end, "utf" would match "utf-8", and an empty
        // name would match the first row.
        if (name.size() == known.size() && std::equal(name.begin(), name.end(), known.begin(), sameLetter)) {
            encoding = charset.encoding;
            return true;
        }
    }
    return false;
}

std::shared_ptr<framework::QPLXUIViewController> QPLXMultiplatformAndObjectiveCUtils::getApplicationViewController() {
    framework::QPLXUIApplicationDelegate* delegate = runningDelegate();
    return delegate ? delegate->getQPLXUIViewController() : nullptr;
}

std::shared_ptr<framework::QPLXGLUIView> QPLXMultiplatformAndObjectiveCUtils::getApplicationView() {
    framework::QPLXUIApplicationDelegate* delegate = runningDelegate();
    return delegate ? delegate->getQPLXGLUIView() : nullptr;
}

std::shared_ptr<framework::QPLXTouchEventHandlingUIWindow> QPLXMultiplatformAndObjectiveCUtils::getApplicationWindow() {
    framework::QPLXUIApplicationDelegate* delegate = runningDelegate();
    return delegate ? delegate->getWindow() : nullptr;
}

::com::tessarine::core::Rectangle QPLXMultiplatformAndObjectiveCUtils::getApplicationViewBounds() {
    // IOSApplication answers with its view's bounds cut to whole numbers, so a view 320.5 points
    // wide gives 320 here. The origin is 0, 0 whatever the view's own.
    const auto application = ::com::tessarine::core::framework::Application::getInstance();
    return application ? ::com::tessarine::core::Rectangle(0, 0, static_cast<float32>(application->getWidth()),
                                                           static_cast<float32>(application->getHeight()))
                       : ::com::tessarine::core::Rectangle();
}

float32 QPLXMultiplatformAndObjectiveCUtils::getMainScreenScale() {
    const auto application = ::com::tessarine::core::framework::Application::getInstance();
    // The system information is made in createPlatformLayer, so an application can be running
    // without it; the scale is 1 until then.
    const auto systemInfo = application ? application->getSystemInfo() : nullptr;
    return systemInfo ? systemInfo->getScreenScale() : 1.0f;
}

} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
