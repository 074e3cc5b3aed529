#ifndef COM_TESSARINE_CORE_UTIL_RESOURCEMANAGERMP_H
#define COM_TESSARINE_CORE_UTIL_RESOURCEMANAGERMP_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/util/Package.h"
#include "com/tessarine/core/util/Resource.h"
#include "com/tessarine/core/util/ResourceManager.h"
#include "com/tessarine/core/util/i18n.h"

class TiXmlElement;

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class ResourceManagerMP
 The resource manager of the system. Its tables come from the enciphered XML
 manifest "ResourcesConfig.cf": a copy in the application's internal storage
 (put there by an update) takes precedence over the one in the package. The
 manifest declares resources (storage kind, remote flag, update schedule,
 redirection per platform), groups remote ones into packages, maps ids to file
 names per locale and names the downloader class.

 Without a manifest, or with one that cannot be read (a logged error), the
 manager sets up locally: one declared resource, the application
 configuration, and the local downloader.

 A redirection is followed only while it leads to resources not yet on the
 chain being followed, so a manifest whose forwards (or i18n section
 resources) lead back into themselves cannot recurse without end: the forward
 that would close the loop does not apply, with a logged warning.

 Lookups take no lock: several threads may read the tables at once while
 nothing changes them.
*/
class ResourceManagerMP : public Object, public ResourceManager {
    QPLX_CLASS_OBJECT
public:
    /*! The manifest's file name in the internal and application storage. */
    static const std::string MANIFEST_FILE_NAME;

    ResourceManagerMP();
    /*! Ends the downloader. */
    ~ResourceManagerMP() override;

    /*!
     Keeps the application (not owned: the application owns its manager) and
     reads the manifest; see the class description. The application must stay
     published while the manager reads files through it.
    */
    void init(const framework::SPApplication& application) override;
    void end() override;
    SPResourceManagerDownloader getDownloader() const override;
    void checkForUpdates(ResourceManagerDelegate* delegate) override;
    void synchronizeResources(ResourceManagerDelegate* delegate) override;
    Resource* getResource(const std::string& id) const override;
    /*!
     Stores the resource under id's key, then records fileName in the default
     locale's section, which throws ResourceManagerException when that section
     does not exist (the resource stays declared).
    */
    void addResource(const std::string& id, const std::string& fileName, io::FileSystem::StorageType storage,
                     bool remote) override;
    uint32 removeResource(const std::string& id) override;
    /*! A file that exists but cannot be read is logged and passed over like a missing one. */
    SPData loadResource(const std::string& id, ResourceManagerDelegate* delegate) const override;
    std::string getResourceFileName(const std::string& id) const override;
    std::string getResourceFullPath(const std::string& id) const override;
    io::FileSystem::StorageType getResourceStorageType(const std::string& id) const override;
    std::string translate(const std::string& key) const override;
    void setLocale(const std::string& locale) override;
    std::string getLocale() const override;
    std::string resourceByIndex(uint32 index) const override;
    uint32 getResourceCount() const override;
    bool isDownloaded(const std::string& id) const override;
    bool isRemote(const std::string& id) const override;
    bool isUpToDate(const std::string& id) const override;
    std::string normalizeId(const std::string& id) const override;

private:
    /*! The update schedule of a resource that declares none: every second. */
    static const char UPDATE_ALWAYS[];

    /*! Empties the resources and packages. */
    void forgetTables();

    // Reading the manifest.
    /*! The deciphered manifest of the internal storage, else of the package; null when neither exists. */
    SPData loadManifest() const;
    /*! Fills the tables and chooses the downloader; throws when the manifest is not usable. */
    void readManifest(const std::string& text);
    /*! The tables of an application without a manifest, with the local downloader, initialised. */
    void setUpLocally();
    void chooseDownloader(const TiXmlElement* resourceManager);
    void readResources(const TiXmlElement* section);
    Resource* readResource(const TiXmlElement* element, Package* package);
    void readForward(const TiXmlElement* element, Resource* resource) const;
    void readTranslations(const TiXmlElement* section);
    /*!
     Adds the keys of a section element, or of the section element in the
     resource it names. resourceChain holds the keys of the resources being
     read for it, outermost first.
    */
    void readSection(const TiXmlElement* element, std::vector<std::string>& resourceChain);
    void readSectionResource(const std::string& section, const std::string& resourceId,
                             std::vector<std::string>& resourceChain);

    // Remote resources.
    /*! Asks the downloader to fetch or refresh a remote resource (and its package mates) for loadResource. */
    void fetchRemote(Resource* resource, const std::string& key, const std::string& fileName,
                     ResourceManagerDelegate* delegate) const;
    /*! Whether a package mate is downloaded; a mate that cannot be looked up counts as downloaded. */
    bool isMemberDownloaded(const Resource* member) const;

    // Local files.
    /*! The file of an undeclared id, searched for in every storage kind. */
    SPData findUndeclared(const std::string& id) const;
    /*! The file of a declared resource: in its storage kind, else in the package, else by its last name there. */
    SPData findDeclared(io::FileSystem::StorageType storage, const std::string& fileName) const;
    /*! The file's bytes, or null when it does not exist or cannot be read (logged). */
    SPData readFile(io::FileSystem::StorageType storage, const std::string& path) const;

    /*! The resource declared under key; a ResourceManagerException with missingText when there is none. */
    const Resource& declaredResource(const std::string& key, const std::string& missingText) const;
    /*! Throws IllegalStateException when the application or its file system is gone. */
    io::SPFileSystem getFileSystem() const;
    /*! The platform code of the application's system information; the build's own code without one. */
    uint32 getRunningPlatform() const;

    i18n translation;
    std::map<std::string, Resource*> resources;
    std::vector<std::unique_ptr<Package>> packages;
    std::weak_ptr<framework::Application> application;
    std::string downloaderConfig;
    std::string downloaderClassName;
    SPResourceManagerDownloader downloader;
    /*!
     Every resource made since the last end. A resource outlives its entry in
     resources (removeResource, a later declaration of the same id) because
     its package, and callers of getResource, may still point at it.
    */
    std::vector<std::unique_ptr<Resource>> createdResources;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
