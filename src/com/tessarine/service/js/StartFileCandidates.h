#ifndef COM_TESSARINE_SERVICE_JS_STARTFILECANDIDATES_H
#define COM_TESSARINE_SERVICE_JS_STARTFILECANDIDATES_H

#include <string>
#include <vector>

namespace com {
namespace tessarine {
namespace service {
namespace js {

/*!
 @class StartFileCandidates
 The files a game load may start from, chosen from the loaded path: the
 start page, the web-view page, the index page and the start script (each
 empty when there is none). Names of local files are relative to the game's
 base location; a URL stays whole.
*/
class StartFileCandidates {
public:
    /*! The names of a folder's pages, "Index.HTML" and "index.html.cdf" alike (any case). */
    static const char* const HTML_PATTERN;
    /*! The names of a folder's scripts, "a.js" and "a.js.cdf" alike (any case). */
    static const char* const SCRIPT_PATTERN;

    /*! A URL: a ".js" path is the start script, anything else the start page. */
    static StartFileCandidates forURL(const std::string& url);
    /*!
     A folder's page names, in listing order, a ".cdf" ending dropped: the
     first "pevrixjs.html" is the start page, the first "webview.html" the
     web-view page and the first "index.html" the index page, compared in
     lower case and kept in the case listed.
    */
    static StartFileCandidates forDirectoryEntries(const std::vector<std::string>& names);
    /*! A local file: its name is the start page for ".html", the start script for ".js" (any case), else nothing. */
    static StartFileCandidates forFile(const std::string& path);

    /*! name without a trailing ".cdf" (only when something is left before it). */
    static std::string withoutCipherSuffix(const std::string& name);

    std::string page;
    std::string webViewPage;
    std::string indexPage;
    std::string script;
};

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
