#include "com/tessarine/core/util/XMLNesting.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

namespace {

// What the functions below follow, each named after the TinyXML function it
// reads like: TinyXML 2.6 in the C locale, the locale the program keeps. A
// null pointer is TinyXML's "stop": an error, after which it reads nothing.

enum Encoding { DETECTING, UTF8, LEGACY };

enum NodeKind { NO_NODE, DECLARATION, COMMENT, CDATA, UNKNOWN, ELEMENT };

// IsWhiteSpace: isspace, '\n' and '\r'.
bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isAsciiLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// IsAlpha and IsAlphaNum: every byte from 127 up counts as a letter.
bool isAlpha(char c) {
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte >= 127 || isAsciiLetter(byte);
}

bool isAlphaNum(char c) {
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte >= 127 || isAsciiLetter(byte) || (byte >= '0' && byte <= '9');
}

char toLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

const char* const ENTITIES[][2] = {{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}};

class Reader {
public:
    Reader(const char* text, Encoding encoding) : text(text), encoding(encoding) {}

    bool exceeds(std::size_t maximum, std::size_t& at) {
        if (*text == '\0') {
            return false;
        }
        if (encoding == DETECTING && std::strncmp(text, "\xEF\xBB\xBF", 3) == 0) {
            encoding = UTF8;
        }
        // The names of the open elements, the innermost last.
        std::vector<std::string> open;
        for (const char* p = skipWhiteSpace(text); p != nullptr && *p != '\0'; p = skipWhiteSpace(p)) {
            if (!open.empty() && *p != '<') {
                p = readText(p, true, "<", nullptr);
                p = p != nullptr ? p - 1 : nullptr; // TiXmlText::Parse leaves the '<'
                continue;
            }
            if (!open.empty() && equal(p, "</", false)) {
                p = endTag(p, open.back());
                open.pop_back();
                continue;
            }
            const NodeKind kind = identify(p);
            if (kind == NO_NODE) {
                return false; // only at the document's level: the document ends there
            }
            if (kind != ELEMENT) {
                std::string declaredEncoding;
                p = readNode(kind, p, declaredEncoding);
                if (kind == DECLARATION && open.empty() && encoding == DETECTING) {
                    encoding = encodingNamed(declaredEncoding);
                }
                continue;
            }
            if (open.size() >= maximum) {
                at = static_cast<std::size_t>(p - text);
                return true;
            }
            std::string name;
            bool hasContent = false;
            p = startTag(p, name, hasContent);
            if (p != nullptr && hasContent) {
                open.push_back(name);
            }
        }
        return false;
    }

private:
    // SkipWhiteSpace; in UTF-8 it skips the byte-order mark and the non-characters U+FFFE and U+FFFF too.
    const char* skipWhiteSpace(const char* p) const {
        if (p == nullptr || *p == '\0') {
            return nullptr;
        }
        while (*p != '\0') {
            if (encoding == UTF8 &&
                (std::strncmp(p, "\xEF\xBB\xBF", 3) == 0 || std::strncmp(p, "\xEF\xBF\xBE", 3) == 0 ||
                 std::strncmp(p, "\xEF\xBF\xBF", 3) == 0)) {
                p += 3;
            } else if (isWhiteSpace(*p)) {
                ++p;
            } else {
                break;
            }
        }
        return p;
    }

    // StringEqual: whether p begins with tag.
    static bool equal(const char* p, const char* tag, bool ignoreCase) {
        if (p == nullptr || *p == '\0') {
            return false;
        }
        while (*p != '\0' && *tag != '\0' && (ignoreCase ? toLower(*p) == toLower(*tag) : *p == *tag)) {
            ++p;
            ++tag;
        }
        return *tag == '\0';
    }

    // Identify
    NodeKind identify(const char* p) const {
        p = skipWhiteSpace(p);
        if (p == nullptr || *p != '<') {
            return NO_NODE;
        }
        if (equal(p, "<?xml", true)) {
            return DECLARATION;
        }
        if (equal(p, "<!--", false)) {
            return COMMENT;
        }
        if (equal(p, "<![CDATA[", false)) {
            return CDATA;
        }
        if (equal(p, "<!", false)) {
            return UNKNOWN;
        }
        return isAlpha(p[1]) || p[1] == '_' ? ELEMENT : UNKNOWN;
    }

    // ReadName
    static const char* readName(const char* p, std::string* name) {
        if (p == nullptr || (!isAlpha(*p) && *p != '_')) {
            return nullptr;
        }
        const char* start = p;
        while (*p != '\0' && (isAlphaNum(*p) || *p == '_' || *p == '-' || *p == '.' || *p == ':')) {
            ++p;
        }
        if (name != nullptr) {
            name->assign(start, static_cast<std::size_t>(p - start));
        }
        return p;
    }

    // GetEntity: a character reference may span anything up to its ';' as long as the digits before that are
    // digits, and a reference TinyXML cannot read stops it.
    const char* readEntity(const char* p, std::string* value) const {
        if (p[1] == '#' && p[2] != '\0') {
            const bool hex = p[2] == 'x';
            if (hex && p[3] == '\0') {
                return nullptr;
            }
            const char* q = std::strchr(p + (hex ? 3 : 2), ';');
            if (q == nullptr) {
                return nullptr;
            }
            const char* const end = q;
            uint64 code = 0;
            uint32 multiplier = 1;
            for (--q; *q != (hex ? 'x' : '#'); --q) {
                uint32 digit = 0;
                if (*q >= '0' && *q <= '9') {
                    digit = static_cast<uint32>(*q - '0');
                } else if (hex && *q >= 'a' && *q <= 'f') {
                    digit = static_cast<uint32>(*q - 'a' + 10);
                } else if (hex && *q >= 'A' && *q <= 'F') {
                    digit = static_cast<uint32>(*q - 'A' + 10);
                } else {
                    return nullptr;
                }
                code += multiplier * digit;
                multiplier *= hex ? 16 : 10;
            }
            if (value != nullptr) {
                appendCharacter(code, *value);
            }
            return end + 1;
        }
        for (const auto& entity : ENTITIES) {
            const std::size_t length = std::strlen(entity[0]);
            if (std::strncmp(entity[0], p, length) == 0) {
                if (value != nullptr) {
                    *value += entity[1];
                }
                return p + length;
            }
        }
        return p + 1; // an '&' of no entity is dropped
    }

    // What a character reference adds to a text; only its ASCII characters matter here.
    void appendCharacter(uint64 code, std::string& value) const {
        if (encoding != UTF8) {
            value += static_cast<char>(code); // TinyXML keeps the low byte
        } else if (code < 0x80) {
            value += static_cast<char>(code);
        } else if (code < 0x200000) {
            value += '\x80';
        }
    }

    // GetChar: in UTF-8 a lead byte takes its whole sequence, whatever bytes follow it.
    const char* readCharacter(const char* p, std::string* value) const {
        const std::size_t length = encoding == UTF8 ? XMLNesting::utf8SequenceLength(static_cast<unsigned char>(*p)) : 1;
        if (length > 1) {
            if (value != nullptr) {
                value->append(p, length);
            }
            return p + length;
        }
        if (*p == '&') {
            return readEntity(p, value);
        }
        if (value != nullptr) {
            *value += *p;
        }
        return p + 1;
    }

    // ReadText, past the end text; a text that runs out, or ends right after the end text, stops TinyXML.
    const char* readText(const char* p, bool trimWhiteSpace, const char* end, std::string* value) const {
        if (value != nullptr) {
            value->clear();
        }
        if (trimWhiteSpace) {
            p = skipWhiteSpace(p);
        }
        while (p != nullptr && *p != '\0' && !equal(p, end, false)) {
            if (trimWhiteSpace && isWhiteSpace(*p)) {
                ++p;
            } else {
                p = readCharacter(p, value);
            }
        }
        if (p != nullptr && *p != '\0') {
            p += std::strlen(end);
        }
        return p != nullptr && *p != '\0' ? p : nullptr;
    }

    // TiXmlAttribute::Parse
    const char* readAttribute(const char* p, std::string* name, std::string* value) const {
        p = skipWhiteSpace(p);
        p = readName(p, name);
        p = skipWhiteSpace(p);
        if (p == nullptr || *p != '=') {
            return nullptr;
        }
        p = skipWhiteSpace(p + 1);
        if (p == nullptr) {
            return nullptr;
        }
        if (*p == '\'' || *p == '"') {
            const char quote[] = {*p, '\0'};
            return readText(p + 1, false, quote, value);
        }
        if (value != nullptr) {
            value->clear();
        }
        while (*p != '\0' && !isWhiteSpace(*p) && *p != '/' && *p != '>') {
            if (*p == '\'' || *p == '"') {
                return nullptr;
            }
            if (value != nullptr) {
                *value += *p;
            }
            ++p;
        }
        return p;
    }

    // TiXmlElement::Parse up to the end of the start tag: after it when the element is empty ("/>") or its
    // content follows. A repeated attribute is an error.
    const char* startTag(const char* p, std::string& name, bool& hasContent) const {
        p = skipWhiteSpace(skipWhiteSpace(p) + 1);
        p = readName(p, &name);
        std::vector<std::string> attributes;
        while (p != nullptr && *p != '\0') {
            p = skipWhiteSpace(p);
            if (p == nullptr) {
                return nullptr;
            }
            if (*p == '/') {
                return p[1] == '>' ? p + 2 : nullptr;
            }
            if (*p == '>') {
                hasContent = true;
                return p + 1;
            }
            std::string attribute;
            p = readAttribute(p, &attribute, nullptr);
            if (std::find(attributes.begin(), attributes.end(), attribute) != attributes.end()) {
                return nullptr;
            }
            attributes.push_back(attribute);
        }
        return nullptr;
    }

    // The end of TiXmlElement::Parse: "</", the name, white space and '>'.
    const char* endTag(const char* p, const std::string& name) const {
        if (!equal(p, ("</" + name).c_str(), false)) {
            return nullptr;
        }
        p = skipWhiteSpace(p + 2 + name.size());
        return p != nullptr && *p == '>' ? p + 1 : nullptr;
    }

    // The Parse of the nodes that are not elements; for a declaration, the encoding it names.
    const char* readNode(NodeKind kind, const char* p, std::string& declaredEncoding) const {
        switch (kind) {
        case COMMENT:
            p = skipTo(p + 4, "-->");
            return *p != '\0' ? p + 3 : p;
        case CDATA:
            return readText(skipTo(p + 9, "]]>"), false, "]]>", nullptr);
        case UNKNOWN:
            for (++p; *p != '\0' && *p != '>'; ++p) {
            }
            return *p == '>' ? p + 1 : p;
        case DECLARATION:
            return readDeclaration(p + 5, declaredEncoding);
        default:
            return nullptr;
        }
    }

    // At the next end, read byte by byte, or at the text's end.
    static const char* skipTo(const char* p, const char* end) {
        while (*p != '\0' && !equal(p, end, false)) {
            ++p;
        }
        return p;
    }

    // TiXmlDeclaration::Parse after "<?xml".
    const char* readDeclaration(const char* p, std::string& declaredEncoding) const {
        while (p != nullptr && *p != '\0') {
            if (*p == '>') {
                return p + 1;
            }
            p = skipWhiteSpace(p);
            if (equal(p, "version", true) || equal(p, "standalone", true)) {
                p = readAttribute(p, nullptr, nullptr);
            } else if (equal(p, "encoding", true)) {
                p = readAttribute(p, nullptr, &declaredEncoding);
            } else {
                while (p != nullptr && *p != '\0' && *p != '>' && !isWhiteSpace(*p)) {
                    ++p;
                }
            }
        }
        return nullptr;
    }

    // The document's encoding after a declaration naming this one.
    static Encoding encodingNamed(const std::string& name) {
        return name.empty() || equal(name.c_str(), "UTF-8", true) || equal(name.c_str(), "UTF8", true) ? UTF8 : LEGACY;
    }

    const char* const text;
    Encoding encoding;
};

} // namespace

bool XMLNesting::exceeds(const char* text, bool utf8, std::size_t maximum, std::size_t& at) {
    return Reader(text, utf8 ? UTF8 : DETECTING).exceeds(maximum, at);
}

// TinyXML's utf8ByteTable, whose lead bytes from 0xF5 up take one byte.
std::size_t XMLNesting::utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 1;
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
