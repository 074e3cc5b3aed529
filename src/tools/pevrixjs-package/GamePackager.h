#ifndef TOOLS_PEVRIXJS_PACKAGE_GAMEPACKAGER_H
#define TOOLS_PEVRIXJS_PACKAGE_GAMEPACKAGER_H

#include <string>

#include "tools/pevrixjs-package/PackageConfiguration.h"

namespace tools {

/*!
 @class GamePackager
 Makes an application package from a game: a folder with its start page
 (index.html or pevrixjs.html) or its scripts (.js), a single page (.html) or
 a single script (.js), which gets a minimal page that loads it. The game's
 files go to the package's "game" folder, beside the enciphered configuration.

 The package is written into a new folder beside its place and takes that
 place only when whole, so a failure leaves an older package as it was. An
 existing package is replaced; anything else found at the package's place is
 refused, as is a package inside the game or a game inside the package.
*/
class GamePackager {
public:
    /*! The name of the enciphered configuration, which marks a folder as an application package. */
    static const char CONFIGURATION_FILE[];

    GamePackager(const std::string& game, const std::string& package, const PackageConfiguration& configuration);

    /*! The game's default package name: its folder's or file's name without an extension. */
    static std::string defaultName(const std::string& game);

    /*! Makes the package. Answers false, with the reason in error, when it did not. */
    bool make(std::string& error) const;

private:
    enum GameKind { FOLDER, PAGE, SCRIPT };

    bool findGame(GameKind& kind, std::string& error) const;
    bool checkStartFiles(std::string& error) const;
    bool checkPackagePlace(std::string& error) const;
    bool fill(const std::string& folder, GameKind kind, std::string& error) const;
    bool copyFolder(const std::string& to, std::string& error) const;

    std::string game;
    std::string package;
    PackageConfiguration configuration;
};

} // namespace tools

#endif
