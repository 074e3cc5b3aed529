#ifndef IOS_COM_TESSARINE_CORE_GUI_IOSWEBVIEWPAGEREADER_H
#define IOS_COM_TESSARINE_CORE_GUI_IOSWEBVIEWPAGEREADER_H

#include <string>

#include "platform/ScriptWebPage.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

/*!
 @class IOSWebViewPageReader
 Reads a page for the script-only web view: the page itself (file URLs from
 disk, other URLs through the application's requests), tidied into XHTML,
 and each of its script elements in document order, inline or read from its
 src resolved against the page's URL. A script that cannot be read is logged
 (module "WebView") and left out; a page that cannot be read fails the read
 with its error. The page and its scripts are read only where
 IOSWebViewAddressRule lets a page read: a refused page fails the read (code
 IOSWebViewAddressRule::REFUSED_CODE) before anything of it is opened, and a
 refused script is left out. Calls back on a later pass of the main loop.
 Main thread only.
*/
class IOSWebViewPageReader {
public:
    /*! The code of the error of a page's file that cannot be read (missing, a folder, not readable). */
    static const int32 UNREADABLE_CODE = -1100;

    /*!
     Why the file at the full path cannot be read as a page, "Cannot read the
     file <path>", as a read of it fails; empty when it can. Every kind of
     page fails the load of such a file with this text and UNREADABLE_CODE.
    */
    static std::string unreadable(const std::string& path);

    static void read(const std::string& url, const platform::ScriptWebPage::ReadCallback& done);
};

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
