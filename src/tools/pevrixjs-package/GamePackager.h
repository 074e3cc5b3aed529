#ifndef TOOLS_PEVRIXJS_PACKAGE_GAMEPACKAGER_H
#define TOOLS_PEVRIXJS_PACKAGE_GAMEPACKAGER_H

#include <boost/filesystem/path.hpp>
#include <string>
#include <vector>

#include "tools/pevrixjs-package/PackageConfiguration.h"

namespace tools {

/*!
 @class GamePackager
 Makes an application package from a game: a folder with its start page
 (index.html or pevrixjs.html) or its scripts (.js), a single page (.html) or
 a single script (.js), which gets a minimal page that loads it. The game's
 files go to the package's "game" folder, beside the enciphered configuration.

 The package takes nothing from outside the game: a link in the game folder
 to a place inside it stays a link, to the same place in the package; one
 whose end lies outside is left out, with a warning. The package's identity
 (platform::PackageIdentity) is new, or the replaced package's.

 The package is written into a new folder beside its place and takes that
 place only when whole and on the disk, so a failure leaves an older package
 as it was. An existing package is replaced; anything else found at the
 package's place is refused, as is a package inside the game or a game inside
 the package.
*/
class GamePackager {
public:
    /*! The name of the enciphered configuration, which marks a folder as an application package. */
    static const char CONFIGURATION_FILE[];

    GamePackager(const std::string& game, const std::string& package, const PackageConfiguration& configuration);

    /*! The game's default package name: its folder's or file's name without an extension. */
    static std::string defaultName(const std::string& game);

    /*!
     Makes the package. Answers false, with the reason in error, when it did
     not; warnings gets what the user should know of what was left out.
    */
    bool make(std::string& error, std::vector<std::string>& warnings) const;

private:
    enum GameKind { FOLDER, PAGE, SCRIPT };

    bool findGame(GameKind& kind, std::string& error) const;
    bool checkStartFiles(std::string& error) const;
    bool checkPackagePlace(std::string& error) const;
    bool fill(const std::string& folder, GameKind kind, std::string& error, std::vector<std::string>& warnings) const;
    bool copyFolder(const boost::filesystem::path& to, std::string& error, std::vector<std::string>& warnings) const;
    bool copyLink(const boost::filesystem::path& root, const boost::filesystem::path& link,
                  const boost::filesystem::path& to, std::string& error, std::vector<std::string>& warnings) const;

    std::string game;
    std::string package;
    PackageConfiguration configuration;
};

} // namespace tools

#endif
