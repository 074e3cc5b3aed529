#include "ios/com/tessarine/core/util/IOSFontManager.h"

#include <map>
#include <set>

#include <boost/filesystem/path.hpp>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "platform/FontSystem.h"

QPLX_REGISTER_CLASS(ios::com::tessarine::core::util::IOSFontManager)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace util {

using ::com::tessarine::core::Dimension2D;
using ::com::tessarine::core::SPFont;
using ::com::tessarine::core::SPTexture2D;
using ::com::tessarine::core::util::FontMetrics;

namespace {

// The fonts the process knows, with the files it registered: process-wide, as the platform's font registrations
// are. fontconfig's configuration is read when the first font is asked for.
struct Registry {
    platform::FontSystem fonts;
    // A registered file's name without folder and extension -> its font's PostScript name.
    std::map<std::string, std::string> names;
    std::set<std::string> paths;
};

Registry& registry() {
    static Registry shared;
    return shared;
}

} // namespace

IOSFontManager::IOSFontManager() : textTextureWarned(false) {
}

IOSFontManager::~IOSFontManager() = default;

bool IOSFontManager::loadFont(int32 storageType, const std::string& path) {
    using ::com::tessarine::core::io::FileSystem;
    const auto application = ::com::tessarine::core::framework::Application::getInstance();
    const auto fileSystem = application ? application->getFileSystem() : nullptr;
    const std::string root =
        fileSystem ? fileSystem->getStoragePath(static_cast<FileSystem::StorageType>(storageType)) : "";
    if (root.empty()) {
        QPLX_LOG_ERROR("The font file '%s' cannot be loaded: %d is no storage kind.", path, storageType);
        return false;
    }
    return registerFontFile((boost::filesystem::path(root) / path).string());
}

bool IOSFontManager::registerFontFile(const std::string& fullPath) {
    Registry& fonts = registry();
    if (fonts.paths.count(fullPath) != 0) {
        return true;
    }
    std::string postScriptName;
    std::string error;
    if (!fonts.fonts.addFontFile(fullPath, postScriptName, error)) {
        QPLX_LOG_ERROR("The font file cannot be registered: %s", error);
        return false;
    }
    fonts.names[boost::filesystem::path(fullPath).stem().string()] = postScriptName;
    fonts.paths.insert(fullPath);
    return true;
}

FontMetrics IOSFontManager::getFontMetrics(const SPFont&) {
    return FontMetrics();
}

Dimension2D IOSFontManager::measureText(const SPFont&, const std::string&) {
    // Fonts are only named so far, so no font can reach this yet: once they
    // exist, the height must become the font's size, as callers are promised.
    return Dimension2D();
}

SPTexture2D IOSFontManager::createTextTexture(const SPFont&, const std::string& text, int32, float32) {
    if (!textTextureWarned) {
        textTextureWarned = true;
        QPLX_LOG_WARNING("Text cannot be rendered in this build; texts are not drawn (first: '%s').", text);
    } else {
        QPLX_LOG_DEBUG("Text cannot be rendered in this build; '%s' is not drawn.", text);
    }
    return SPTexture2D();
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
