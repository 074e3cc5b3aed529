#ifndef COM_TESSARINE_CORE_UTIL_PACKAGE_H
#define COM_TESSARINE_CORE_UTIL_PACKAGE_H

#include <vector>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

struct Resource;

/*!
 @class Package
 Resources that are fetched together: loading one member of a package makes
 the downloader fetch or refresh the others too. The members are in manifest
 order; the resource manager owns them.
*/
class Package {
public:
    /*! Appends a member. */
    void addResource(Resource* resource);

    /*!
     The member at index. Throws ResourceManagerException "Package::getResource
     = no index [<index>] (size = <count>)" for an index not below the count.
    */
    Resource* getResource(uint32 index) const;

    uint32 getResourceCount() const;

private:
    std::vector<Resource*> resources;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
