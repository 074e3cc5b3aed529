#ifndef PLATFORM_PATHBENEATH_H
#define PLATFORM_PATHBENEATH_H

#include <string>

namespace platform {

/*!
 @class PathBeneath
 Finds what a relative path names beneath a folder, as the system would find
 it, without ever touching anything outside the folder. The folder itself is
 resolved once (links in its own path are followed: they are the machine's,
 not a game's). Beneath it, each element is looked up in the folder reached
 so far with no link followed; a link is read and its text walked in its
 place, and ".." goes back to the folder walked before. A link or ".." that
 leads out is followed as text only, and the path is found only when that
 text comes back into the folder (a link out to the folder's parent and back
 down into it), naming the folder as it really lies, as it was given, or
 through links of the machine's on the way (a linked home folder): outside,
 each element is only asked whether it is a link, and a link's text is
 walked in its place. So no file, pipe or device outside is ever opened,
 not even to be looked at. A name holding a NUL character is found nowhere.
 Any thread.
*/
class PathBeneath {
public:
    enum Outcome {
        /*! handle holds a descriptor of what the path names beneath the folder. */
        FOUND,
        /*! The path leads out of the folder and does not come back. */
        LEADS_OUT,
        /*!
         An element is missing, no folder or not to be searched, links loop,
         the path goes more than 128 folders deep, or the folder cannot be opened.
        */
        NOT_FOUND
    };

    /*!
     Looks path up beneath folder. When FOUND, handle is a descriptor opened
     only to look at the file or open it once more (O_PATH; never read from
     it), which the caller closes; otherwise handle is -1 and error says why.
    */
    static Outcome find(const std::string& folder, const std::string& path, int& handle, std::string& error);

    /*! Whether path is found beneath folder, as find looks it up. */
    static Outcome find(const std::string& folder, const std::string& path, std::string& error);

    /*!
     Where the file open at descriptor lies: its absolute path without links,
     as the system keeps it. False, with why in error, when it cannot be told.
    */
    static bool placeOf(int descriptor, std::string& place, std::string& error);

    /*! A path that opens the very file open at descriptor once more, whatever becomes of its name. */
    static std::string reopeningPath(int descriptor);
};

} // namespace platform

#endif
