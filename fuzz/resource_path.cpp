// Resource paths: the addresses a game loads its files by, resolved against
// the page's base (a folder of a storage kind, or a URL) and placed in the
// storage kind's root folder, which no path may lead out of.

#include "FuzzSupport.h"

#include <cstdlib>

#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "ios/com/tessarine/core/util/IOSWebUtils.h"
#include "platform/StorageFolders.h"
#include "support/TestApplication.h"

using com::tessarine::core::io::FileSystem;
using com::tessarine::service::js::WebKitContext;

namespace {

struct Base {
    FileSystem::StorageType storage;
    const char* location;
};

// The bases games have: the launcher's game folder, the package itself, a capture folder, a nested data
// folder, and a page loaded from a URL.
const Base BASES[] = {
    {FileSystem::APP_STORAGE, "game/"},
    {FileSystem::APP_STORAGE, ""},
    {FileSystem::TEMPORARY_STORAGE, "captures/"},
    {FileSystem::INTERNAL_STORAGE, "saves/slot1"},
    {FileSystem::APP_STORAGE, "http://127.0.0.1:8080/games/game/index.html"},
};

// Whether path is root or a place below it, with no ".." element left to lead out of it.
bool inside(const std::string& path, std::string root) {
    while (root.size() > 1 && root.back() == '/') {
        root.pop_back();
    }
    if (path.compare(0, root.size(), root) != 0 || (path.size() > root.size() && path[root.size()] != '/')) {
        return false;
    }
    const std::string rest = path.substr(root.size()) + "/";
    return rest.find("/../") == std::string::npos;
}

testsupport::PublishedApplication* application = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    // Storage roots of their own; nothing is read or written there, but the data folders are made when asked for.
    char folder[] = "/tmp/pevrixjs-fuzz-XXXXXX";
    fuzz::require(mkdtemp(folder) != nullptr, "a folder for the storage roots can be made");
    setenv("XDG_DATA_HOME", (std::string(folder) + "/data").c_str(), 1);
    setenv("TMPDIR", (std::string(folder) + "/tmp").c_str(), 1);
    platform::StorageFolders::setApplicationPackageFolder(std::string(folder) + "/package");
    application = new testsupport::PublishedApplication();
    (*application)->webUtils = std::make_shared<ios::com::tessarine::core::util::IOSWebUtils>();
    return 0;
}

// The first byte chooses the base, the rest is the address.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const Base& base = BASES[data[0] % (sizeof BASES / sizeof BASES[0])];
    const std::string address = fuzz::text(data + 1, size - 1);
    WebKitContext* const context = WebKitContext::getInstance();
    context->setBaseLocation(base.storage, base.location);
    fuzz::answering([&] {
        context->resolveResourcePath(address);
        FileSystem::StorageType storage = base.storage;
        std::string path = address;
        context->resolveLocalResource(storage, path);
        if (context->getBaseLocationType() == 1 || (*application)->getWebUtils()->isURL(path)) {
            return; // fetched over the network, not read from a storage root
        }
        const std::shared_ptr<FileSystem> files = (*application)->getFileSystem();
        // Refused with the storage-root rule's exception, or placed inside the root.
        const std::string fullPath = files->getFullPath(storage, path);
        fuzz::require(inside(fullPath, files->getStoragePath(storage)), "a local resource stays in its storage root");
    });
    return 0;
}
