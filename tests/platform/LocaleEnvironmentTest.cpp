/*
 * Checks how LocaleEnvironment gets from the environment variables to a language code. The two
 * steps are tested apart: getMessagesLocale picks a locale name from the variables, and
 * preferredLanguageOf reduces such a name to a language. The first takes its variables through a
 * lookup function, so its cases need not touch the process environment; the last test alone
 * changes that and asks for the language directly.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/LocaleEnvironment.h"
#include "support/StorageRoots.h"

using platform::LocaleEnvironment;

namespace {

typedef std::map<std::string, std::string> Environment;

// The lookup captures a copy of the map, so it does not depend on the argument's lifetime; a name
// the map lacks gives an empty string, which counts as unset.
LocaleEnvironment::Variables variablesOf(const Environment& environment) {
    return [environment](const char* name) {
        const auto found = environment.find(name);
        return found != environment.end() ? found->second : std::string();
    };
}

// LANGUAGE is a list split at colons whose empty entries are skipped: "::pt_PT:en" gives pt_PT,
// and ":" holds no entry, so LANG stands.
TEST(LocaleEnvironmentTest, MessagesLocaleFollowsTheCLibrarysOrder) {
    const struct {
        Environment environment;
        const char* locale;
    } cases[] = {
        {{}, "C"},
        {{{"LANG", "de_DE.UTF-8"}}, "de_DE.UTF-8"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}}, "fr_FR"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "it_IT"}}, "it_IT"},
        // An empty variable counts as unset.
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", ""}, {"LC_ALL", ""}}, "de_DE.UTF-8"},
        // LANGUAGE's first entry overrides a real locale ...
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "sv:en"}}, "sv"},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "::pt_PT:en"}}, "pt_PT"},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", ":"}}, "de_DE.UTF-8"},
        // ... but not the C locale, whatever it says.
        {{{"LANGUAGE", "sv"}}, "C"},
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "sv"}}, "C"},
        {{{"LC_ALL", "POSIX"}, {"LANG", "de_DE"}, {"LANGUAGE", "sv"}}, "C"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.locale, LocaleEnvironment::getMessagesLocale(variablesOf(c.environment))) << c.locale;
    }
}

// In these cases the region matters for pt, en and zh. For Chinese it picks the script: TW and HK
// give zh-Hant, while CN, SG and a missing region give zh-Hans.
TEST(LocaleEnvironmentTest, PreferredLanguageIsTheLanguageCodeSaveForTheRegionalLanguagesToldApart) {
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "de"},
        {"de", "de"},
        {"fr_CA.ISO-8859-1@euro", "fr"},
        {"sr_RS@latin", "sr"},
        {"FI_fi", "fi"},
        {"ast_ES.UTF-8", "ast"},
        {"pt_BR.UTF-8", "pt"},
        {"pt_PT.UTF-8", "pt-PT"},
        {"pt-pt", "pt-PT"},
        {"en_US.UTF-8", "en"},
        {"en_GB.UTF-8", "en-GB"},
        {"zh_CN.UTF-8", "zh-Hans"},
        {"zh_SG", "zh-Hans"},
        {"zh", "zh-Hans"},
        {"zh_TW.UTF-8", "zh-Hant"},
        {"zh_HK", "zh-Hant"},
        // The C locale and what is not a locale name.
        {"C", "en"},
        {"POSIX", "en"},
        {"C.UTF-8", "en"},
        {"", "en"},
        {"x", "en"},
        {"deutsch", "en"},
        {"12_34", "en"},
        {"de!DE", "en"},
        {"_DE", "en"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, LocaleEnvironment::preferredLanguageOf(c.first)) << c.first;
    }
}

TEST(LocaleEnvironmentTest, ReadsTheProcessEnvironment) {
    // LC_ALL, LC_MESSAGES and LANGUAGE would outrank LANG, so the values of the machine running
    // the test must be out of the way first.
    const testsupport::ScopedEnvironmentVariable all("LC_ALL", nullptr);
    const testsupport::ScopedEnvironmentVariable messages("LC_MESSAGES", nullptr);
    const testsupport::ScopedEnvironmentVariable language("LANGUAGE", nullptr);
    {
        const testsupport::ScopedEnvironmentVariable lang("LANG", "de_DE.UTF-8");
        EXPECT_EQ("de", LocaleEnvironment::getPreferredLanguage());
    }
    const testsupport::ScopedEnvironmentVariable lang("LANG", nullptr);
    EXPECT_EQ("en", LocaleEnvironment::getPreferredLanguage());
}

} // namespace
