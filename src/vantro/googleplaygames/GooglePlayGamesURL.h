#ifndef VANTRO_GOOGLEPLAYGAMES_GOOGLEPLAYGAMESURL_H
#define VANTRO_GOOGLEPLAYGAMES_GOOGLEPLAYGAMESURL_H

#include <string>

#include "com/tessarine/core/Dictionary.h"

namespace vantro {
namespace googleplaygames {

/*!
 @class GooglePlayGamesURL
 Pieces of the web API's addresses. Ids are written into paths and queries
 percent-encoded, every byte but the unreserved ones (A-Z a-z 0-9 - . _ ~)
 as %XX, so that an id holding "/", "&", "=" or a blank stays one segment or
 one value; ordinary ids come out unchanged.
*/
class GooglePlayGamesURL {
public:
    GooglePlayGamesURL() = delete;

    /*! text percent-encoded as one path segment or one query key or value. */
    static std::string encode(const std::string& text);

    /*!
     The query of params without "?": key=value pairs in key order, each
     value's text (toString; an empty text for a null value), joined by "&".
     Empty for a null or empty dictionary.
    */
    static std::string query(const ::com::tessarine::core::SPDictionary& params);
};

} // namespace googleplaygames
} // namespace vantro

#endif
