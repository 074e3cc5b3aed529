#ifndef COM_TESSARINE_CORE_UTIL_FONTMANAGER_H
#define COM_TESSARINE_CORE_UTIL_FONTMANAGER_H

#include <memory>
#include <string>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/util/FontMetrics.h"

namespace com {
namespace tessarine {
namespace core {

// The graphics types are only named here; callers that use the results include them.
class Dimension2D;
class Font;
class Texture2D;
typedef std::shared_ptr<Font> SPFont;
typedef std::shared_ptr<Texture2D> SPTexture2D;

namespace util {

class FontManager;
typedef std::shared_ptr<FontManager> SPFontManager;

/*!
 @class FontManager
 The platform's font system as the canvas sees it: registers a game's font
 files, and measures fonts and texts. Main thread only.
*/
class FontManager {
public:
    virtual ~FontManager();

    /*!
     Registers the font file at path inside the storage of the given kind
     (io::FileSystem::StorageType) with the platform's font system; a file
     registered before is not registered again. The file's name without its
     extension becomes another name of its family. Answers false, recording
     nothing, when the file cannot be read as a font or the storage kind is
     unknown.
    */
    virtual bool loadFont(int32 storageType, const std::string& path) = 0;

    /*! The five metrics of font at its size, as the platform font reports them. */
    virtual FontMetrics getFontMetrics(const SPFont& font) = 0;

    /*!
     The width and height of text set on one line in font. The height is never
     less than the font's size; a text that is not valid UTF-8 measures as
     width 0 and the font's size.
    */
    virtual Dimension2D measureText(const SPFont& font, const std::string& text) = 0;

    /*! A new texture holding text rendered in font; alignment and lineWidth go to the texture's text rendering. */
    virtual SPTexture2D createTextTexture(const SPFont& font, const std::string& text, int32 alignment,
                                          float32 lineWidth) = 0;

    virtual SPClass getClass() const = 0;

    static SPClass classObject;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
