#ifndef IOS_COM_TESSARINE_CORE_UTIL_IOSFONTMANAGER_H
#define IOS_COM_TESSARINE_CORE_UTIL_IOSFONTMANAGER_H

#include <string>

#include "com/tessarine/core/Dimension2D.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/util/FontManager.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class IOSFontManager
 The platform's font system. This build has no font rendering yet, so it is
 inert: it registers no font file, knows no metrics, measures every text as
 empty and makes no text texture, and says so in the log. It exists so that
 the application has its full set of platform objects; the fonts come with
 text rendering.
*/
class IOSFontManager : public ::com::tessarine::core::Object, public ::com::tessarine::core::util::FontManager {
    QPLX_CLASS_OBJECT
public:
    IOSFontManager();
    ~IOSFontManager() override;

    /*! Registers nothing: answers false and logs a WARNING naming the file. */
    bool loadFont(int32 storageType, const std::string& path) override;

    /*! Five zeros. */
    ::com::tessarine::core::util::FontMetrics getFontMetrics(const ::com::tessarine::core::SPFont& font) override;

    /*! 0 by 0. */
    ::com::tessarine::core::Dimension2D measureText(const ::com::tessarine::core::SPFont& font,
                                                    const std::string& text) override;

    /*! An empty texture pointer; the first call logs a WARNING, later ones only at DEBUG. */
    ::com::tessarine::core::SPTexture2D createTextTexture(const ::com::tessarine::core::SPFont& font,
                                                          const std::string& text, int32 alignment,
                                                          float32 lineWidth) override;

private:
    // Text may be drawn every frame: one warning is enough to explain the missing texts.
    bool textTextureWarned;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
