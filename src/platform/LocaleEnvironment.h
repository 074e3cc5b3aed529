#ifndef PLATFORM_LOCALEENVIRONMENT_H
#define PLATFORM_LOCALEENVIRONMENT_H

#include <functional>
#include <string>

namespace platform {

/*!
 @class LocaleEnvironment
 The user's preferred language, from the locale variables of the
 environment, read as the C library reads them for its messages.
*/
class LocaleEnvironment {
public:
    /*! Answers an environment variable's value; empty when it is unset. */
    typedef std::function<std::string(const char* name)> Variables;

    /*! The environment of the process. */
    static std::string getVariable(const char* name);

    /*!
     The locale name the user's messages are in: the first set of LC_ALL,
     LC_MESSAGES and LANG; then, unless that is the "C" or "POSIX" locale
     (or unset, which means "C"), the first entry of the LANGUAGE list
     overrides it. Answers "C" for the C locale.
    */
    static std::string getMessagesLocale(const Variables& variables = getVariable);

    /*!
     The preferred language of a locale name ("de_DE.UTF-8" gives "de"): the
     language code alone, in lower case, except for the regional languages
     that are told apart: "pt_PT" gives "pt-PT", "en_GB" "en-GB", Chinese in
     Taiwan, Hong Kong or Macau "zh-Hant" and any other Chinese "zh-Hans".
     The C locale, and a name that does not begin with a language code of 2
     or 3 letters, give "en".
    */
    static std::string preferredLanguageOf(const std::string& localeName);

    /*! The preferred language of the messages locale. */
    static std::string getPreferredLanguage(const Variables& variables = getVariable);
};

} // namespace platform

#endif
