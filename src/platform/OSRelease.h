#ifndef PLATFORM_OSRELEASE_H
#define PLATFORM_OSRELEASE_H

#include <string>

namespace platform {

/*!
 @class OSRelease
 The operating system's version, from its os-release file: /etc/os-release,
 or /usr/lib/os-release where the first is missing.
*/
class OSRelease {
public:
    /*! The version text of the running system (see versionOf); empty when neither file can be read. */
    static std::string getVersion();

    /*!
     The version in an os-release text: VERSION_ID ("12"), or PRETTY_NAME
     ("Debian GNU/Linux trixie/sid") when VERSION_ID is missing or empty;
     otherwise empty. The text is a list of KEY=value lines in the shell's
     quoting (double or single quotes, backslash escapes); comment lines and
     lines that are not well-formed assignments are passed over.
    */
    static std::string versionOf(const std::string& text);
};

} // namespace platform

#endif
