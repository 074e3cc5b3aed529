#ifndef PLATFORM_STORAGEFOLDERS_H
#define PLATFORM_STORAGEFOLDERS_H

#include <string>

namespace platform {

/*!
 @class StorageFolders
 Where an application's files live on this system. The application package
 is the folder the program was given; the application's name is that
 folder's last element, and names its data and temporary folders:

     data:       $XDG_DATA_HOME/pevrixjs/<name>   (XDG_DATA_HOME: $HOME/.local/share)
     temporary:  $TMPDIR/pevrixjs-<name>          (TMPDIR: /tmp)

 The environment is read on every call. The data and temporary folders are
 made when asked for; folders are answered as absolute paths without a
 trailing separator. Any thread may ask.
*/
class StorageFolders {
public:
    /*!
     Sets the application package folder for the whole process. The program
     sets it once at start-up, before any file is touched. A relative folder
     is taken from the current working directory; the empty text withdraws it.
    */
    static void setApplicationPackageFolder(const std::string& folder);

    /*! The folder set, or the current working directory when none was set. */
    static std::string getApplicationPackageFolder();

    /*! The application's name: the package folder's last element, or "application" when it has none. */
    static std::string getApplicationName();

    /*!
     The application's private data folder, made (with its missing parents)
     when it is missing. The empty text when no home folder is known or the
     folder cannot be made.
    */
    static std::string getDataFolder();

    /*!
     The application's temporary folder, made when it is missing and readable
     by this user alone. The empty text when it cannot be made, or when what is
     there is not a folder of this user (somebody else may have put it in the
     shared temporary folder first).
    */
    static std::string getTemporaryFolder();
};

} // namespace platform

#endif
