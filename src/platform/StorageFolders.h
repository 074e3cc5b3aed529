#ifndef PLATFORM_STORAGEFOLDERS_H
#define PLATFORM_STORAGEFOLDERS_H

#include <functional>
#include <string>

namespace platform {

/*!
 @class StorageFolders
 Where an application's files live on this system. The application package
 is the folder the program was given; the application's name is that
 folder's last element. Its storage name, which names its data and temporary
 folders, adds the first 16 digits of the package's identity, so that two
 packages of the same name never share their saves:

     data:       $XDG_DATA_HOME/pevrixjs/<name>-<id>   (XDG_DATA_HOME: $HOME/.local/share)
     temporary:  $TMPDIR/pevrixjs-<name>-<id>          (TMPDIR: /tmp)

 A name too long for the whole to fit in a folder name (255 bytes) is cut,
 between two of its characters, to what fits.

 The identity is the one the packaging tool wrote into the package
 (PackageIdentity), which stays with the package when it is moved, renamed
 or made again; a package without one (or with a faulty one) has a digest of
 its real place instead, which it keeps only where it lies.

 A package that has no data folder under its present name takes over, renamed
 in one step, an earlier one of its own: first one that its identity made
 under another name of the package (of several, the one changed last), else
 one of the names used before identities ($XDG_DATA_HOME/pevrixjs/<name>),
 which the first package of that name to ask takes. A folder named as folders
 are named now is never taken as one of the old naming (it belongs to the
 package of its digits), and a folder whose lock (FolderLock) a running copy
 of the game holds is not moved: it is answered as the data folder, for the
 caller to find it held.

 Whose a data folder is, is told by a mark in it (MARK): the identity as its
 file holds it, or, for a package without one, "place " and the whole digest
 of its place. The digits of a folder's name alone prove nothing: a package
 without an identity names its folder after a digest of its place, and
 anybody may write those digits into an identity file. A package marks the
 data folder it makes or takes over, and one without a mark that it finds
 under its present name (one made before folders were marked: nothing tells
 whose it is, so the first package of that name and digits to start takes
 it, and its mark protects it from then on). A
 folder of the package's present name that another package's mark is in is
 neither read nor written (a warning tells so): the package's data folder is
 then "<name>-<all the digits of its identity or place>", a name that no
 other package's folder bears. Only a folder that the package's own identity
 marked is taken over by identity; a folder without a mark found under an
 earlier name of its digits is never moved, and the package is told where it
 lies. A marked folder is never taken as one of the old naming.

 The environment is read on every call. The data and temporary folders are
 made when asked for; folders are answered as absolute paths without a
 trailing separator. Any thread may ask.
*/
class StorageFolders {
public:
    /*! The mark, in a data folder, of the package whose folder it is. */
    static const char MARK[];

    /*! How much a notice matters. */
    enum NoticeLevel { NOTICE_INFO, NOTICE_WARNING };

    /*!
     Hears what a user should know about the storage folders: a faulty
     identity file (a warning), a data folder taken over or another
     package's refused (a warning), each once for the package set. Called on
     the thread that asked, without any lock of this class held.
    */
    typedef std::function<void(NoticeLevel level, const std::string& text)> Notices;

    /*!
     Sets the application package folder for the whole process, and who
     hears the notices about its storage. The program sets it once at
     start-up, before any file is touched; the package's identity is read
     then. A relative folder is taken from the current working directory; the
     empty text withdraws it.
    */
    static void setApplicationPackageFolder(const std::string& folder, const Notices& notices = Notices());

    /*! The folder set, or the current working directory when none was set. */
    static std::string getApplicationPackageFolder();

    /*! The application's name: the package folder's last element, or "application" when it has none. */
    static std::string getApplicationName();

    /*! The name of the application's data folder: "<name>-<16 hexadecimal digits>", the name cut to fit. */
    static std::string getStorageName();

    /*! The storage name of the package in packageFolder (an absolute path), told nothing of a faulty identity. */
    static std::string storageNameOf(const std::string& packageFolder);

    /*! The name of the temporary folder of the package in packageFolder: "pevrixjs-" and its storage name, cut to fit.
     */
    static std::string temporaryFolderNameOf(const std::string& packageFolder);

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
