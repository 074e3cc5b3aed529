/*
 * Sorts a start location into candidate fields by name alone, opening no file. Each factory begins
 * with four empty strings and fills only those its input matches, so an empty field means "not
 * found" to callers and to keepFirst. Extensions and page names are compared through lower-case
 * copies, while the stored text keeps its own case.
 */
#include "com/tessarine/service/js/StartFileCandidates.h"

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/algorithm/string/predicate.hpp>

#include "com/tessarine/core/io/FileSystem.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

const char* const StartFileCandidates::HTML_PATTERN = "(?i).+\\.html(\\.cdf)?";
const char* const StartFileCandidates::SCRIPT_PATTERN = "(?i).+\\.js(\\.cdf)?";

namespace {

const std::string CIPHER_SUFFIX = ".cdf";

// The lower-case text after the last '.', "" without one.
std::string lowerExtension(const std::string& path) {
    // The last dot may lie in a folder name: "v1.2/readme" gives "2/readme", which matches no
    // known extension.
    const std::string::size_type dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : boost::algorithm::to_lower_copy(path.substr(dot + 1));
}

void keepFirst(std::string& candidate, const std::string& name) {
    if (candidate.empty()) {
        candidate = name;
    }
}

} // namespace

StartFileCandidates StartFileCandidates::forURL(const std::string& url) {
    StartFileCandidates start;
    if (lowerExtension(url) == "js") {
        start.script = url;
    } else {
        start.page = url;
    }
    return start;
}

StartFileCandidates StartFileCandidates::forDirectoryEntries(const std::vector<std::string>& names) {
    StartFileCandidates start;
    for (const std::string& listed : names) {
        // Stops once all three pages are found, since keepFirst would ignore later names; script
        // is never set here.
        if (!start.page.empty() && !start.webViewPage.empty() && !start.indexPage.empty()) {
            break;
        }
        // The suffix goes before the comparison: "Index.HTML.cdf" becomes "Index.HTML", matches as
        // "index.html" and is stored as "Index.HTML".
        const std::string name = withoutCipherSuffix(listed);
        const std::string lower = boost::algorithm::to_lower_copy(name);
        if (lower == "pevrixjs.html") {
            keepFirst(start.page, name);
        } else if (lower == "webview.html") {
            keepFirst(start.webViewPage, name);
        } else if (lower == "index.html") {
            keepFirst(start.indexPage, name);
        }
    }
    return start;
}

StartFileCandidates StartFileCandidates::forFile(const std::string& path) {
    StartFileCandidates start;
    const std::string extension = lowerExtension(path);
    if (extension == "html") {
        start.page = core::io::FileSystem::getFileName(path);
    } else if (extension == "js") {
        start.script = core::io::FileSystem::getFileName(path);
    }
    return start;
}

std::string StartFileCandidates::withoutCipherSuffix(const std::string& name) {
    // The strict size test keeps a bare ".cdf" whole, so a non-empty name never becomes empty.
    if (name.size() > CIPHER_SUFFIX.size() && boost::algorithm::ends_with(name, CIPHER_SUFFIX)) {
        return name.substr(0, name.size() - CIPHER_SUFFIX.size());
    }
    return name;
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
