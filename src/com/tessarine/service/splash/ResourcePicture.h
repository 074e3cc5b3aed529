#ifndef COM_TESSARINE_SERVICE_SPLASH_RESOURCEPICTURE_H
#define COM_TESSARINE_SERVICE_SPLASH_RESOURCEPICTURE_H

#include <string>

#include "com/tessarine/core/Texture2D.h"

namespace com {
namespace tessarine {
namespace service {
namespace splash {

/*!
 @class ResourcePicture
 A picture of the resource manager made into a texture, for the start-up
 services. Main thread only, with the GL context current.
*/
class ResourcePicture {
public:
    /*! Image::Format from a file type of FileSystem::getFileType: JPEG, PNG, GIF, else FORMAT_OTHER. */
    static int32 formatOf(const core::SPData& data);

    /*!
     The resource id's picture decoded as format (negative: by its leading
     bytes) into a new texture; empty when the resource manager has no data
     for the id or the data does not decode, with the reason in error.
    */
    static core::SPTexture2D load(const std::string& id, int32 format, std::string& error);

    ResourcePicture() = delete;
};

} // namespace splash
} // namespace service
} // namespace tessarine
} // namespace com

#endif
