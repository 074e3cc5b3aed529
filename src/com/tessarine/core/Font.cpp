/*
 * Turns CSS font texts into Font objects and describes them again as text or as a cache key. The
 * name, size and style are fixed at construction, while the metrics are filled in by the first
 * successful getMetrics call. That call needs a running application with a font manager; parse,
 * getKey and toString do not.
 */
#include "com/tessarine/core/Font.h"

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/algorithm/string/trim.hpp>
#include <boost/regex.hpp>

#include <cstdlib>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/NumberCast.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/FontManager.h"
#include "com/tessarine/core/util/TextFormat.h"

namespace com {
namespace tessarine {
namespace core {

Font::Font(const std::string& name, float32 size, int32 style) : name(name), size(size), style(style) {
}

Font::~Font() = default;

const std::string& Font::getName() const {
    return name;
}

float32 Font::getSize() const {
    return size;
}

bool Font::isPlain() const {
    // Compares the whole style, so a font that is only underlined is not plain either.
    return style == PLAIN;
}

bool Font::isBold() const {
    return (style & BOLD) != 0;
}

bool Font::isItalic() const {
    return (style & ITALIC) != 0;
}

const util::FontMetrics& Font::getMetrics() {
    // Both values at 0 mean not measured yet. A failed lookup leaves them at 0, so the next call
    // tries again.
    if (metrics.ascender != 0.0f || metrics.lineHeight != 0.0f) {
        return metrics;
    }
    const framework::SPApplication application = framework::Application::getInstance();
    const std::shared_ptr<util::FontManager> fontManager = application ? application->getFontManager() : nullptr;
    if (!fontManager) {
        QPLX_LOG_ERROR("No font manager to measure the font %s.", toString());
        return metrics;
    }
    SPFont self = std::static_pointer_cast<Font>(weak_from_this().lock());
    if (!self) {
        // A font that no shared pointer owns (a plain value) is measured through a copy.
        self = std::make_shared<Font>(*this);
    }
    // The answer is kept in this object even when a copy was measured, so later calls need no
    // second copy.
    metrics = fontManager->getFontMetrics(self);
    return metrics;
}

std::string Font::getKey() const {
    // The two fixed decimals show where the size ends, so no separator is needed: bold Arial at 12
    // gives "12.001Arial". Sizes that round to the same two decimals share a key.
    return util::formatText("%.2f%d%s", static_cast<double>(size), style, name.c_str());
}

std::string Font::toString() const {
    std::string description;
    if ((style & BOLD) != 0) {
        description += "bold ";
    }
    if ((style & ITALIC) != 0) {
        description += "italic ";
    }
    if ((style & UNDERLINE) != 0) {
        description += "underline ";
    }
    // The unit is written as pt even for a font parsed from px, because no unit is stored.
    return description + util::formatText("%dpt \"%s\"", numberCast<int32>(size), name.c_str());
}

SPFont Font::parse(const std::string& text, const SPFont& defaultFont) {
    // Compiled once, on the first call. Group 1 holds the style words, group 3 the size with its
    // unit and group 5 the family; the lazy group 5 leaves a closing quote and trailing spaces
    // outside it.
    static const boost::regex pattern("\\s*((bold\\s*|italic\\s*|normal\\s*){0,2})(\\d{1,4}(px|pt))\\s*['\"]?(.*?)['\"]?\\s*",
                                      boost::regex::perl | boost::regex::icase);
    boost::smatch match;
    // The whole text must match, so "bold Arial", which has no size, gives defaultFont, while
    // "12px" alone matches with an empty name.
    if (!boost::regex_match(text, match, pattern)) {
        return defaultFont;
    }
    // The digits before the unit: at most four, so the number always fits.
    const float32 size = static_cast<float32>(std::atoi(match[3].str().c_str()));
    // Trimming removes spaces that stood inside the quotes, which the pattern keeps in the group.
    const std::string name = boost::algorithm::trim_copy(match[5].str());
    // The pattern ignores case but the group keeps the text as typed, so it is lowered before the
    // searches. "Bold Italic 12px Arial" gives 1 | 2 = 3; "normal" adds no bit.
    const std::string styleWords = boost::algorithm::to_lower_copy(match[1].str());
    int32 style = PLAIN;
    if (styleWords.find("bold") != std::string::npos) {
        style |= BOLD;
    }
    if (styleWords.find("italic") != std::string::npos) {
        style |= ITALIC;
    }
    if (styleWords.find("underline") != std::string::npos) {
        style |= UNDERLINE;
    }
    return std::make_shared<Font>(name, size, style);
}

} // namespace core
} // namespace tessarine
} // namespace com
