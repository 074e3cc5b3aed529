#ifndef IOS_COM_TESSARINE_CORE_UTIL_URIREFERENCE_H
#define IOS_COM_TESSARINE_CORE_UTIL_URIREFERENCE_H

#include <string>

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class URIReference
 A URI or relative reference split into its five components, and the
 standard resolution of a reference against a base URI (RFC 3986, section 5,
 strict form). Texts are taken as they are: nothing is escaped, unescaped or
 checked beyond the component syntax.
*/
class URIReference {
public:
    /*!
     Splits text into scheme, authority, path, query and fragment. A scheme must be a letter and then letters,
     digits, "+", "-" or "."; otherwise the text up to its ":" is path.
    */
    explicit URIReference(const std::string& text);

    /*! True when the text began with a scheme: an absolute URI rather than a relative reference. */
    bool hasScheme() const;

    /*! The scheme as written, without its ":"; empty for a relative reference. */
    const std::string& getScheme() const;

    /*! The reference resolved against base, which should have a scheme. */
    URIReference resolvedAgainst(const URIReference& base) const;

    /*! The components joined again into one text. */
    std::string toString() const;

private:
    URIReference();

    // The path with its "." and ".." segments removed.
    static std::string removeDotSegments(const std::string& path);

    // The reference's path appended to the base's folder.
    static std::string merge(const URIReference& base, const std::string& path);

    std::string scheme;
    std::string authority;
    std::string path;
    std::string query;
    std::string fragment;
    bool schemeDefined;
    bool authorityDefined;
    bool queryDefined;
    bool fragmentDefined;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
