#ifndef IOS_COM_TESSARINE_CORE_UTIL_IOSFONTMANAGER_H
#define IOS_COM_TESSARINE_CORE_UTIL_IOSFONTMANAGER_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Dimension2D.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/util/CacheMap.h"
#include "com/tessarine/core/util/FontManager.h"

namespace platform {
class FontFace;
} // namespace platform

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class IOSFontManager
 The platform's font system, on fontconfig and FreeType: registers the font
 files a game ships, turns a Font into a face of a font file, measures text
 and reports metrics. A point is a pixel.

 Font registrations are process-wide and last for the process, as the
 platform's own are: every instance sees them. Looked-up fonts are kept in
 a cache of the 30 keys (size, style, family) added last. Main thread only.
*/
class IOSFontManager : public ::com::tessarine::core::Object, public ::com::tessarine::core::util::FontManager {
    QPLX_CLASS_OBJECT
public:
    /*! One looked-up face at its size, with the PostScript name it was found under. */
    class CachedFont {
    public:
        CachedFont(std::unique_ptr<platform::FontFace> face, const std::string& postScriptName);
        ~CachedFont();

        platform::FontFace& getFace() const;
        const std::string& getPostScriptName() const;

    private:
        std::unique_ptr<platform::FontFace> face;
        std::string postScriptName;
    };
    typedef std::shared_ptr<CachedFont> SPCachedFont;

    /*! How many looked-up fonts the cache keeps. */
    static constexpr uint32 FONT_CACHE_CAPACITY = 30;

    /*!
     The most bytes a registered font file may hold (64 MiB, above the
     largest fonts with every script): a registered font is kept in memory
     for the process's life.
    */
    static constexpr uint32 LARGEST_FONT_FILE = 64u << 20;

    /*!
     The most bytes all registered font files may hold together (256 MiB):
     a game that ships font after font is refused the rest rather than
     holding the process's memory in them.
    */
    static constexpr uint64 LARGEST_FONT_BYTES = uint64(256) << 20;

    IOSFontManager();
    ~IOSFontManager() override;

    /*!
     registerFontFile with path joined to the root of the storage kind; false
     (with an ERROR line) for a value that is no storage kind.
    */
    bool loadFont(int32 storageType, const std::string& path) override;

    /*! The platform face's metrics, in points; zeros for an empty font. */
    ::com::tessarine::core::util::FontMetrics getFontMetrics(const ::com::tessarine::core::SPFont& font) override;

    /*!
     The size of text on one line, in whole points, with the height raised to
     the font's size; text that is not valid UTF-8 measures 0 wide.
    */
    ::com::tessarine::core::Dimension2D measureText(const ::com::tessarine::core::SPFont& font,
                                                    const std::string& text) override;

    /*! A new texture of text (Texture2D::initWithString, drawn white); empty when it cannot be made. */
    ::com::tessarine::core::SPTexture2D createTextTexture(const ::com::tessarine::core::SPFont& font,
                                                          const std::string& text, int32 alignment,
                                                          float32 lineWidth) override;

    /*!
     Registers the font file at fullPath; a path registered before answers
     true at once. The file is read as every file a game names is read
     (StorageConfinement: it must lie in a storage root of the application's
     file system, and no link may lead out of it), at most LARGEST_FONT_FILE
     bytes, and LARGEST_FONT_BYTES with the files registered before; the font
     libraries are handed its bytes, never its path. The
     file's name without folder and extension becomes another name of the
     font, through its PostScript name. Answers false, with an ERROR line,
     and records nothing when the file cannot be read there or is no font.
    */
    bool registerFontFile(const std::string& fullPath);

    /*!
     The face for font at its size: for a plain font the family's regular
     face, else the face chooseFace picks among the family's faces. A family unknown to the machine is looked
     for through a registered file's name. The last resort is the default
     sans-serif face. Empty only for an empty font, or when the machine has
     no font at all (logged).
    */
    SPCachedFont getPlatformFont(const ::com::tessarine::core::SPFont& font);

    /*!
     Whether a face named postScriptName serves a style: when bold is asked
     its lower-case name holds "bold"; when italic is asked it holds "italic"
     or "oblique".
    */
    static bool faceNameFits(const std::string& postScriptName, bool bold, bool italic);

    /*!
     Which of a family's faces, named by PostScript name in sorted order,
     serves the style: the first that fits it (faceNameFits) without adding a
     style nobody asked for, so that italic finds "Sans-Oblique" before
     "Sans-BoldOblique"; failing that, the first that fits; -1 when none fits.
    */
    static int32 chooseFace(const std::vector<std::string>& postScriptNames, bool bold, bool italic);

private:
    ::com::tessarine::core::util::CacheMap<std::string, SPCachedFont> fontCache;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
