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
 The platform's font system: registers the font files a game ships with
 fontconfig and FreeType. Registrations are process-wide and last for the
 process, as the platform's own font registrations do: every instance sees
 them. Main thread only.

 Text rendering is not built yet: it knows no metrics, measures every text
 as empty and makes no text texture, and says so in the log.
*/
class IOSFontManager : public ::com::tessarine::core::Object, public ::com::tessarine::core::util::FontManager {
    QPLX_CLASS_OBJECT
public:
    IOSFontManager();
    ~IOSFontManager() override;

    /*!
     registerFontFile with path joined to the root of the storage kind; false
     (with an ERROR line) for a value that is no storage kind.
    */
    bool loadFont(int32 storageType, const std::string& path) override;

    /*!
     Registers the font file at fullPath; a path registered before answers
     true at once. The file's name without folder and extension becomes
     another name of the font, through its PostScript name. Answers false,
     with an ERROR line, and records nothing when the file cannot be opened
     as a font.
    */
    bool registerFontFile(const std::string& fullPath);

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
