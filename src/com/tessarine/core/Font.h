#ifndef COM_TESSARINE_CORE_FONT_H
#define COM_TESSARINE_CORE_FONT_H

#include <memory>
#include <string>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/util/FontMetrics.h"

namespace com {
namespace tessarine {
namespace core {

class Font;
typedef std::shared_ptr<Font> SPFont;

/*!
 @class Font
 A font as the canvas names it: a family, a size (CSS px and pt alike) and a
 style. Its metrics come from the application's font manager on first use.
 Not registered: its class object is Object's. Main thread only.
*/
class Font : public Object {
public:
    /*! The style bits. */
    enum Style : int32 { PLAIN = 0, BOLD = 1, ITALIC = 2, UNDERLINE = 4 };

    Font(const std::string& name, float32 size, int32 style);
    ~Font() override;

    const std::string& getName() const;
    float32 getSize() const;
    bool isPlain() const;
    bool isBold() const;
    bool isItalic() const;

    /*!
     The font's metrics. The first call (while the ascender and the line
     height are both 0) asks the application's font manager and keeps the
     answer; without an application or font manager it logs an error and the
     metrics stay 0.
    */
    const util::FontMetrics& getMetrics();

    /*! The cache key of texts in this font: size, style and name with "%.2f%d%s" ("20.000Arial"). */
    std::string getKey() const;

    /*! The CSS-like description: the style words, then the truncated size and the quoted name ("bold 12pt \"Arial\""). */
    std::string toString() const override;

    /*!
     The font that a CSS font text describes: up to two of the words bold,
     italic and normal, a size of 1 to 4 digits in px or pt, and the family,
     quoted or not (everything after the size, trimmed). Case is ignored. A
     text of any other shape gives defaultFont itself.
    */
    static SPFont parse(const std::string& text, const SPFont& defaultFont);

private:
    std::string name;
    float32 size;
    int32 style;
    util::FontMetrics metrics;
};

} // namespace core
} // namespace tessarine
} // namespace com

#endif
