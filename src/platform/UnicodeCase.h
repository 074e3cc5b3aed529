#ifndef PLATFORM_UNICODECASE_H
#define PLATFORM_UNICODECASE_H

#include <string>

namespace platform {

/*!
 @class UnicodeCase
 Unicode case mapping of UTF-8 text (ICU), with the root locale's rules: the
 same answer whatever the user's language, and full mappings, so that one
 character may become several ("ß" upper-cases to "SS"). Reentrant.
*/
class UnicodeCase {
public:
    /*! The upper-case form of UTF-8 text; false, leaving result unchanged, when text is not valid UTF-8. */
    static bool toUpper(const std::string& text, std::string& result);

    /*! The lower-case form of UTF-8 text; false, leaving result unchanged, when text is not valid UTF-8. */
    static bool toLower(const std::string& text, std::string& result);
};

} // namespace platform

#endif
