// The resource manager's tables as its manifest declares them, or as an
// application without a manifest has them.

#include "com/tessarine/core/util/ResourceManagerMP.h"

#include <algorithm>

#include <boost/algorithm/string/case_conv.hpp>
#include <tinyxml.h>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/SystemInfo.h"
#include "com/tessarine/core/util/Cipher.h"
#include "com/tessarine/core/util/ResourceManagerDownloaderMP.h"
#include "com/tessarine/core/util/ResourceManagerException.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "com/tessarine/core/util/XMLTextParser.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

namespace {

typedef io::FileSystem FileSystem;

const char CONFIGURATION_ID[] = "applicationFrameworkConfiguration";
const char CONFIGURATION_FILE_NAME[] = "QPLXApplicationFrameworkConfiguration.cf";

/*! The platform code of a lower-case platform name; false for any other name. */
bool platformCode(const std::string& name, uint32& code) {
    // The comparison is exact, so callers lower-case the name first. For an unknown name, code
    // keeps the value it had.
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

// The element belongs to the document and must not be used after the document is gone. Like
// getSection and getAttribute, this throws instead of answering null, so callers use the result
// unchecked.
const TiXmlElement* getResourceManagerElement(const TiXmlDocument& document) {
    const TiXmlElement* element = document.FirstChildElement("resource_manager");
    if (element == nullptr) {
        throw ResourceManagerException(
            "ResourceManagerImpl::getResourceManager = unable to find resource_manager section");
    }
    return element;
}

// Looks at direct children only; when a section occurs twice, the first one counts.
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
    // A null element is accepted because readForward passes the result of ToElement, which is null
    // for a comment or a text node.
    const char* value = element == nullptr ? nullptr : element->Attribute(name);
    return value == nullptr ? std::string() : std::string(value);
}

} // namespace

// A manifest in internal storage takes precedence over the one in the application's storage. The
// choice rests on existence alone: once the internal file is there, its deciphered result is
// returned as it is and the other file is not tried. An empty pointer means that neither exists.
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

// Gives the manager the minimum it needs without a manifest: the default downloader, one locale
// section and the one resource of the framework's configuration.
void ResourceManagerMP::setUpLocally() {
    QPLX_LOG_DEBUG("Falling back to the local resource manager");
    downloader = std::make_shared<ResourceManagerDownloaderMP>();
    translation.setDefaultLocale("default");
    translation.addSection("default");
    addResource(CONFIGURATION_ID, CONFIGURATION_FILE_NAME, FileSystem::APP_STORAGE, false);
    QPLX_LOG_DEBUG("Initializing downloader...");
    // This comes last because the downloader receives the manager itself, which by now has its
    // locale and its configuration resource.
    downloader->init(downloaderConfig, getSPThis<ResourceManager>());
}

// The order matters: an i18n section may name a resource that holds its texts, and loading it
// needs the resource table filled and the downloader chosen. A missing downloader section is
// tolerated, while a missing "resources" or "i18n" section throws and leaves what was read so far
// in the tables.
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

// Never leaves the manager without a downloader because of a manifest error: each Exception raised
// here, be it for a missing section or for a class that cannot be made, ends in the default
// downloader.
void ResourceManagerMP::chooseDownloader(const TiXmlElement* resourceManager) {
    try {
        const TiXmlElement* section = getSection(resourceManager, "downloader");
        const TiXmlElement* classNames = section->FirstChildElement("classname");
        if (classNames == nullptr) {
            throw ResourceManagerException("No classname block found");
        }
        const uint32 running = getRunningPlatform();
        const TiXmlElement* chosen = nullptr;
        // The tag is the platform and its text the class name. On Android, with an "iOS" element
        // followed by an "Android" one, the first gives a code other than the running one and is
        // passed over, and the second is chosen and ends the loop. An element whose first child is
        // not text is skipped, so the use of that child below needs no check.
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
        // The whole element is kept as text, its own "config" tag included. Without one,
        // downloaderConfig stays as it was.
        if (const TiXmlElement* config = section->FirstChildElement("config")) {
            // The printer's defaults: four spaces per level and "\n" line breaks.
            TiXmlPrinter printer;
            config->Accept(&printer);
            downloaderConfig = printer.Str();
        }
        // The instance is made last, so if this throws, the class name and the configuration read
        // above stay set although the default downloader takes over.
        downloader = Class::newTypedInstance<ResourceManagerDownloader>(downloaderClassName);
    } catch (const Exception& exception) {
        QPLX_LOG_DEBUG("Falling back to the local resource manager");
        QPLX_LOG_DEBUG("No downloader from the resources configuration: %s", exception.getMessage());
        downloader = std::make_shared<ResourceManagerDownloaderMP>();
    }
}

// Each tag other than "package" is taken as a resource, whatever its name. Inside a package this
// holds for all children, so a package within a package is read as a resource and needs an id.
void ResourceManagerMP::readResources(const TiXmlElement* section) {
    for (const TiXmlElement* element = section->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        if (element->ValueStr() != "package") {
            readResource(element, nullptr);
            continue;
        }
        // The vector owns the packages through pointers, so the address given to the resources
        // stays valid when the vector grows.
        packages.push_back(std::unique_ptr<Package>(new Package()));
        Package* package = packages.back().get();
        for (const TiXmlElement* member = element->FirstChildElement(); member != nullptr;
             member = member->NextSiblingElement()) {
            package->addResource(readResource(member, package));
        }
    }
}

// createdResources owns the object, while the table and the package hold plain pointers to it. A
// missing id throws before anything is stored.
Resource* ResourceManagerMP::readResource(const TiXmlElement* element, Package* package) {
    const std::string id = getAttribute(element, "id");
    const std::string remoteText = optionalAttribute(element, "remote");
    // Only "YES" and "yes" make a resource remote; "Yes", "true" or no attribute leave it local.
    createdResources.push_back(
        std::unique_ptr<Resource>(new Resource(id, package, remoteText == "YES" || remoteText == "yes")));
    Resource* resource = createdResources.back().get();
    // For a repeated id the later resource replaces the earlier one in the table. The earlier
    // object lives on in createdResources, so a package that holds it keeps a valid pointer.
    resources[id] = resource;
    // Without the attribute the resource keeps the storage it was constructed with.
    if (const char* storage = element->Attribute("storage")) {
        resource->storage = FileSystem::stringToStorageType(storage);
    }
    const char* update = element->Attribute("update");
    // The default applies only when the attribute is absent; an empty one goes to the parser as it
    // is, unlike "when" in readForward.
    resource->update = Cron::parseExpressions(update != nullptr ? update : UPDATE_ALWAYS);
    readForward(element, resource);
    return resource;
}

// Children are read up to the first that names the running platform; those behind it are not
// looked at, so an unknown platform there raises no error.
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
        // Set for each child read, also for other platforms. On Android, with children for "ios"
        // and "osx" only, the code for OSX remains here and "to" is not assigned.
        resource->forward.platform = static_cast<int32>(code);
        if (code == running) {
            resource->forward.to = optionalAttribute(platformElement, "to");
            const std::string when = optionalAttribute(platformElement, "when");
            resource->forward.when = Cron::parseExpressions(when.empty() ? std::string(UPDATE_ALWAYS) : when);
            return;
        }
    }
}

// Each section starts with an empty chain, so two sections may name the same resource.
void ResourceManagerMP::readTranslations(const TiXmlElement* section) {
    translation.setDefaultLocale(optionalAttribute(section, "default_locale"));
    for (const TiXmlElement* element = section->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        // The section is added before it is read, so it is there even if its resource turns out to
        // have no data.
        translation.addSection(element->ValueStr());
        std::vector<std::string> resourceChain;
        readSection(element, resourceChain);
    }
}

// A "resource" attribute wins over child elements, which are then ignored. For a document loaded
// through it, the keys go under the name of that document's root element, not under the name of
// the element that referred to it.
void ResourceManagerMP::readSection(const TiXmlElement* element, std::vector<std::string>& resourceChain) {
    if (const char* resourceId = element->Attribute("resource")) {
        readSectionResource(element->ValueStr(), resourceId, resourceChain);
        return;
    }
    for (const TiXmlElement* key = element->FirstChildElement(); key != nullptr; key = key->NextSiblingElement()) {
        // Only the first child node gives the value; a key element with no content adds no key.
        if (const TiXmlNode* value = key->FirstChild()) {
            translation.addKeyToSection(element->ValueStr(), key->ValueStr(), value->ValueStr());
        }
    }
}

// Calls readSection for the loaded document, which may name a further resource and come back here.
// The chain holds the resources being read at the moment and ends a circle: if a names b and b
// names a, the chain is [a, b] when a comes up again, and that second reading is skipped with a
// warning.
void ResourceManagerMP::readSectionResource(const std::string& section, const std::string& resourceId,
                                            std::vector<std::string>& resourceChain) {
    // The normalised form goes into the chain, so different spellings of one id that normalise
    // alike count as the same resource.
    const std::string key = normalizeId(resourceId);
    if (std::find(resourceChain.begin(), resourceChain.end(), key) != resourceChain.end()) {
        QPLX_LOG_WARNING("The i18n section '%s' names the resource '%s', which is already being read for it; it is "
                         "not read again",
                         section, resourceId);
        return;
    }
    resourceChain.push_back(key);
    try {
        // No delegate is passed, so only data that this call itself returns can be used; otherwise
        // the section goes without these texts.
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
    // Reached after success and after a caught failure alike, so the chain is handed back as it
    // was received. Exceptions of other types leave through readTranslations, which discards the
    // chain.
    resourceChain.pop_back();
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
