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
 refused script is left out: a page from elsewhere (http, https) runs none of
 the game's files. Calls back on a later pass of the main loop.
 Main thread only.
*/
class IOSWebViewPageReader {
public:
    static void read(const std::string& url, const platform::ScriptWebPage::ReadCallback& done);
};

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
