#include "com/tessarine/core/util/ResourceManagerMP.h"

#include <algorithm>
#include <cstring>

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/algorithm/string/replace.hpp>
#include <boost/filesystem/path.hpp>
#include <tinyxml.h>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/SystemInfo.h"
#include "com/tessarine/core/util/Cipher.h"
#include "com/tessarine/core/util/ResourceManagerDelegate.h"
#include "com/tessarine/core/util/ResourceManagerDownloaderMP.h"
#include "com/tessarine/core/util/ResourceManagerException.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "com/tessarine/core/util/XMLTextParser.h"

QPLX_REGISTER_CLASS(com::tessarine::core::util::ResourceManagerMP)

namespace com {
namespace tessarine {
namespace core {
namespace util {

const std::string ResourceManagerMP::MANIFEST_FILE_NAME("ResourcesConfig.cf");

namespace {

typedef io::FileSystem FileSystem;

const char ALWAYS[] = "{* * * * * *}";
const char CONFIGURATION_ID[] = "applicationFrameworkConfiguration";
const char CONFIGURATION_FILE_NAME[] = "QPLXApplicationFrameworkConfiguration.cf";

/*! One forward being followed: the operation that follows it and the resource it leaves. */
struct ForwardLink {
    const void* manager;
    const char* operation;
    std::string key;
};

/*!
 The forwards this thread is following right now. A redirected operation runs
 inside the one that redirected it, so a forward that leads back to a resource
 already on the chain would recurse until the stack runs out; the chain lets
 it be refused instead. Per thread, because lookups may run on several
 threads at once.
*/
thread_local std::vector<ForwardLink> forwardChain;

/*!
 Follows the forward of one resource for the life of the object, unless the
 resource is already on the chain of the same manager and operation: then the
 forward is refused (with a warning) and the resource answers for itself.
*/
class ForwardStep {
public:
    ForwardStep(const void* manager, const char* operation, const std::string& key, const std::string& to)
        : taken(false) {
        for (const ForwardLink& link : forwardChain) {
            if (link.manager == manager && std::strcmp(link.operation, operation) == 0 && link.key == key) {
                QPLX_LOG_WARNING("The forward of resource '%s' to '%s' leads back into its own chain of forwards, so "
                                 "it does not apply",
                                 key, to);
                return;
            }
        }
        forwardChain.push_back(ForwardLink{manager, operation, key});
        taken = true;
    }

    ~ForwardStep() {
        if (taken) {
            forwardChain.pop_back();
        }
    }

    ForwardStep(const ForwardStep&) = delete;
    ForwardStep& operator=(const ForwardStep&) = delete;

    /*! Whether the forward is to be followed. */
    bool isTaken() const { return taken; }

private:
    bool taken;
};

/*!
 The answer of an operation on a declared resource: redirected(to) when the
 resource's forward applies and does not lead back into its own chain (the
 step is held while the redirected operation runs), else own().
*/
template <typename Redirected, typename Own>
auto answerThroughForward(const void* manager, const char* operation, const std::string& key, const Resource& resource,
                          Redirected redirected, Own own) -> decltype(own()) {
    if (resource.forward.applies()) {
        const ForwardStep step(manager, operation, key, resource.forward.to);
        if (step.isTaken()) {
            return redirected(resource.forward.to);
        }
    }
    return own();
}

/*!
 Sets the chain aside while the downloader and the delegate run: what they ask
 of the manager starts new chains, which must not be taken for loops of the
 one that led here.
*/
class ForwardChainPause {
public:
    ForwardChainPause() { saved.swap(forwardChain); }
    ~ForwardChainPause() { forwardChain.swap(saved); }

    ForwardChainPause(const ForwardChainPause&) = delete;
    ForwardChainPause& operator=(const ForwardChainPause&) = delete;

private:
    std::vector<ForwardLink> saved;
};

/*! The platform code of a lower-case platform name; false for any other name. */
bool platformCode(const std::string& name, uint32& code) {
    if (name == "ios") {
        code = framework::SystemInfo::PLATFORM_IOS;
    } else if (name == "android") {
        code = framework::SystemInfo::PLATFORM_ANDROID;
    } else if (name == "osx") {
        code = framework::SystemInfo::PLATFORM_OSX;
    } else {
        return false;
    }
    return true;
}

std::string loadErrorMessage(const std::string& error) {
    return StringUtils::format("ResourceManagerImpl::load = unable to load file [TinyXML says: %s]", error.c_str());
}

const TiXmlElement* getResourceManagerElement(const TiXmlDocument& document) {
    const TiXmlElement* element = document.FirstChildElement("resource_manager");
    if (element == nullptr) {
        throw ResourceManagerException(
            "ResourceManagerImpl::getResourceManager = unable to find resource_manager section");
    }
    return element;
}

const TiXmlElement* getSection(const TiXmlElement* resourceManager, const std::string& name) {
    const TiXmlElement* section = resourceManager->FirstChildElement(name);
    if (section == nullptr) {
        throw ResourceManagerException("ResourceManagerImpl::getSection = unable to find section [" + name + "]");
    }
    return section;
}

std::string getAttribute(const TiXmlElement* element, const std::string& name) {
    const std::string* value = element->Attribute(name);
    if (value == nullptr) {
        throw ResourceManagerException("ResourceManagerImpl::getAttribute = Attribute [" + name + "] not found");
    }
    return *value;
}

/*! The attribute's text; empty when it is absent. */
std::string optionalAttribute(const TiXmlElement* element, const char* name) {
    const char* value = element == nullptr ? nullptr : element->Attribute(name);
    return value == nullptr ? std::string() : std::string(value);
}

std::string join(const std::string& root, const std::string& fileName) {
    return (boost::filesystem::path(root) / fileName).string();
}

} // namespace

ResourceManagerMP::ResourceManagerMP() = default;

ResourceManagerMP::~ResourceManagerMP() {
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
    end();
    QPLX_LOG_DEBUG("Initializing translation...");
    translation.clear();
    downloaderConfig.clear();
    downloaderClassName.clear();
    QPLX_LOG_DEBUG("Loading the resources configuration file...");
    // A manifest that does not decipher, parse or read stops the start-up with
    // its error: running on without the resources it declares would only fail
    // later, and less clearly.
    const SPData manifest = loadManifest();
    if (!manifest) {
        setUpLocally();
        return;
    }
    readManifest(manifest->toString());
    QPLX_LOG_DEBUG("Initializing downloader...");
    downloader->init(downloaderConfig, getSPThis<ResourceManager>());
}

SPData ResourceManagerMP::loadManifest() const {
    const io::SPFileSystem fileSystem = getFileSystem();
    if (fileSystem->exists(FileSystem::INTERNAL_STORAGE, MANIFEST_FILE_NAME)) {
        const SPData manifest =
            Cipher::decipher(fileSystem->loadFile(FileSystem::INTERNAL_STORAGE, MANIFEST_FILE_NAME), "");
        QPLX_LOG_DEBUG("Loading ciphered resources configuration file from INTERNAL_STORAGE");
        return manifest;
    }
    if (fileSystem->exists(FileSystem::APP_STORAGE, MANIFEST_FILE_NAME)) {
        const SPData manifest = Cipher::decipher(fileSystem->loadFile(FileSystem::APP_STORAGE, MANIFEST_FILE_NAME), "");
        QPLX_LOG_DEBUG("Loading ciphered resources configuration file from APP_STORAGE");
        return manifest;
    }
    return SPData();
}

void ResourceManagerMP::setUpLocally() {
    QPLX_LOG_DEBUG("Falling back to the local resource manager");
    downloader = std::make_shared<ResourceManagerDownloaderMP>();
    translation.setDefaultLocale("default");
    translation.addSection("default");
    addResource(CONFIGURATION_ID, CONFIGURATION_FILE_NAME, FileSystem::APP_STORAGE, false);
    QPLX_LOG_DEBUG("Initializing downloader...");
    downloader->init(downloaderConfig, getSPThis<ResourceManager>());
}

void ResourceManagerMP::readManifest(const std::string& text) {
    QPLX_LOG_DEBUG("ResourcesConfig.xml: \n%s", text);
    TiXmlDocument document;
    std::string error;
    if (!XMLTextParser::parse(document, text, error)) {
        throw ResourceManagerException(loadErrorMessage(error));
    }
    const TiXmlElement* resourceManager = getResourceManagerElement(document);
    chooseDownloader(resourceManager);
    readResources(getSection(resourceManager, "resources"));
    readTranslations(getSection(resourceManager, "i18n"));
}

void ResourceManagerMP::chooseDownloader(const TiXmlElement* resourceManager) {
    try {
        const TiXmlElement* section = getSection(resourceManager, "downloader");
        const TiXmlElement* classNames = section->FirstChildElement("classname");
        if (classNames == nullptr) {
            throw ResourceManagerException("No classname block found");
        }
        const uint32 running = getRunningPlatform();
        const TiXmlElement* chosen = nullptr;
        for (const TiXmlElement* element = classNames->FirstChildElement(); element != nullptr && chosen == nullptr;
             element = element->NextSiblingElement()) {
            // Names of platforms this system does not know are passed over.
            uint32 code = 0;
            const TiXmlNode* text = element->FirstChild();
            if (platformCode(boost::algorithm::to_lower_copy(element->ValueStr()), code) && code == running &&
                text != nullptr && text->ToText() != nullptr) {
                chosen = element;
            }
        }
        if (chosen == nullptr) {
            throw ResourceManagerException("No classname found for current platform");
        }
        downloaderClassName = chosen->FirstChild()->ValueStr();
        if (const TiXmlElement* config = section->FirstChildElement("config")) {
            // The printer's defaults: four spaces per level and "\n" line breaks.
            TiXmlPrinter printer;
            config->Accept(&printer);
            downloaderConfig = printer.Str();
        }
        downloader = Class::newTypedInstance<ResourceManagerDownloader>(downloaderClassName);
    } catch (const Exception& exception) {
        QPLX_LOG_DEBUG("Falling back to the local resource manager");
        QPLX_LOG_DEBUG("No downloader from the resources configuration: %s", exception.getMessage());
        downloader = std::make_shared<ResourceManagerDownloaderMP>();
    }
}

void ResourceManagerMP::readResources(const TiXmlElement* section) {
    for (const TiXmlElement* element = section->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        if (element->ValueStr() != "package") {
            readResource(element, nullptr);
            continue;
        }
        packages.push_back(std::unique_ptr<Package>(new Package()));
        Package* package = packages.back().get();
        for (const TiXmlElement* member = element->FirstChildElement(); member != nullptr;
             member = member->NextSiblingElement()) {
            package->addResource(readResource(member, package));
        }
    }
}

Resource* ResourceManagerMP::readResource(const TiXmlElement* element, Package* package) {
    const std::string id = getAttribute(element, "id");
    const std::string remoteText = optionalAttribute(element, "remote");
    createdResources.push_back(
        std::unique_ptr<Resource>(new Resource(id, package, remoteText == "YES" || remoteText == "yes")));
    Resource* resource = createdResources.back().get();
    resources[id] = resource;
    if (const char* storage = element->Attribute("storage")) {
        resource->storage = FileSystem::stringToStorageType(storage);
    }
    const char* update = element->Attribute("update");
    resource->update = Cron::parseExpressions(update != nullptr ? update : ALWAYS);
    readForward(element, resource);
    return resource;
}

void ResourceManagerMP::readForward(const TiXmlElement* element, Resource* resource) const {
    const uint32 running = getRunningPlatform();
    for (const TiXmlNode* node = element->FirstChild(); node != nullptr; node = node->NextSibling()) {
        // Every child must name a platform: a comment or text in a resource element is refused as well.
        const TiXmlElement* platformElement = node->ToElement();
        const std::string name = boost::algorithm::to_lower_copy(optionalAttribute(platformElement, "platform"));
        uint32 code = 0;
        if (!platformCode(name, code)) {
            throw ResourceManagerException("Unknown platform: " + name);
        }
        resource->forward.platform = static_cast<int32>(code);
        if (code == running) {
            resource->forward.to = optionalAttribute(platformElement, "to");
            const std::string when = optionalAttribute(platformElement, "when");
            resource->forward.when = Cron::parseExpressions(when.empty() ? std::string(ALWAYS) : when);
            return;
        }
    }
}

void ResourceManagerMP::readTranslations(const TiXmlElement* section) {
    translation.setDefaultLocale(optionalAttribute(section, "default_locale"));
    for (const TiXmlElement* element = section->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        translation.addSection(element->ValueStr());
        std::vector<std::string> resourceChain;
        readSection(element, resourceChain);
    }
}

void ResourceManagerMP::readSection(const TiXmlElement* element, std::vector<std::string>& resourceChain) {
    if (const char* resourceId = element->Attribute("resource")) {
        readSectionResource(element->ValueStr(), resourceId, resourceChain);
        return;
    }
    for (const TiXmlElement* key = element->FirstChildElement(); key != nullptr; key = key->NextSiblingElement()) {
        if (const TiXmlNode* value = key->FirstChild()) {
            translation.addKeyToSection(element->ValueStr(), key->ValueStr(), value->ValueStr());
        }
    }
}

void ResourceManagerMP::readSectionResource(const std::string& section, const std::string& resourceId,
                                            std::vector<std::string>& resourceChain) {
    const std::string key = normalizeId(resourceId);
    if (std::find(resourceChain.begin(), resourceChain.end(), key) != resourceChain.end()) {
        QPLX_LOG_WARNING("The i18n section '%s' names the resource '%s', which is already being read for it; it is "
                         "not read again",
                         section, resourceId);
        return;
    }
    resourceChain.push_back(key);
    try {
        const SPData data = loadResource(resourceId, nullptr);
        if (!data) {
            QPLX_LOG_WARNING("The i18n section '%s' names the resource '%s', which has no data", section, resourceId);
        } else {
            TiXmlDocument document;
            std::string error;
            if (!XMLTextParser::parse(document, data->toString(), error)) {
                throw ResourceManagerException(loadErrorMessage(error));
            }
            if (const TiXmlElement* nested = document.FirstChildElement()) {
                readSection(nested, resourceChain);
            } else {
                QPLX_LOG_WARNING("The resource '%s' of the i18n section '%s' holds no section", resourceId, section);
            }
        }
    } catch (const ResourceManagerException& exception) {
        // What was read before the failure stays.
        QPLX_LOG_WARNING("The resource '%s' of the i18n section '%s' could not be read: %s", resourceId, section,
                         exception.getMessage());
    }
    resourceChain.pop_back();
}

void ResourceManagerMP::end() {
    forgetTables();
    translation.clear();
    if (downloader) {
        downloader->end();
    }
}

void ResourceManagerMP::forgetTables() {
    packages.clear();
    resources.clear();
    createdResources.clear();
}

SPResourceManagerDownloader ResourceManagerMP::getDownloader() const {
    return downloader;
}

void ResourceManagerMP::checkForUpdates(ResourceManagerDelegate* delegate) {
    if (!downloader) {
        QPLX_LOG_ERROR("There is no downloader to check for updates: the resource manager is not initialised");
        return;
    }
    downloader->checkForUpdates(delegate);
}

void ResourceManagerMP::synchronizeResources(ResourceManagerDelegate* delegate) {
    if (!downloader) {
        QPLX_LOG_ERROR("There is no downloader to synchronise with: the resource manager is not initialised");
        return;
    }
    std::map<std::string, Resource*> remoteResources;
    for (const auto& entry : resources) {
        if (entry.second->remote) {
            remoteResources[entry.second->id] = entry.second;
        }
    }
    downloader->synchronize(remoteResources, delegate);
}

Resource* ResourceManagerMP::getResource(const std::string& id) const {
    const auto found = resources.find(normalizeId(id));
    return found == resources.end() ? nullptr : found->second;
}

void ResourceManagerMP::addResource(const std::string& id, const std::string& fileName,
                                    io::FileSystem::StorageType storage, bool remote) {
    const std::string key = normalizeId(id);
    createdResources.push_back(std::unique_ptr<Resource>(new Resource(key, nullptr, remote)));
    Resource* resource = createdResources.back().get();
    resource->storage = storage;
    resource->update = Cron::parseExpressions(ALWAYS);
    resources[key] = resource;
    translation.addKeyToSection(translation.getDefaultLocale(), key, fileName);
    QPLX_LOG_DEBUG("New resource added to the memory map: %s", key);
}

uint32 ResourceManagerMP::removeResource(const std::string& id) {
    return static_cast<uint32>(resources.erase(id));
}

SPData ResourceManagerMP::loadResource(const std::string& id, ResourceManagerDelegate* delegate) const {
    QPLX_LOG_DEBUG("Loading resource: %s", id);
    const std::string key = normalizeId(id);
    const std::shared_ptr<StaticResourceMap> builtIn = getStaticResources();
    const auto builtInEntry = builtIn->find(key);
    if (builtInEntry != builtIn->end()) {
        return builtInEntry->second;
    }
    const auto found = resources.find(key);
    if (found == resources.end()) {
        return findUndeclared(id);
    }
    Resource* resource = found->second;
    return answerThroughForward(
        this, "loadResource", key, *resource, [&](const std::string& to) { return loadResource(to, delegate); },
        [&] {
            QPLX_LOG_DEBUG("Loading resource: '%s'", key);
            const std::string fileName = translation.translate(key);
            QPLX_LOG_INFO("Resource '%s' file name '%s'", key, fileName);
            if (resource->remote && delegate != nullptr) {
                const ForwardChainPause pause;
                fetchRemote(resource, key, fileName, delegate);
            }
            return findDeclared(resource->storage, fileName);
        });
}

void ResourceManagerMP::fetchRemote(Resource* resource, const std::string& key, const std::string& fileName,
                                    ResourceManagerDelegate* delegate) const {
    QPLX_LOG_DEBUG("Is remote");
    if (!downloader) {
        QPLX_LOG_ERROR("There is no downloader to fetch resource '%s' with: the resource manager is not initialised",
                       key);
        return;
    }
    Package* package = resource->package;
    if (getFileSystem()->exists(resource->storage, fileName)) {
        QPLX_LOG_DEBUG("Already downloaded -> Check for Update");
        if (!Cron::matchesNow(resource->update)) {
            QPLX_LOG_DEBUG("Should not update");
            delegate->resourceAvailable(key);
            return;
        }
        QPLX_LOG_DEBUG("Should update");
        downloader->update(resource, delegate);
        if (package != nullptr) {
            QPLX_LOG_DEBUG("Package found");
            for (uint32 i = 0; i < package->getResourceCount(); ++i) {
                Resource* member = package->getResource(i);
                if (member->id != key) {
                    downloader->update(member, delegate);
                }
            }
        }
        return;
    }
    QPLX_LOG_DEBUG("Not Downloaded -> Download");
    downloader->download(resource, delegate);
    if (package != nullptr) {
        QPLX_LOG_DEBUG("Package found");
        for (uint32 i = 0; i < package->getResourceCount(); ++i) {
            Resource* member = package->getResource(i);
            if (member->id != key && !isMemberDownloaded(member)) {
                downloader->download(member, delegate);
            }
        }
    }
}

bool ResourceManagerMP::isMemberDownloaded(const Resource* member) const {
    // A manifest id that needs normalising is not found by its key: loading its package mate must not fail for it.
    try {
        return isDownloaded(member->id);
    } catch (const ResourceManagerException& exception) {
        QPLX_LOG_WARNING("The package member '%s' is not fetched: %s", member->id, exception.getMessage());
        return true;
    }
}

SPData ResourceManagerMP::findUndeclared(const std::string& id) const {
    static const FileSystem::StorageType searchOrder[] = {FileSystem::EXTERNAL_STORAGE, FileSystem::INTERNAL_STORAGE,
                                                          FileSystem::TEMPORARY_STORAGE, FileSystem::APP_STORAGE};
    for (const FileSystem::StorageType storage : searchOrder) {
        if (SPData data = readFile(storage, id)) {
            return data;
        }
    }
    return readFile(FileSystem::APP_STORAGE, FileSystem::getFileName(id));
}

SPData ResourceManagerMP::findDeclared(io::FileSystem::StorageType storage, const std::string& fileName) const {
    if (SPData data = readFile(storage, fileName)) {
        return data;
    }
    if (SPData data = readFile(FileSystem::APP_STORAGE, fileName)) {
        return data;
    }
    return readFile(FileSystem::APP_STORAGE, FileSystem::getFileName(fileName));
}

SPData ResourceManagerMP::readFile(io::FileSystem::StorageType storage, const std::string& path) const {
    const io::SPFileSystem fileSystem = getFileSystem();
    if (!fileSystem->exists(storage, path)) {
        return SPData();
    }
    // Something is there but may be a folder, unreadable or too large: that is not the resource either.
    try {
        return fileSystem->loadFile(storage, path);
    } catch (const Exception& exception) {
        QPLX_LOG_ERROR("The resource file '%s' cannot be read: %s", path, exception.getMessage());
        return SPData();
    }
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

std::string ResourceManagerMP::getResourceFullPath(const std::string& id) const {
    const std::string key = normalizeId(id);
    const auto found = resources.find(key);
    if (found == resources.end()) {
        return std::string();
    }
    const Resource* resource = found->second;
    return answerThroughForward(
        this, "getResourceFullPath", key, *resource, [this](const std::string& to) { return getResourceFullPath(to); },
        [&] {
            const io::SPFileSystem fileSystem = getFileSystem();
            const std::string fileName = translation.translate(key);
            if (fileSystem->exists(resource->storage, fileName)) {
                return join(fileSystem->getStoragePath(resource->storage), fileName);
            }
            if (fileSystem->exists(FileSystem::APP_STORAGE, fileName)) {
                return join(fileSystem->getStoragePath(FileSystem::APP_STORAGE), fileName);
            }
            const std::string lastName = FileSystem::getFileName(fileName);
            if (fileSystem->exists(FileSystem::APP_STORAGE, lastName)) {
                return join(fileSystem->getStoragePath(FileSystem::APP_STORAGE), lastName);
            }
            return std::string();
        });
}

io::FileSystem::StorageType ResourceManagerMP::getResourceStorageType(const std::string& id) const {
    const std::string key = normalizeId(id);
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
    if (index >= resources.size()) {
        throw ResourceManagerException(
            StringUtils::format("ResourceManagerImpl::resourceByIndex = out of bounds index [%u]", index));
    }
    auto entry = resources.begin();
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
    return *found->second;
}

std::string ResourceManagerMP::normalizeId(const std::string& id) const {
    std::string key = boost::algorithm::replace_all_copy(id, "/", "_");
    boost::algorithm::replace_all(key, ".", "__");
    return key;
}

io::SPFileSystem ResourceManagerMP::getFileSystem() const {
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
    return systemInfo ? systemInfo->getPlatform() : framework::SystemInfo::getPlatformIOS();
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
