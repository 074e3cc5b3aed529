#ifndef TESTS_SUPPORT_SOCIALPACKAGES_H
#define TESTS_SUPPORT_SOCIALPACKAGES_H

#include <string>

#include "support/BuildPaths.h"

namespace testsupport {

/*!
 Property-list pieces for game packages with the Play Games and social
 services: a service entry, and the script service's dependency that hands it
 an extension.
*/
class SocialPackages {
public:
    SocialPackages() = delete;

    /*! A mandatory service name of className, with the data entries and the dependencies entries given. */
    static std::string service(const std::string& name, const std::string& className, const std::string& data = "",
                               const std::string& dependencies = "") {
        return "<key>" + name + "</key><dict><key>serviceClassName</key><string>" + className +
               "</string><key>mandatory</key><true/><key>ServiceContext</key><dict><key>data</key><dict>" + data +
               "</dict></dict>" +
               (dependencies.empty() ? std::string() : "<key>dependencies</key><dict>" + dependencies + "</dict>") +
               "</dict>";
    }

    /*! A dependency on the service name, handed over under attribute. */
    static std::string dependency(const std::string& name, const std::string& attribute) {
        return "<key>" + name + "</key><dict><key>attributeName</key><string>" + attribute + "</string></dict>";
    }

    /*! The transcript helpers that the extension fixture games load as "extension-log.js". */
    static std::string logHelpersPath() { return std::string(PEVRIXJS_SERVICE_FIXTURES) + "/extension-log.js"; }

    /*! A data entry holding text. */
    static std::string text(const std::string& key, const std::string& value) {
        return "<key>" + key + "</key><string>" + value + "</string>";
    }
};

} // namespace testsupport

#endif
