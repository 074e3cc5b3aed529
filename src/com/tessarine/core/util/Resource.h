#ifndef COM_TESSARINE_CORE_UTIL_RESOURCE_H
#define COM_TESSARINE_CORE_UTIL_RESOURCE_H

#include <string>
#include <vector>

#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/core/util/Cron.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

class Package;

/*!
 @class Resource
 One declared resource of the resource manager: where its file lives, whether
 it is fetched by the downloader and when a fetched copy is refreshed, and
 where it is redirected on one platform. A plain record: the manager owns it
 and hands it out by pointer for as long as its tables hold it.
*/
struct Resource {
    /*!
     @class Forward
     A redirection to another resource id on the running platform, in force
     while one of its cron expressions matches the present minute.
    */
    struct Forward {
        /*! The platform code of the last platform element read (0 ios, 1 android, 2 osx); -1 before any. */
        int32 platform;
        /*! When the redirection applies; none, so a fresh forward never applies. */
        std::vector<Cron> when;
        /*! The id to use instead. */
        std::string to;

        Forward();

        /*! Whether one of the when expressions matches now. */
        bool applies() const;
    };

    /*! APP_STORAGE, never updated, not redirected. */
    Resource(const std::string& id, Package* package, bool remote);

    /*! The package the resource belongs to, or null; the manager owns it too. */
    Package* package;
    std::string id;
    Forward forward;
    io::FileSystem::StorageType storage;
    /*! When a downloaded copy is refreshed on load. */
    std::vector<Cron> update;
    /*! The file is obtained through the downloader. */
    bool remote;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
