#ifndef IOS_COM_TESSARINE_CORE_GUI_IOSWEBVIEWADDRESSRULE_H
#define IOS_COM_TESSARINE_CORE_GUI_IOSWEBVIEWADDRESSRULE_H

#include <string>

#include "com/tessarine/core/gui/WebView.h"
#include "platform/NumberTypes.h"
#include "platform/OpenedFile.h"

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
 "about:srcdoc", which show nothing of the machine, pass. A file is decided
 only where it is opened (open), by where the file opened really lies, and
 read only by a page of the game itself (openForPage): a page from elsewhere
 that the game shows (news, a sign-in) reads none of the game's files.

 Uses the application's file system; without one no file passes. Main thread
 only.
*/
class IOSWebViewAddressRule {
public:
    /*! The code of the error that reports a refused address to the view's listeners. */
    static const int32 REFUSED_CODE = ::com::tessarine::core::gui::WebView::REFUSED_LOAD_CODE;
    /*! The code of the error that reports a file of the game that cannot be read. */
    static const int32 UNREADABLE_CODE = -1100;

    /*!
     Throws an IllegalArgumentException saying why url may not be loaded or
     read: "The address '<url>' leads out of the game's storage roots: ..."
     for another scheme, or "The address '<url>' names no file of this
     machine." for a "file:" URL of another host. Where a "file:" URL's
     file lies is decided by open alone.
    */
    static void check(const std::string& url);

    /*! Why url may not be loaded, as check's exception says; empty when it may. Never throws. */
    static std::string refusal(const std::string& url);

    /*!
     Opens the file of a "file:" url for a page to read, deciding by where
     the file opened really lies (io::StorageConfinement::openLocated), so
     that no spelling of its address, no folder a listing cannot see into
     and no link changed meanwhile leads out. Throws an
     IllegalArgumentException for an address that check refuses or a file
     that lies outside (REFUSED_CODE), and an IllegalStateException for a
     file that cannot be read (UNREADABLE_CODE).
    */
    static platform::OpenedFile open(const std::string& url);

    /*!
     open without throwing, for a page's read: 0 with file open, else the
     code (REFUSED_CODE or UNREADABLE_CODE) with the message the failed read
     reports: the refusal, or "Cannot read the file <path>".
    */
    static int32 tryOpen(const std::string& url, platform::OpenedFile& file, std::string& message);

    /*!
     tryOpen for a read of the page at the address page (its images,
     scripts, styles, requests, frames): only a page that is itself one of
     the game's files ("file:") reads the game's files. Any other page is
     refused (REFUSED_CODE, "The page '<page>' is not one of the game's: it
     reads none of the game's files.") before anything is opened, and so is
     one that cannot be told (page empty: "A page that cannot be told reads
     none of the game's files.").
    */
    static int32 tryOpenForPage(const std::string& page, const std::string& url, platform::OpenedFile& file,
                                std::string& message);
};

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
