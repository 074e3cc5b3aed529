#ifndef COM_TESSARINE_CORE_UTIL_I18N_H
#define COM_TESSARINE_CORE_UTIL_I18N_H

#include <map>
#include <string>

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class i18n
 The resource manager's translation table: one section per locale, each
 mapping resource ids to file names (or any key to a text). A key is looked
 up in the current locale's section, then in the default locale's, then in
 the section "default"; a key that none holds translates to itself.
*/
class i18n {
public:
    typedef std::map<std::string, std::string> Section;

    /*! No sections; both locales empty. */
    void clear();

    /*! Makes the named section empty, replacing one of that name. */
    void addSection(const std::string& name);

    /*! Sets both the default and the current locale. */
    void setDefaultLocale(const std::string& name);

    /*! Whether the section exists is not checked: a missing section is passed over when translating. */
    void setLocale(const std::string& name);

    std::string getLocale() const;
    std::string getDefaultLocale() const;

    /*!
     Sets key to value in the named section. Throws ResourceManagerException
     "i18n::addKeyToSection = no section named <section>" when it does not exist.
    */
    void addKeyToSection(const std::string& section, const std::string& key, const std::string& value);

    /*! The value of key in the first section that holds it (see the class description), or key itself. */
    std::string translate(const std::string& key) const;

private:
    /*! Whether the named section exists and holds key; its value then goes to value. */
    bool lookUp(const std::string& section, const std::string& key, std::string& value) const;

    std::map<std::string, Section> sections;
    std::string defaultLocale;
    std::string locale;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
