#ifndef PLATFORM_FILECOPY_H
#define PLATFORM_FILECOPY_H

#include <string>

namespace platform {

/*!
 @class FileCopy
 Copies a file that must come from inside one folder, whatever the folder
 holds: the file is opened without following a link in its own place, and
 refused when what was opened lies outside the folder (an inner folder
 swapped for a link since it was looked at). The bytes are copied by reading
 and writing, so the copy works across file systems; nothing is flushed to
 the disk (the caller flushes once, when everything is copied). Any thread
 may call.
*/
class FileCopy {
public:
    /*!
     Copies the regular file from, which must lie inside the folder within
     (an absolute path without links), to the new file to, with from's
     permissions. Answers false, with the reason in error, when it did not;
     a partly written copy is removed.
    */
    static bool copyFrom(const std::string& within, const std::string& from, const std::string& to,
                         std::string& error);
};

} // namespace platform

#endif
