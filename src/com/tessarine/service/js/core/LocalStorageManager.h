#ifndef COM_TESSARINE_SERVICE_JS_CORE_LOCALSTORAGEMANAGER_H
#define COM_TESSARINE_SERVICE_JS_CORE_LOCALSTORAGEMANAGER_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "com/tessarine/service/js/core/LocalStorageSaver.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class LocalStorageManager
 The store behind the script's localStorage: every item (a key text to a
 String of its value text) in memory, in key order, loaded from "ls.cdf" in
 the internal storage when a global context starts and written back whole,
 enciphered, after a change. The changes of one pass of the main loop are
 handed to the saver (LocalStorageSaver) on the next pass, together: the
 saver writes the file on a thread of its own, so that no frame waits for a
 save, and folds the changes that arrive while it saves into its next save.

 The file is the cipher's bare output, with the fixed PASSWORD, of the
 one-line property list of the items. A save writes TEMPORARY_FILE_NAME
 (flushed to the disk), renames it over FILE_NAME and flushes the folder,
 so that the file on the disk is always a whole store. The text is made,
 enciphered and written a piece at a time, so that a large store costs about
 the time the disk takes and no second copy of itself in memory. A save that fails is
 logged ("Failed to save local storage dictionary file: %s"); the items
 stay in memory and the next change saves again.

 An item the file cannot hold never stops the others from being saved: its
 key or text has a NUL character, which the property list cannot carry, or
 the disk has no room for it (see LocalStorageSaver). The file is written
 without it, an ERROR names its key once for each value set, and the item
 stays in memory, through reloads of the game, for the run; one that had no
 room is tried again at every later save, and saved once there is room. The
 game need not change anything for that: while an item waits, the store
 hands the saver a save of nothing new after a back-off on the main loop's
 clock (FIRST_RETRY_DELAY after the game's last change, then doubled after
 each such try up to LONGEST_RETRY_DELAY), and finishSaves (the end of a
 run, a reload) tries it once more. No frame waits for any of these saves.

 Texts are kept exactly as the game gave them: a lone surrogate of a script
 string is stored in its own three-byte form (LoneSurrogates::Kept), in
 memory and in the file.

 An existing "ls.cdf" that cannot be read (a read error, or bytes that do
 not decipher or are no property list with a dictionary root) is logged at
 ERROR and moved aside as "ls.cdf.unreadable-N" (the first N from 1 that
 is free) before anything can overwrite it; the store then starts empty.
 When it cannot be moved aside, no save replaces it. A missing file starts
 an empty store with a DEBUG line. The temporary file is never read.

 A process-wide singleton; at the end of the process it finishes the saves
 it was given. Main thread only.
*/
class LocalStorageManager {
public:
    /*! The password of the file, the same in every installation. */
    static const char* const PASSWORD;
    static const char* const FILE_NAME;
    static const char* const TEMPORARY_FILE_NAME;
    /*! What an unreadable file's name gets before its number. */
    static const char* const UNREADABLE_SUFFIX;
    /*! Milliseconds after a hand-over until an item that waits for room is tried again; doubled after each try. */
    static constexpr uint64 FIRST_RETRY_DELAY = 1000;
    /*! The longest wait between two tries of an item that waits for room, in milliseconds. */
    static constexpr uint64 LONGEST_RETRY_DELAY = 60000;

    /*! The single manager, made empty on first call. */
    static LocalStorageManager& getInstace();

    /*!
     Replaces the items with the file's (and the items left out of it). The
     changes made so far are saved first (finishSaves), so that they reach
     the file before it is read.
    */
    void loadData();

    /*! Stores value under key (replacing an item) and schedules a save. */
    void setItem(const std::string& key, const std::string& value);
    /*! The same, keeping value's bytes without copying them. */
    void setItem(const std::string& key, std::string&& value);

    /*! The item's text with found true, or the empty text with found false. */
    std::string getItem(const std::string& key, bool& found) const;

    /*! Removes the item (nothing when absent) and schedules a save in both cases. */
    void removeItem(const std::string& key);

    /*! Removes every item and schedules a save. */
    void clear();

    /*! The key at index in key order; the empty text when index is not below the item count. */
    std::string keyForIndex(unsigned long index) const;

    uint32 getLength() const;

    /*! Schedules saveDelayed on the main loop's next pass, unless one is scheduled already. */
    void saveData();

    /*! Hands the changes made since the last hand-over to the saver, which writes them soon (see the class). */
    void saveDelayed();

    /*!
     Hands the changes over at once and waits until every change made so far
     is saved, or its save failed; an item that waits for room is tried once
     more.
    */
    void finishSaves();

private:
    LocalStorageManager();
    ~LocalStorageManager();

    LocalStorageManager(const LocalStorageManager&) = delete;
    LocalStorageManager& operator=(const LocalStorageManager&) = delete;

    // Reads the existing file into a dictionary; throws with a cause that quotes nothing of its content.
    com::tessarine::core::SPDictionary readFile() const;
    // Moves the unreadable file out of the way; false (logged) when it stays where it is.
    bool setAsideUnreadableFile();
    // Notes a change for the next hand-over and schedules it.
    void change(LocalStorageSaver::Change&& made);
    // Hands the changes made since the last hand-over to the saver.
    void handOver();
    // Schedules retryWaitingItems after the present back-off, unless it is scheduled already.
    void scheduleRetry();
    // Hands over a save of nothing new when an item waits for room, so that it is tried again.
    void retryWaitingItems();

    com::tessarine::core::SPDictionary dictionary;
    // The changes not handed to the saver yet, in the order made.
    std::vector<LocalStorageSaver::Change> changes;
    bool savePending;
    uint64 saveTask;
    // The scheduled retryWaitingItems (0: none) and the scheduler that holds it (a later application has its own),
    // and the delay of the next one.
    uint64 retryTask;
    std::weak_ptr<com::tessarine::core::util::Scheduler> retryScheduler;
    uint64 retryDelay;
    // An unreadable file that could not be set aside: no save may replace it.
    bool unreadableFileKept;
    // What the last hand-over saved with: the end of the process may come after the application's.
    LocalStorageSaver::Target target;
    LocalStorageSaver saver;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
