#ifndef COM_TESSARINE_CORE_UTIL_RESOURCEMANAGEREXCEPTION_H
#define COM_TESSARINE_CORE_UTIL_RESOURCEMANAGEREXCEPTION_H

#include <string>

#include "com/tessarine/core/Exception.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class ResourceManagerException
 Every failure of the resource manager itself: a manifest it cannot read, a
 resource or section that does not exist. The manager writes the whole
 message, which is stored as given, without the class name or the place of
 the throw.
*/
class ResourceManagerException : public Exception {
    QPLX_CLASS_OBJECT
public:
    /*! An empty message: what creation by name gives. */
    ResourceManagerException();
    explicit ResourceManagerException(const std::string& message);
    ~ResourceManagerException() override;
};

typedef std::shared_ptr<ResourceManagerException> SPResourceManagerException;

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
