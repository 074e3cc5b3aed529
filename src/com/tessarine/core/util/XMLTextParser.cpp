#include "com/tessarine/core/util/XMLTextParser.h"

#include <tinyxml.h>

namespace com {
namespace tessarine {
namespace core {
namespace util {

namespace {

// TinyXML's longest character is four bytes; a cut-off one at the very end skips at most three of them, and a few
// more leave room for the look-aheads of its other readers.
const std::string::size_type terminatorPadding = 8;

} // namespace

bool XMLTextParser::parse(TiXmlDocument& document, const std::string& text) {
    std::string padded;
    padded.reserve(text.size() + terminatorPadding);
    padded.append(text);
    padded.append(terminatorPadding, '\0');
    document.Parse(padded.c_str());
    return !document.Error();
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
