#ifndef IOS_COM_TESSARINE_CORE_GUI_IOSWEBVIEWADDRESSRULE_H
#define IOS_COM_TESSARINE_CORE_GUI_IOSWEBVIEWADDRESSRULE_H

#include <string>
#include <vector>

#include "com/tessarine/core/gui/WebView.h"
#include "platform/NumberTypes.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

/*!
 @class IOSWebViewAddressRule
 Where a web view's pages come from and what they read: http and https URLs,
 and "file:" URLs of files inside the application's storage roots (the
 package, the data folder and the temporary folder), confined as the script
 engine's loaders confine theirs (io::StorageConfinement: the path is read
 percent-decoded, and neither ".." nor a link may lead out of its root).
 Anything else, another scheme or a file elsewhere on the machine, is
 refused: a game's page reads only the game's own files. "about:blank" and
 "about:srcdoc", which show nothing of the machine, pass.

 Uses the application's file system; without one no file passes. Main thread
 only.
*/
class IOSWebViewAddressRule {
public:
    /*! The code of the error that reports a refused address to the view's listeners. */
    static const int32 REFUSED_CODE = ::com::tessarine::core::gui::WebView::REFUSED_LOAD_CODE;

    /*!
     Throws an IllegalArgumentException saying why url may not be loaded or
     read ("The path '<path>' leads out of its storage root." and the other
     refusals of the storage confinement, or "The address '<url>' leads out
     of the game's storage roots: ..." for another scheme). For a "file:" URL
     that passes, answers the file's full path; empty for the others.
    */
    static std::string check(const std::string& url);

    /*! Why url may not be loaded, as check's exception says; empty when it may. Never throws. */
    static std::string refusal(const std::string& url);

    /*!
     What a page's own reads of "file:" URLs are held to, for a page engine
     that cannot ask check for each of them: folders are the storage roots,
     each as written and with its links resolved, without repeats; refused
     are the links inside them (files or folders) that lead out of their
     root, by their full paths under the roots as written. A root whose
     folder does not exist is left out.
    */
    static void fileAccess(std::vector<std::string>& folders, std::vector<std::string>& refused);
};

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
