#ifndef PLATFORM_PACKAGEIDENTITY_H
#define PLATFORM_PACKAGEIDENTITY_H

#include <string>

namespace platform {

/*!
 @class PackageIdentity
 What tells one application package from another of the same name: the
 packaging tool writes a random identity into the file FILE_NAME at the
 package's root (32 lower-case hexadecimal digits and a newline) and keeps it
 when it packages the game again over the same package, so the package's data
 and temporary folders stay its own wherever it is moved. Any thread may call.
*/
class PackageIdentity {
public:
    /*! The identity file's name, at the package's root. */
    static const char FILE_NAME[];

    /*! What reading a package's identity found. */
    enum Reading {
        /*! The package has no identity file. */
        ABSENT,
        /*! The file holds a valid identity. */
        VALID,
        /*! The file is there but holds no valid identity (or cannot be read). */
        MALFORMED
    };

    /*!
     A new identity from the system's random source. Answers false, with the
     reason in error, when the source fails.
    */
    static bool make(std::string& identity, std::string& error);

    /*! The identity in an identity file's text: 32 lower-case hexadecimal digits and a newline; otherwise empty. */
    static std::string parse(const std::string& text);

    /*! The identity as its file holds it. */
    static std::string fileText(const std::string& identity);

    /*!
     Reads the identity of the package in packageFolder into identity (empty
     unless VALID). A file far longer than an identity is read no further, and
     a pipe or device in its place is not read at all: both are MALFORMED.
    */
    static Reading read(const std::string& packageFolder, std::string& identity);
};

} // namespace platform

#endif
