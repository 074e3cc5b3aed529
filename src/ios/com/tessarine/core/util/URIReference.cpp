/*
 * Splits a text into URI components in one pass from left to right, resolves one such reference
 * against another, and joins the components again. Each optional component has a flag beside its
 * text, because an empty component differs from an absent one: "a?" has an empty query and "a" has
 * none. Resolution fills a fresh reference from both sides and leaves its two inputs unchanged.
 */
#include "ios/com/tessarine/core/util/URIReference.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace util {

namespace {

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isSchemeCharacter(char c) {
    return isLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

bool isScheme(const std::string& text) {
    if (text.empty() || !isLetter(text[0])) {
        return false;
    }
    for (char c : text) {
        if (!isSchemeCharacter(c)) {
            return false;
        }
    }
    return true;
}

// Removes the last segment of output and the "/" before it.
void removeLastSegment(std::string& output) {
    const std::string::size_type slash = output.rfind('/');
    output.erase(slash == std::string::npos ? 0 : slash);
}

} // namespace

// Gives the parsing constructor and resolvedAgainst an empty reference to fill.
URIReference::URIReference()
    : schemeDefined(false), authorityDefined(false), queryDefined(false), fragmentDefined(false) {
}

URIReference::URIReference(const std::string& text) : URIReference() {
    std::string::size_type position = 0;
    // The first delimiter must be the colon: in "a/b:c" the slash comes first, so the whole text
    // is path.
    const std::string::size_type colon = text.find_first_of(":/?#");
    if (colon != std::string::npos && text[colon] == ':' && isScheme(text.substr(0, colon))) {
        scheme = text.substr(0, colon);
        schemeDefined = true;
        position = colon + 1;
    }
    if (text.compare(position, 2, "//") == 0) {
        const std::string::size_type end = text.find_first_of("/?#", position + 2);
        authority = text.substr(position + 2, end == std::string::npos ? std::string::npos : end - position - 2);
        authorityDefined = true;
        position = end == std::string::npos ? text.size() : end;
    }
    std::string::size_type end = text.find_first_of("?#", position);
    path = text.substr(position, end == std::string::npos ? std::string::npos : end - position);
    position = end == std::string::npos ? text.size() : end;
    if (position < text.size() && text[position] == '?') {
        // Only "#" ends a query, so further "?" characters belong to it.
        end = text.find('#', position);
        query = text.substr(position + 1, end == std::string::npos ? std::string::npos : end - position - 1);
        queryDefined = true;
        position = end == std::string::npos ? text.size() : end;
    }
    if (position < text.size() && text[position] == '#') {
        fragment = text.substr(position + 1);
        fragmentDefined = true;
    }
}

bool URIReference::hasScheme() const {
    return schemeDefined;
}

const std::string& URIReference::getScheme() const {
    return scheme;
}

URIReference URIReference::resolvedAgainst(const URIReference& base) const {
    URIReference target;
    // A scheme equal to the base's makes no difference: "http:g" stays "http:g" against an http
    // base.
    if (schemeDefined) {
        target = *this;
        target.path = removeDotSegments(path);
    } else {
        if (authorityDefined) {
            target.authority = authority;
            target.authorityDefined = true;
            target.path = removeDotSegments(path);
            target.query = query;
            target.queryDefined = queryDefined;
        } else {
            if (path.empty()) {
                target.path = base.path;
                // The base's query is inherited only when this reference has neither a path nor a
                // query; an empty query that is present still replaces it.
                target.query = queryDefined ? query : base.query;
                target.queryDefined = queryDefined || base.queryDefined;
            } else {
                target.path = removeDotSegments(path[0] == '/' ? path : merge(base, path));
                target.query = query;
                target.queryDefined = queryDefined;
            }
            target.authority = base.authority;
            target.authorityDefined = base.authorityDefined;
        }
        target.scheme = base.scheme;
        target.schemeDefined = base.schemeDefined;
    }
    target.fragment = fragment;
    target.fragmentDefined = fragmentDefined;
    return target;
}

// The flags decide which marks are written, so a text ending in a bare "?" or "#" keeps it.
std::string URIReference::toString() const {
    std::string text;
    if (schemeDefined) {
        text += scheme + ":";
    }
    if (authorityDefined) {
        text += "//" + authority;
    }
    text += path;
    if (queryDefined) {
        text += "?" + query;
    }
    if (fragmentDefined) {
        text += "#" + fragment;
    }
    return text;
}

// For "/a/b/../c" the output grows to "/a/b", "/../" cuts it back to "/a", and "/c" is appended,
// giving "/a/c".
std::string URIReference::removeDotSegments(const std::string& path) {
    // The input buffer of the standard algorithm is path from position on; it
    // is read in place, so that long paths cost linear time.
    std::string output;
    std::string::size_type position = 0;
    const auto restIs = [&](const char* text) { return path.compare(position, std::string::npos, text) == 0; };
    const auto restStartsWith = [&](const char* text) {
        return path.compare(position, std::char_traits<char>::length(text), text) == 0;
    };
    while (position < path.size()) {
        if (restStartsWith("../")) {
            position += 3;
        } else if (restStartsWith("./")) {
            position += 2;
        } else if (restStartsWith("/./")) {
            // Skips two of the three characters, so the second "/" is left to begin the next
            // segment.
            position += 2;
        } else if (restIs("/.")) {
            // A final dot segment leaves its slash: "/a/." becomes "/a/".
            output += "/";
            position = path.size();
        } else if (restStartsWith("/../")) {
            position += 3;
            // With nothing left to remove the output stays empty, so "/../g" becomes "/g".
            removeLastSegment(output);
        } else if (restIs("/..")) {
            removeLastSegment(output);
            output += "/";
            position = path.size();
        } else if (restIs(".") || restIs("..")) {
            position = path.size();
        } else {
            // Moves the first segment, with its leading "/" if any, to the output.
            std::string::size_type end = path.find('/', path[position] == '/' ? position + 1 : position);
            if (end == std::string::npos) {
                end = path.size();
            }
            output.append(path, position, end - position);
            // The segment moved holds at least one character, so the loop always advances; empty
            // segments, as in "a//b", are kept.
            position = end;
        }
    }
    return output;
}

// Keeps the base path up to and including its last slash: "/a/b" and "c" give "/a/c". A base path
// without a slash is replaced entirely.
std::string URIReference::merge(const URIReference& base, const std::string& path) {
    if (base.authorityDefined && base.path.empty()) {
        return "/" + path;
    }
    const std::string::size_type slash = base.path.rfind('/');
    return slash == std::string::npos ? path : base.path.substr(0, slash + 1) + path;
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
