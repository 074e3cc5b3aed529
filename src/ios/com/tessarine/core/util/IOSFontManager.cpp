#include "ios/com/tessarine/core/util/IOSFontManager.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"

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

IOSFontManager::IOSFontManager() : textTextureWarned(false) {
}

IOSFontManager::~IOSFontManager() = default;

bool IOSFontManager::loadFont(int32 storageType, const std::string& path) {
    QPLX_LOG_WARNING("Fonts cannot be registered in this build; the font file '%s' (storage %d) is not used.", path,
                     storageType);
    return false;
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
