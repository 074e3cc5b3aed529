/*
 * Turns a resource id into a texture in three steps: load the bytes, decode them to an image,
 * build the texture. The first step that fails sets the error text and returns an empty pointer.
 */
#include "com/tessarine/service/splash/ResourcePicture.h"

#include <memory>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Image.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/core/util/ResourceManager.h"

namespace com {
namespace tessarine {
namespace service {
namespace splash {

using core::Image;
using core::io::FileSystem;

int32 ResourcePicture::formatOf(const core::SPData& data) {
    switch (FileSystem::getFileType(data)) {
    case FileSystem::FILE_FORMAT_JPEG:
        return Image::FORMAT_JPEG;
    case FileSystem::FILE_FORMAT_PNG:
        return Image::FORMAT_PNG;
    case FileSystem::FILE_FORMAT_GIF:
        return Image::FORMAT_GIF;
    // Unknown data is not rejected here; the decoder gets FORMAT_OTHER and decides.
    default:
        return Image::FORMAT_OTHER;
    }
}

core::SPTexture2D ResourcePicture::load(const std::string& id, int32 format, std::string& error) {
    // Goes through the running application, so that must exist before the first call.
    const core::SPData data =
        core::framework::Application::getInstance()->getResourceManager()->loadResource(id, nullptr);
    if (!data) {
        error = "no resource has the id";
        return core::SPTexture2D();
    }
    const core::SPImage image = std::make_shared<Image>();
    // A caller passing -1 gets the detected format, while zero or more is used as given.
    if (!image->initWithData(data, format < 0 ? formatOf(data) : format)) {
        error = "its data is no picture";
        return core::SPTexture2D();
    }
    const core::SPTexture2D texture = std::make_shared<core::Texture2D>();
    if (!texture->initWithImage(image)) {
        error = "no texture could be made of it";
        return core::SPTexture2D();
    }
    // On success error keeps whatever the caller had in it, so test the returned pointer instead.
    return texture;
}

} // namespace splash
} // namespace service
} // namespace tessarine
} // namespace com
