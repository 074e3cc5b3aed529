#ifndef TOOLS_PEVRIXJS_PACKAGE_PACKAGECONFIGURATION_H
#define TOOLS_PEVRIXJS_PACKAGE_PACKAGECONFIGURATION_H

#include <string>
#include <vector>

namespace tools {

/*!
 @class PackageConfiguration
 The application configuration of a package made from a game: the launcher,
 which loads the game from the package's "game" folder, the script engine's
 service that runs it and the web-view script service the launcher requires.
*/
class PackageConfiguration {
public:
    /*! The orientation names the launcher knows. */
    static const std::vector<std::string>& orientationNames();

    /*!
     Reads an --orientation value: "landscape" (left and right), or a list of
     the launcher's orientation names separated by commas. Answers false, with
     the reason in error, for anything else.
    */
    static bool parseOrientations(const std::string& text, std::vector<std::string>& orientations, std::string& error);

    /*! The package's name: the launcher's code in the start-up report. */
    std::string name;
    /*! The launcher's supported orientations. */
    std::vector<std::string> orientations{"landscapeLeft", "landscapeRight"};
    /*! The key of the game's enciphered files (".cdf"); empty for none. */
    std::string password;

    /*!
     The configuration as the property list the system reads (before it is
     enciphered). Throws IllegalArgumentException for a name or password that
     is not UTF-8 text.
    */
    std::string propertyList() const;
};

} // namespace tools

#endif
