#include "com/tessarine/core/framework/PListUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <tinyxml.h>

#include "com/tessarine/core/Array.h"
#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/Exception.h"
#include "com/tessarine/core/Float32.h"
#include "com/tessarine/core/Float64.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/Int16.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/Int64.h"
#include "com/tessarine/core/Int8.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/NumberFormatException.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/UInt16.h"
#include "com/tessarine/core/UInt32.h"
#include "com/tessarine/core/UInt64.h"
#include "com/tessarine/core/UInt8.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "com/tessarine/core/util/XMLNesting.h"
#include "com/tessarine/core/util/XMLTextParser.h"

namespace com {
namespace tessarine {
namespace core {
namespace framework {

namespace {

const char PLIST_HEADER[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"
                            "<plist version=\"1.0\">";

// ---- Writing ----

/*! The bytes TinyXML's condensing takes for white space (its isspace in the C locale). */
bool isCondensedWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/*!
 The code point of a three-byte sequence that TinyXML skips as white space
 where it skips white space (at the start of a text, among others): U+FEFF
 (the byte order mark), U+FFFE and U+FFFF; 0 for any other sequence. Written
 as themselves they would vanish from the start of a key or string. A
 character reference begins with '&', where the skipping stops, and the
 reader decodes it to the same bytes, so it is written wherever the
 character stands.
*/
unsigned skippedSequence(const std::string& text, std::size_t at) {
    if (text.compare(at, 3, "\xEF\xBB\xBF") == 0) {
        return 0xFEFF;
    }
    if (text.compare(at, 3, "\xEF\xBF\xBE") == 0) {
        return 0xFFFE;
    }
    if (text.compare(at, 3, "\xEF\xBF\xBF") == 0) {
        return 0xFFFF;
    }
    return 0;
}

/*! True when toCharacterData writes c as itself, never as part of a reference. */
bool isWrittenAsItself(char c) {
    return c != '&' && c != '<' && c != '>' && c != '\0' && !isCondensedWhiteSpace(c);
}

/*!
 The bytes that toCharacterData copies as they stand, in runs: any byte
 that is no reference's start ('&', '<', '>'), no white space that condensing
 touches and no lead byte of a multi-byte UTF-8 sequence (those are checked).
*/
struct PlainBytes {
    bool plain[256];

    PlainBytes() {
        for (unsigned byte = 0; byte < 256; ++byte) {
            const char c = static_cast<char>(byte);
            plain[byte] = isWrittenAsItself(c) && util::XMLNesting::utf8SequenceLength(byte) == 1;
        }
    }
};

/*!
 Appends a key or string text to out as character data that the reader
 gives back exactly. The reader condenses white space before it decodes
 references, so white space that condensing would touch (leading, trailing,
 doubled, and any but a blank) is written as a character reference; a single
 blank between two other characters survives as it is. The characters the
 reader skips like white space are written as references too
 (skippedSequence). A text of white space alone would still vanish (the
 reader drops a text node that decodes to white space only), so it goes into
 a CDATA section, which the reader takes verbatim. Runs of bytes written as
 they stand are copied whole: a large text costs about a copy of itself.
*/
template <typename Output> void toCharacterData(Output& out, const std::string& text) {
    if (text.find('\0') != std::string::npos) {
        QPLX_THROW(IllegalArgumentException,
                   "A key or string holding a NUL character cannot be processed as a plist node "
                   "(the text would end there when read)");
    }
    if (!text.empty() && std::all_of(text.begin(), text.end(), isCondensedWhiteSpace)) {
        out += "<![CDATA[";
        out += text;
        out += "]]>";
        return;
    }
    static const PlainBytes bytes;
    const std::size_t size = text.size();
    const char* const data = text.data();
    for (std::size_t i = 0; i < size;) {
        std::size_t run = i;
        while (run < size && bytes.plain[static_cast<unsigned char>(data[run])]) {
            ++run;
        }
        out.append(data + i, run - i);
        i = run;
        if (i == size) {
            break;
        }
        const char c = data[i];
        const std::size_t sequence = util::XMLNesting::utf8SequenceLength(static_cast<unsigned char>(c));
        if (sequence > 1) {
            // The reader copies the whole sequence as it stands, so its bytes
            // must exist and be bytes written as themselves.
            if (i + sequence > size || !std::all_of(data + i + 1, data + i + sequence, isWrittenAsItself)) {
                QPLX_THROW(IllegalArgumentException, "A key or string with an incomplete UTF-8 sequence cannot be "
                                                     "processed as a plist node (it would not read back)");
            }
            if (const unsigned skipped = skippedSequence(text, i)) {
                out += "&#" + std::to_string(skipped) + ";";
            } else {
                out.append(data + i, sequence);
            }
            i += sequence;
            continue;
        }
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else {
            // White space, the only other byte that is not plain.
            const bool lonelyBlank = c == ' ' && i > 0 && i + 1 < size && !isCondensedWhiteSpace(data[i - 1]) &&
                                     !isCondensedWhiteSpace(data[i + 1]);
            if (lonelyBlank) {
                out += ' ';
            } else {
                out += "&#" + std::to_string(static_cast<int>(c)) + ";";
            }
        }
        ++i;
    }
}

/*!
 The shortest text that reads back as exactly value; a Float32 is written as
 the Float64 it widens to, which is what the reader gives back.
*/
std::string realText(float64 value) {
    if (!std::isfinite(value)) {
        QPLX_THROW(IllegalArgumentException, "The real number " + util::StringUtils::toString(value) +
                                                 " cannot be processed as a plist node: only finite reals read back");
    }
    char buffer[64];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, written.ptr);
}

template <typename Kind> bool isKind(const SPObject& object) {
    return std::dynamic_pointer_cast<Kind>(object) != nullptr;
}

// Appends the property-list element of object to out.
template <typename Output> void fromObjectToPList(Output& out, const SPObject& object) {
    if (!object) {
        // No element stands for "nothing", and skipping the entry would lose its key.
        QPLX_THROW(IllegalArgumentException, "An empty object cannot be processed as a plist node");
    }
    if (const SPDictionary dictionary = std::dynamic_pointer_cast<Dictionary>(object)) {
        out += "<dict>";
        for (const auto& entry : *dictionary) {
            out += "<key>";
            toCharacterData(out, entry.first);
            out += "</key>";
            fromObjectToPList(out, entry.second);
        }
        out += "</dict>";
        return;
    }
    if (const SPString string = std::dynamic_pointer_cast<String>(object)) {
        out += "<string>";
        toCharacterData(out, string->getText());
        out += "</string>";
        return;
    }
    if (isKind<Int8>(object) || isKind<Int16>(object) || isKind<Int32>(object) || isKind<Int64>(object) ||
        isKind<UInt8>(object) || isKind<UInt16>(object) || isKind<UInt32>(object) || isKind<UInt64>(object)) {
        out += "<integer>" + object->toString() + "</integer>";
        return;
    }
    if (isKind<Float32>(object) || isKind<Float64>(object)) {
        out += "<real>" + realText(std::static_pointer_cast<Number>(object)->float64Value()) + "</real>";
        return;
    }
    if (const SPArray array = std::dynamic_pointer_cast<Array>(object)) {
        out += "<array>";
        for (const SPObject& element : *array) {
            fromObjectToPList(out, element);
        }
        out += "</array>";
        return;
    }
    if (const SPBoolean boolean = std::dynamic_pointer_cast<Boolean>(object)) {
        out += boolean->boolValue() ? "<true/>" : "<false/>";
        return;
    }
    QPLX_THROW(IllegalArgumentException,
               "Unknown object class '" + object->getClass()->getName() + "' to be processed as a plist node");
}

/*!
 An output that only counts what is appended to it: the property list's
 length, taken first, so that the text is made at its size at once (a large
 store is neither copied as it grows nor given room it does not need).
*/
struct Counter {
    std::size_t length = 0;

    Counter& operator+=(char) {
        ++length;
        return *this;
    }
    Counter& operator+=(const char* text) {
        length += std::char_traits<char>::length(text);
        return *this;
    }
    Counter& operator+=(const std::string& text) {
        length += text.size();
        return *this;
    }
    void append(const char*, std::size_t count) { length += count; }
};

/*!
 An output that hands what is appended to it on in pieces of at most PIECE
 bytes, gathered in a buffer of its own; a run of PIECE bytes or more goes on
 as it stands, uncopied.
*/
class PieceOutput {
public:
    explicit PieceOutput(const PListUtils::TextWriter& write) : write(write) { buffer.reserve(PIECE); }

    PieceOutput& operator+=(char c) {
        append(&c, 1);
        return *this;
    }
    PieceOutput& operator+=(const char* text) {
        append(text, std::char_traits<char>::length(text));
        return *this;
    }
    PieceOutput& operator+=(const std::string& text) {
        append(text.data(), text.size());
        return *this;
    }
    void append(const char* bytes, std::size_t count) {
        if (buffer.size() + count > PIECE) {
            flush();
        }
        if (count >= PIECE) {
            write(bytes, count);
        } else {
            buffer.append(bytes, count);
        }
    }
    void flush() {
        if (!buffer.empty()) {
            write(buffer.data(), buffer.size());
            buffer.clear();
        }
    }

private:
    static const std::size_t PIECE = 64 * 1024;

    const PListUtils::TextWriter& write;
    std::string buffer;
};

// ---- Reading ----

std::string xmlNodeTypeToString(int type) {
    switch (type) {
    case TiXmlNode::TINYXML_DOCUMENT:
        return "DOCUMENT";
    case TiXmlNode::TINYXML_ELEMENT:
        return "ELEMENT";
    case TiXmlNode::TINYXML_COMMENT:
        return "COMMENT";
    case TiXmlNode::TINYXML_UNKNOWN:
        return "UNKNOWN";
    case TiXmlNode::TINYXML_TEXT:
        return "TEXT";
    case TiXmlNode::TINYXML_DECLARATION:
        return "DECLARATION";
    default:
        return "TYPECOUNT";
    }
}

/*!
 Throws Exception (undecorated) unless node exists, is of expectedType, has
 the value expectedValue (when that is not empty) and is followed by exactly
 expectedSiblings nodes (when that is not negative).
*/
void checkPListNode(const TiXmlNode* node, const std::string& expectedValue, int expectedType, int expectedSiblings,
                    const std::string& label, const std::string& source) {
    if (node == nullptr) {
        throw Exception("There is no '" + label + "' node inside the " + source);
    }
    if (node->Type() != expectedType) {
        throw Exception("The " + label + " node is not of " + xmlNodeTypeToString(expectedType) + " type inside the " +
                        source);
    }
    if (!expectedValue.empty() && node->ValueStr() != expectedValue) {
        throw Exception("The found '" + node->ValueStr() + "' root node when " + expectedValue +
                        "'plist' was expected inside the " + source);
    }
    if (expectedSiblings >= 0) {
        int siblings = 0;
        for (const TiXmlNode* sibling = node->NextSibling(); sibling != nullptr; sibling = sibling->NextSibling()) {
            ++siblings;
        }
        if (siblings != expectedSiblings) {
            throw Exception("The '" + node->ValueStr() + "' node seems to have '" + std::to_string(siblings) +
                            "' siblings and '" + std::to_string(expectedSiblings) + "' siblings were expected" +
                            (source.empty() ? std::string(".") : " inside the '" + source + "' resource"));
        }
    }
}

/*!
 An Int64, or a UInt64 for a non-negative integer above the Int64 range, which
 the writer writes for large UInt64 values; any other text throws the Int64
 conversion's NumberFormatException.
*/
SPObject integerFromText(const std::string& text) {
    try {
        return Int64::New(text);
    } catch (const NumberFormatException&) {
        const std::string::size_type first = text.find_first_not_of(" \t\n\v\f\r");
        // The unsigned conversion would wrap a minus sign around.
        if (first != std::string::npos && ((text[first] >= '0' && text[first] <= '9') || text[first] == '+')) {
            uint64 value = 0;
            try {
                util::StringUtils::convert(text, value);
                return std::make_shared<UInt64>(value);
            } catch (const NumberFormatException&) {
            }
        }
        throw;
    }
}

SPObject fromPListXMLNodeToObject(TiXmlNode* node, const std::string& source) {
    if (node == nullptr) {
        return SPObject();
    }
    if (node->Type() != TiXmlNode::TINYXML_ELEMENT) {
        QPLX_THROW(IllegalArgumentException, "The given node to be processed as Object is not of ELEMENT type.");
    }
    const std::string& name = node->ValueStr();
    if (name == "dict") {
        const SPDictionary dictionary = Dictionary::New();
        for (TiXmlNode* keyNode = node->FirstChild(); keyNode != nullptr;) {
            checkPListNode(keyNode, "key", TiXmlNode::TINYXML_ELEMENT, -1, "key", source);
            // An empty key element is the empty key: the writer writes it so.
            std::string key;
            if (const TiXmlNode* keyText = keyNode->FirstChild()) {
                checkPListNode(keyText, "", TiXmlNode::TINYXML_TEXT, 0, "", source);
                key = keyText->ValueStr();
            }
            TiXmlNode* valueNode = keyNode->NextSibling();
            if (valueNode == nullptr) {
                QPLX_THROW(IllegalArgumentException,
                           "There is no value node for '" + key + "' dictionary key inside the " + source);
            }
            dictionary->put(key, fromPListXMLNodeToObject(valueNode, source));
            keyNode = valueNode->NextSibling();
        }
        return dictionary;
    }
    if (name == "string") {
        const TiXmlNode* content = node->FirstChild();
        return String::New(content != nullptr ? content->ValueStr() : std::string());
    }
    if (name == "integer" || name == "real") {
        const TiXmlNode* content = node->FirstChild();
        checkPListNode(content, "", TiXmlNode::TINYXML_TEXT, 0, "", source);
        if (name == "integer") {
            return integerFromText(content->ValueStr());
        }
        return Float64::New(content->ValueStr());
    }
    if (name == "array") {
        const SPArray array = Array::New();
        for (TiXmlNode* child = node->FirstChild(); child != nullptr; child = child->NextSibling()) {
            array->add(fromPListXMLNodeToObject(child, source));
        }
        return array;
    }
    if (name == "true" || name == "false") {
        return Boolean::New(name == "true");
    }
    QPLX_THROW(IllegalArgumentException,
               "Unknown node name '" + name + "' (or type) to be processed as Object inside the " + source);
}

SPDictionary loadPList(TiXmlDocument& document, const std::string& source) {
    TiXmlNode* root = document.FirstChild("plist");
    checkPListNode(root, "plist", TiXmlNode::TINYXML_ELEMENT, 0, "root", source);
    TiXmlNode* dictionaryNode = root->FirstChild();
    checkPListNode(dictionaryNode, "dict", TiXmlNode::TINYXML_ELEMENT, 0, "dict", source);
    const SPDictionary dictionary =
        std::dynamic_pointer_cast<Dictionary>(fromPListXMLNodeToObject(dictionaryNode, source));
    if (!dictionary) {
        QPLX_THROW(IllegalArgumentException, "The recursively loaded object is not a dictionary.");
    }
    return dictionary;
}

} // namespace

SPDictionary PListUtils::parsePList(const std::string& text) {
    TiXmlDocument document;
    std::string error;
    if (!util::XMLTextParser::parse(document, text, error)) {
        QPLX_LOG_ERROR("The property-list text cannot be read: %s.", error);
        QPLX_THROW(IllegalArgumentException, "Could not parse the given string: " + text);
    }
    return loadPList(document, "string to be parsed: " + text);
}

std::string PListUtils::fromDictionaryToPList(const SPDictionary& dictionary) {
    Counter counted;
    fromObjectToPList(counted, dictionary);
    std::string text;
    text.reserve(sizeof(PLIST_HEADER) + counted.length + sizeof("</plist>"));
    text += PLIST_HEADER;
    fromObjectToPList(text, dictionary);
    text += "</plist>";
    return text;
}

void PListUtils::writeDictionaryAsPList(const SPDictionary& dictionary, const TextWriter& write) {
    PieceOutput out(write);
    out += PLIST_HEADER;
    fromObjectToPList(out, dictionary);
    out += "</plist>";
    out.flush();
}

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
