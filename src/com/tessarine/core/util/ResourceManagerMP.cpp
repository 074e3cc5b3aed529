/*
 * Turns a resource id into a file or an answer about it. init fills the tables, from a manifest or
 * locally, and readies the downloader; after that a lookup normalises the id, finds the entry in
 * resources, follows its forward if one applies, and otherwise takes the file name from
 * translation and the bytes from the application's file system. The tables hold plain pointers to
 * objects owned by createdResources, so these stay valid only until the next end or init.
 */
#include "com/tessarine/core/util/ResourceManagerMP.h"

#include <iterator>

#include <boost/algorithm/string/replace.hpp>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/SystemInfo.h"
#include "com/tessarine/core/io/HostFiles.h"
#include "com/tessarine/core/util/ResourceForwardChain.h"
#include "com/tessarine/core/util/ResourceManagerException.h"
#include "com/tessarine/core/util/StringUtils.h"

QPLX_REGISTER_CLASS(com::tessarine::core::util::ResourceManagerMP)

namespace com {
namespace tessarine {
namespace core {
namespace util {

const std::string ResourceManagerMP::MANIFEST_FILE_NAME(io::HostFiles::RESOURCE_LIST);
const char ResourceManagerMP::UPDATE_ALWAYS[] = "{* * * * * *}";

ResourceManagerMP::ResourceManagerMP() = default;

ResourceManagerMP::~ResourceManagerMP() {
    // There is no downloader to end when init never ran or failed before choosing one.
    if (!downloader) {
        return;
    }
    // A destructor must not throw: a downloader that fails to end is only reported.
    try {
        downloader->end();
    } catch (const std::exception& exception) {
        QPLX_LOG_ERROR("The downloader failed to end: %s", std::string(exception.what()));
    }
}

void ResourceManagerMP::init(const framework::SPApplication& application) {
    this->application = application;
    // Ending first lets init be called again: the earlier tables are emptied and the earlier
    // downloader is ended before anything new is read.
    end();
    QPLX_LOG_DEBUG("Initializing translation...");
    translation.clear();
    // end leaves these two strings alone, so they are cleared here to keep an earlier manifest's
    // settings out of the new set-up.
    downloaderConfig.clear();
    downloaderClassName.clear();
    QPLX_LOG_DEBUG("Loading the resources configuration file...");
    // A manifest that does not decipher, parse or read stops the start-up with
    // its error: running on without the resources it declares would only fail
    // later, and less clearly.
    const SPData manifest = loadManifest();
    if (!manifest) {
        // This path initialises its own downloader, so it must not run on to the init call below.
        setUpLocally();
        return;
    }
    readManifest(manifest->toString());
    QPLX_LOG_DEBUG("Initializing downloader...");
    // This has to follow readManifest, which supplies both the downloader and its configuration.
    downloader->init(downloaderConfig, getSPThis<ResourceManager>());
}

void ResourceManagerMP::end() {
    forgetTables();
    translation.clear();
    if (downloader) {
        // The pointer is kept: getDownloader still returns the ended downloader, and a later end
        // or the destructor ends it again.
        downloader->end();
    }
}

void ResourceManagerMP::forgetTables() {
    packages.clear();
    resources.clear();
    // Emptied last, because the entries of resources and the packages point at objects owned here.
    // Pointers handed out by getResource dangle from this line on.
    createdResources.clear();
}

SPResourceManagerDownloader ResourceManagerMP::getDownloader() const {
    return downloader;
}

Resource* ResourceManagerMP::getResource(const std::string& id) const {
    const auto found = resources.find(normalizeId(id));
    // The entry is returned as declared, without following its forward, unlike the other lookups.
    return found == resources.end() ? nullptr : found->second;
}

void ResourceManagerMP::addResource(const std::string& id, const std::string& fileName,
                                    io::FileSystem::StorageType storage, bool remote) {
    const std::string key = normalizeId(id);
    // Ownership goes to createdResources before the plain pointer enters the map. Declaring the
    // same key again replaces the map entry but leaves the earlier object alive for those still
    // pointing at it.
    createdResources.push_back(std::unique_ptr<Resource>(new Resource(key, nullptr, remote)));
    Resource* resource = createdResources.back().get();
    resource->storage = storage;
    resource->update = Cron::parseExpressions(UPDATE_ALWAYS);
    resources[key] = resource;
    // The file name lives in the translation tables, not in the resource: adding "img/logo.png"
    // files the name under "img_logo__png", the same key loadResource later translates.
    translation.addKeyToSection(translation.getDefaultLocale(), key, fileName);
    QPLX_LOG_DEBUG("New resource added to the memory map: %s", key);
}

uint32 ResourceManagerMP::removeResource(const std::string& id) {
    // Only the map entry goes; the object stays in createdResources and its file name in
    // translation. A resource added as "img/logo.png" is removed with "img_logo__png".
    return static_cast<uint32>(resources.erase(id));
}

SPData ResourceManagerMP::loadResource(const std::string& id, ResourceManagerDelegate* delegate) const {
    QPLX_LOG_DEBUG("Loading resource: %s", id);
    const std::string key = normalizeId(id);
    const std::shared_ptr<StaticResourceMap> builtIn = getStaticResources();
    const auto builtInEntry = builtIn->find(key);
    // Built-in data is checked before the declared entry, so it wins even over that entry's
    // forward.
    if (builtInEntry != builtIn->end()) {
        return builtInEntry->second;
    }
    const auto found = resources.find(key);
    if (found == resources.end()) {
        // The id is passed as given, because its key has lost the slashes and dots of a path.
        return findUndeclared(id);
    }
    Resource* resource = found->second;
    // A forward restarts the whole lookup at its target, so built-in data under the target's key
    // is found too.
    return answerThroughForward(
        this, "loadResource", key, *resource, [&](const std::string& to) { return loadResource(to, delegate); },
        [&] {
            QPLX_LOG_DEBUG("Loading resource: '%s'", key);
            const std::string fileName = translation.translate(key);
            QPLX_LOG_INFO("Resource '%s' file name '%s'", key, fileName);
            // Without a delegate nothing is fetched, and a remote resource is read from whatever
            // is already stored.
            if (resource->remote && delegate != nullptr) {
                // The pause covers just the fetch, during which the delegate may call loadResource
                // again; the chain is back in place once this block ends.
                const ResourceForwardChainPause pause;
                fetchRemote(resource, key, fileName, delegate);
            }
            // The file is looked for whatever the fetch reported, so a copy already stored still
            // serves after an error.
            return findDeclared(resource->storage, fileName);
        });
}

std::string ResourceManagerMP::getResourceFileName(const std::string& id) const {
    const std::string key = normalizeId(id);
    const auto found = resources.find(key);
    if (found == resources.end()) {
        return std::string();
    }
    return answerThroughForward(
        this, "getResourceFileName", key, *found->second,
        [this](const std::string& to) { return getResourceFileName(to); }, [&] { return translation.translate(key); });
}

io::FileSystem::StorageType ResourceManagerMP::getResourceStorageType(const std::string& id) const {
    const std::string key = normalizeId(id);
    // An undeclared key throws here, before any forward is considered; a forward to an undeclared
    // target throws from the nested call, naming the target's key.
    const Resource& resource = declaredResource(key, "Resource " + key + " not found");
    return answerThroughForward(
        this, "getResourceStorageType", key, resource,
        [this](const std::string& to) { return getResourceStorageType(to); }, [&] { return resource.storage; });
}

std::string ResourceManagerMP::translate(const std::string& key) const {
    return translation.translate(key);
}

void ResourceManagerMP::setLocale(const std::string& locale) {
    translation.setLocale(locale);
}

std::string ResourceManagerMP::getLocale() const {
    return translation.getLocale();
}

std::string ResourceManagerMP::resourceByIndex(uint32 index) const {
    // This check keeps std::advance inside the map: with two resources, index 1 gives the second
    // key and index 2 throws.
    if (index >= resources.size()) {
        throw ResourceManagerException(
            StringUtils::format("ResourceManagerImpl::resourceByIndex = out of bounds index [%u]", index));
    }
    auto entry = resources.begin();
    // Map iterators move one entry at a time, so the cost grows with the index, and adding or
    // removing a resource can shift the indexes of others.
    std::advance(entry, index);
    return entry->first;
}

uint32 ResourceManagerMP::getResourceCount() const {
    return static_cast<uint32>(resources.size());
}

bool ResourceManagerMP::isDownloaded(const std::string& id) const {
    const std::string key = normalizeId(id);
    const Resource& resource =
        declaredResource(key, "ResourceManagerImpl::isDownloaded = inexistent resource [" + key + "]");
    // A local resource answers true without touching the file system. For a remote one the file
    // name depends on the current locale, so setLocale can change the answer; only the resource's
    // own storage kind is checked.
    return answerThroughForward(
        this, "isDownloaded", key, resource, [this](const std::string& to) { return isDownloaded(to); },
        [&] { return !resource.remote || getFileSystem()->exists(resource.storage, translation.translate(key)); });
}

bool ResourceManagerMP::isRemote(const std::string& id) const {
    const std::string key = normalizeId(id);
    const Resource& resource =
        declaredResource(key, "ResourceManagerImpl::isRemote = inexistent resource [" + key + "]");
    return answerThroughForward(
        this, "isRemote", key, resource, [this](const std::string& to) { return isRemote(to); },
        [&] { return resource.remote; });
}

bool ResourceManagerMP::isUpToDate(const std::string& id) const {
    const auto found = resources.find(id);
    if (found == resources.end()) {
        return false;
    }
    return answerThroughForward(
        this, "isUpToDate", id, *found->second, [this](const std::string& to) { return isUpToDate(to); },
        [&] { return downloader && downloader->isUpToDate(normalizeId(id)); });
}

const Resource& ResourceManagerMP::declaredResource(const std::string& key, const std::string& missingText) const {
    const auto found = resources.find(key);
    if (found == resources.end()) {
        throw ResourceManagerException(missingText);
    }
    // The reference is to the object, not to its map entry, so removing the entry does not
    // invalidate it; end does.
    return *found->second;
}

std::string ResourceManagerMP::normalizeId(const std::string& id) const {
    // Neither replacement produces a character the other looks for, and a finished key passes
    // through unchanged. Different ids can share a key: "a/b" and "a_b" both give "a_b".
    std::string key = boost::algorithm::replace_all_copy(id, "/", "_");
    boost::algorithm::replace_all(key, ".", "__");
    return key;
}

io::SPFileSystem ResourceManagerMP::getFileSystem() const {
    // Locking the weak pointer keeps the application alive for this call; an expired application
    // and one without a file system both end in the exception below.
    const framework::SPApplication owner = application.lock();
    io::SPFileSystem fileSystem = owner ? owner->getFileSystem() : io::SPFileSystem();
    if (!fileSystem) {
        QPLX_THROW(IllegalStateException, "The resource manager has no application file system to read from.");
    }
    return fileSystem;
}

uint32 ResourceManagerMP::getRunningPlatform() const {
    const framework::SPApplication owner = application.lock();
    const framework::SPSystemInfo systemInfo = owner ? owner->getSystemInfo() : framework::SPSystemInfo();
    // Unlike getFileSystem, a missing application is no error here: the iOS code stands in.
    return systemInfo ? systemInfo->getPlatform() : framework::SystemInfo::getPlatformIOS();
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
