#include "ios/com/tessarine/core/gui/IOSWebViewAddressRule.h"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/filesystem.hpp>

#include <algorithm>
#include <exception>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/io/StorageConfinement.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

const int32 IOSWebViewAddressRule::REFUSED_CODE;

namespace {

namespace fs = boost::filesystem;
using ::com::tessarine::core::IllegalArgumentException;
using ::com::tessarine::core::framework::Application;
using ::com::tessarine::core::io::FileSystem;
using ::com::tessarine::core::io::StorageConfinement;

const FileSystem::StorageType KINDS[] = {FileSystem::APP_STORAGE, FileSystem::INTERNAL_STORAGE,
                                         FileSystem::EXTERNAL_STORAGE, FileSystem::TEMPORARY_STORAGE};

// Beyond this many entries a root's links are no longer looked for: a page load must not walk a huge folder.
const std::size_t MOST_ENTRIES_LOOKED_AT = 200000;

std::shared_ptr<FileSystem> fileSystem() {
    const auto application = Application::getInstance();
    return application ? application->getFileSystem() : nullptr;
}

void addOnce(std::vector<std::string>& list, const std::string& text) {
    if (!text.empty() && std::find(list.begin(), list.end(), text) == list.end()) {
        list.push_back(text);
    }
}

// The links under root, of the kind storage, that lead out of it, by their full paths: those whose target lies
// outside the root, and those to a folder inside it through which such a link is reached.
void collectEscapingLinks(const FileSystem& files, FileSystem::StorageType storage, const std::string& root,
                          std::vector<std::string>& refused) {
    struct Link {
        std::string path;
        fs::path place;  // where the link itself lies, its folders' links resolved
        fs::path target; // what it leads to, resolved
        bool escapes;
    };
    const StorageConfinement confinement(files);
    std::vector<Link> links;
    boost::system::error_code error;
    fs::recursive_directory_iterator entry(root, fs::directory_options::skip_permission_denied, error);
    std::size_t count = 0;
    for (; !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        if (++count > MOST_ENTRIES_LOOKED_AT) {
            QPLX_LOG_WARNING_MODULE("WebView", "Links leading out of %s are looked for among its first %u entries only",
                                    root, static_cast<uint32>(MOST_ENTRIES_LOOKED_AT));
            break;
        }
        if (!fs::is_symlink(entry->symlink_status())) {
            continue;
        }
        Link link;
        link.path = entry->path().string();
        boost::system::error_code resolving;
        link.place = fs::weakly_canonical(entry->path().parent_path(), resolving) / entry->path().filename();
        link.target = fs::weakly_canonical(entry->path(), resolving);
        try {
            confinement.confine(storage, entry->path().lexically_relative(root).string());
            link.escapes = static_cast<bool>(resolving);
        } catch (const std::exception&) {
            link.escapes = true;
        }
        links.push_back(link);
    }
    // A link to a folder that holds a way out is a way out too, however many links lead to it.
    for (bool more = true; more;) {
        more = false;
        for (Link& link : links) {
            for (const Link& out : links) {
                if (!link.escapes && out.escapes &&
                    StorageConfinement::liesIn(out.place.string(), link.target.string())) {
                    link.escapes = true;
                    more = true;
                }
            }
        }
    }
    for (const Link& link : links) {
        if (link.escapes) {
            addOnce(refused, link.path);
        }
    }
}

} // namespace

std::string IOSWebViewAddressRule::check(const std::string& url) {
    if (boost::algorithm::istarts_with(url, "http://") || boost::algorithm::istarts_with(url, "https://") ||
        url == "about:blank" || url == "about:srcdoc") {
        return std::string();
    }
    if (!StorageConfinement::isFileURL(url)) {
        QPLX_THROW(IllegalArgumentException, "The address '" + url +
                                                 "' leads out of the game's storage roots: a page loads only from "
                                                 "them or over http or https.");
    }
    const std::string path = StorageConfinement::pathOfFileURL(url);
    const auto files = fileSystem();
    if (!files) {
        QPLX_THROW(IllegalArgumentException, "There is no file system to read '" + path + "' from.");
    }
    return StorageConfinement(*files).locate(path).fullPath;
}

std::string IOSWebViewAddressRule::refusal(const std::string& url) {
    try {
        check(url);
        return std::string();
    } catch (const std::exception& refused) {
        return refused.what();
    } catch (...) {
        return "The address '" + url + "' cannot be checked.";
    }
}

void IOSWebViewAddressRule::fileAccess(std::vector<std::string>& folders, std::vector<std::string>& refused) {
    folders.clear();
    refused.clear();
    const auto files = fileSystem();
    if (!files) {
        return;
    }
    for (const FileSystem::StorageType kind : KINDS) {
        std::string root = files->getStoragePath(kind);
        while (root.size() > 1 && root.back() == '/') {
            root.pop_back();
        }
        boost::system::error_code error;
        const fs::path resolved = root.empty() ? fs::path() : fs::canonical(root, error);
        if (root.empty() || error) {
            continue;
        }
        const bool seen = std::find(folders.begin(), folders.end(), root) != folders.end();
        addOnce(folders, root);
        addOnce(folders, resolved.string());
        if (seen) {
            continue;
        }
        std::vector<std::string> links;
        collectEscapingLinks(*files, kind, root, links);
        for (const std::string& link : links) {
            addOnce(refused, link);
            // The same link reached through the root's resolved path.
            addOnce(refused, resolved.string() + link.substr(root.size()));
        }
    }
}

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
