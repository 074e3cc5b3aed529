#ifndef IOS_COM_TESSARINE_CORE_IO_IOSFILESYSTEM_H
#define IOS_COM_TESSARINE_CORE_IO_IOSFILESYSTEM_H

#include <string>

#include "com/tessarine/core/io/AbstractFileSystem.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace io {

/*!
 @class IOSFileSystem
 The platform's file system: the storage roots of the platform's storage
 folders. The application package is the package folder the program was
 given; internal and external storage share the application's data folder;
 temporary storage is the application's temporary folder. Stateless.
*/
class IOSFileSystem : public ::com::tessarine::core::io::AbstractFileSystem {
    QPLX_CLASS_OBJECT
public:
    /*! Always true. */
    bool isAvailable() const override;

    /*!
     The storage kind's root folder without a trailing separator; the empty
     text for a value that is no storage kind, or (with an error logged) when
     the platform cannot provide the folder. Never throws.
    */
    std::string getStoragePath(StorageType storage) const override;
};

} // namespace io
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
