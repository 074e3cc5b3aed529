#include "ios/com/tessarine/core/gui/IOSWebViewAddressRule.h"

#include <boost/algorithm/string/predicate.hpp>

#include <exception>
#include <memory>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/io/StorageConfinement.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

const int32 IOSWebViewAddressRule::REFUSED_CODE;
const int32 IOSWebViewAddressRule::UNREADABLE_CODE;

namespace {

using ::com::tessarine::core::IllegalArgumentException;
using ::com::tessarine::core::framework::Application;
using ::com::tessarine::core::io::FileSystem;
using ::com::tessarine::core::io::StorageConfinement;

std::shared_ptr<FileSystem> fileSystemFor(const std::string& path) {
    const auto application = Application::getInstance();
    const auto files = application ? application->getFileSystem() : nullptr;
    if (!files) {
        QPLX_THROW(IllegalArgumentException, "There is no file system to read '" + path + "' from.");
    }
    return files;
}

} // namespace

void IOSWebViewAddressRule::check(const std::string& url) {
    if (boost::algorithm::istarts_with(url, "http://") || boost::algorithm::istarts_with(url, "https://") ||
        url == "about:blank" || url == "about:srcdoc") {
        return;
    }
    if (!StorageConfinement::isFileURL(url)) {
        QPLX_THROW(IllegalArgumentException, "The address '" + url +
                                                 "' leads out of the game's storage roots: a page loads only from "
                                                 "them or over http or https.");
    }
    // The file itself is decided where it is opened, by where the opened file lies.
    StorageConfinement::pathOfFileURL(url);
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

platform::OpenedFile IOSWebViewAddressRule::open(const std::string& url) {
    if (!StorageConfinement::isFileURL(url)) {
        check(url);
        QPLX_THROW(IllegalArgumentException, "The address '" + url + "' names no file of the game.");
    }
    const std::string path = StorageConfinement::pathOfFileURL(url);
    return StorageConfinement(*fileSystemFor(path)).openLocated(path);
}

int32 IOSWebViewAddressRule::tryOpen(const std::string& url, platform::OpenedFile& file, std::string& message) {
    try {
        file = open(url);
        return 0;
    } catch (const IllegalArgumentException& refused) {
        message = refused.what();
        return REFUSED_CODE;
    } catch (const std::exception&) {
        // The file passed the rule: its URL names a path of this machine.
    } catch (...) {
    }
    try {
        message = "Cannot read the file " + StorageConfinement::pathOfFileURL(url);
    } catch (...) {
        message = "Cannot read the file " + url;
    }
    return UNREADABLE_CODE;
}

int32 IOSWebViewAddressRule::tryOpenForPage(const std::string& page, const std::string& url, platform::OpenedFile& file,
                                            std::string& message) {
    // A page of the game is a "file:" page: every page loads only where check lets it, so a page from elsewhere is
    // an http or https one, or a blank page a script of the game or of another page filled.
    if (page.empty()) {
        message = "A page that cannot be told reads none of the game's files.";
        return REFUSED_CODE;
    }
    if (!StorageConfinement::isFileURL(page)) {
        message = "The page '" + page + "' is not one of the game's: it reads none of the game's files.";
        return REFUSED_CODE;
    }
    return tryOpen(url, file, message);
}

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
