#include "com/tessarine/core/util/XMLTextParser.h"

#include <tinyxml.h>

#include "com/tessarine/core/util/XMLNesting.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

namespace {

// TinyXML's longest character is four bytes; a cut-off one at the very end skips at most three of them, and a few
// more leave room for the look-aheads of its other readers.
const std::string::size_type terminatorPadding = 8;

// Where a byte of text is, told as TinyXML tells its errors' places: lines and columns from 1.
std::string placeOf(const std::string& text, std::string::size_type at) {
    std::string::size_type line = 1;
    std::string::size_type lineStart = 0;
    for (std::string::size_type i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1);
}

bool parseText(TiXmlDocument& document, const std::string& text, bool markup, std::string& error) {
    std::string padded;
    padded.reserve(text.size() + terminatorPadding);
    padded.append(text);
    padded.append(terminatorPadding, '\0');
    std::size_t tooDeep = 0;
    if (XMLNesting::exceeds(padded.c_str(), markup, XMLTextParser::MAX_DEPTH, tooDeep)) {
        error = "its elements nest more than " + std::to_string(XMLTextParser::MAX_DEPTH) + " levels deep (" +
                placeOf(padded, tooDeep) + ")";
        return false;
    }
    const char* const stopped =
        document.Parse(padded.c_str(), nullptr, markup ? TIXML_ENCODING_UTF8 : TIXML_DEFAULT_ENCODING);
    if (document.Error()) {
        error = std::string(document.ErrorDesc()) + " (line " + std::to_string(document.ErrorRow()) + ", column " +
                std::to_string(document.ErrorCol()) + ")";
        return false;
    }
    // TinyXML answers where it stopped only when something it cannot read stopped it.
    if (markup && stopped != nullptr && *stopped != '\0') {
        error = "reading stopped at " + placeOf(padded, static_cast<std::size_t>(stopped - padded.c_str())) +
                ", before the end of the text";
        return false;
    }
    return true;
}

} // namespace

bool XMLTextParser::parse(TiXmlDocument& document, const std::string& text, std::string& error) {
    return parseText(document, text, false, error);
}

bool XMLTextParser::parseMarkup(TiXmlDocument& document, const std::string& text, std::string& error) {
    return parseText(document, text, true, error);
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
