#ifndef COM_TESSARINE_CORE_UTIL_RESOURCEMANAGER_H
#define COM_TESSARINE_CORE_UTIL_RESOURCEMANAGER_H

#include <map>
#include <memory>
#include <string>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/io/FileSystem.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

class ResourceManager;
class ResourceManagerDelegate;
class ResourceManagerDownloader;
struct Resource;

typedef std::shared_ptr<ResourceManager> SPResourceManager;
typedef std::shared_ptr<ResourceManagerDownloader> SPResourceManagerDownloader;

/*!
 @class ResourceManager
 Files by logical name. A resource id names a file through the manifest's
 tables: its storage kind, its file name in the current locale, a
 redirection on the running platform, and whether a downloader fetches it.
 Ids that nothing declares are looked for in the storage kinds directly, and
 built-in data compiled into the application comes before everything.

 Lookups use the id's key (normalizeId): "img/logo.png" is looked up as
 "img_logo__png". The application owns the one instance and initialises it
 at start-up; it is used from the main thread.
*/
class ResourceManager {
public:
    /*! Built-in data by id. */
    typedef std::map<std::string, SPData> StaticResourceMap;

    virtual ~ResourceManager();

    /*! Reads the manifest of the application's storage, or sets up the local tables without one; starts from a clear
     * state. */
    virtual void init(const framework::SPApplication& application) = 0;

    /*! Forgets every declared resource, package and translation, and ends the downloader. */
    virtual void end() = 0;

    /*! Null before init. */
    virtual SPResourceManagerDownloader getDownloader() const = 0;

    /*! Asks the downloader whether anything is to be synchronised; the answer reaches delegate. */
    virtual void checkForUpdates(ResourceManagerDelegate* delegate) = 0;

    /*! Hands every remote resource to the downloader; its reports reach delegate. */
    virtual void synchronizeResources(ResourceManagerDelegate* delegate) = 0;

    /*! The declared resource of id's key, or null. */
    virtual Resource* getResource(const std::string& id) const = 0;

    /*! Declares a resource at run time under id's key, with its file name in the default locale. */
    virtual void addResource(const std::string& id, const std::string& fileName, io::FileSystem::StorageType storage,
                             bool remote) = 0;

    /*! Forgets the resource stored under id exactly as given (not its key); the number forgotten, 0 or 1. */
    virtual uint32 removeResource(const std::string& id) = 0;

    /*!
     The resource's bytes: built-in data, else the declared file (after asking
     the downloader to fetch or refresh a remote one when a delegate is
     given), else a file found by the id in the storage kinds. Null when
     nothing is found; a missing file is never an exception.
    */
    virtual SPData loadResource(const std::string& id, ResourceManagerDelegate* delegate) const = 0;

    /*! The declared resource's file name in the current locale; empty when undeclared. */
    virtual std::string getResourceFileName(const std::string& id) const = 0;

    /*! The absolute path of the file loadResource would read; empty when undeclared or missing. */
    virtual std::string getResourceFullPath(const std::string& id) const = 0;

    /*! The declared resource's storage kind; throws ResourceManagerException when undeclared. */
    virtual io::FileSystem::StorageType getResourceStorageType(const std::string& id) const = 0;

    /*! key's text in the current locale (key exactly as given); key itself when no section holds it. */
    virtual std::string translate(const std::string& key) const = 0;

    virtual void setLocale(const std::string& locale) = 0;
    virtual std::string getLocale() const = 0;

    /*! The id of the index-th declared resource in id order; throws ResourceManagerException past the end. */
    virtual std::string resourceByIndex(uint32 index) const = 0;

    virtual uint32 getResourceCount() const = 0;

    /*! Whether a remote resource's file is present (always true for a local one); throws when undeclared. */
    virtual bool isDownloaded(const std::string& id) const = 0;

    /*! Whether the resource is fetched by the downloader; throws when undeclared. */
    virtual bool isRemote(const std::string& id) const = 0;

    /*! The downloader's answer for the resource stored under id exactly as given; false when there is none. */
    virtual bool isUpToDate(const std::string& id) const = 0;

    /*! The lookup key of an id: every "/" becomes "_", then every "." becomes "__". */
    virtual std::string normalizeId(const std::string& id) const = 0;

    /*! The class object of the implementation: the same answer as its Object::getClass. */
    virtual SPClass getClass() const = 0;

    /*!
     The process-wide built-in data, created empty on the first call and kept
     until the process ends. Not synchronised: entries are added while the
     application starts, on the main thread.
    */
    static std::shared_ptr<StaticResourceMap> getStaticResources();

    /*!
     Adds built-in data under id exactly as given (so an id that needs
     normalising is never found by loadResource); an id already present keeps
     its data.
    */
    static void addStaticResource(const std::string& id, const SPData& data);

    static SPClass classObject;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
