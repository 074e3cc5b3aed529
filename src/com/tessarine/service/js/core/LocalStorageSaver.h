#ifndef COM_TESSARINE_SERVICE_JS_CORE_LOCALSTORAGESAVER_H
#define COM_TESSARINE_SERVICE_JS_CORE_LOCALSTORAGESAVER_H

#include <condition_variable>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/core/util/Cipher.h"

namespace platform {
class PendingSave;
}

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class LocalStorageSaver
 Writes the local storage file on a thread of its own, so that a frame pays
 for its own changes only, never for a save of the whole store.

 It keeps its own copy of the items, brought up to date with the changes
 handed to it (the values are the store's own String objects, which nothing
 changes once stored). Changes that arrive while a save runs wait for it
 and go into the next one together: a store that changes every frame is
 saved as often as a save takes, not once a frame. A save writes the whole
 file and replaces the old one only once the new one is on the disk
 (FileSystem::saveFileWith), so the file always holds a whole store.

 An item the file cannot hold is left out of it, and kept in memory by the
 store for the run: one that a property list cannot carry (a NUL character),
 which stays out until the game sets or removes it again, and one that the
 disk has no room for: when a save fails because the disk takes no more, it
 is tried again without the item changed since the last save that succeeded
 that takes the most bytes of the file (escapes counted), then the next,
 until the others fit. An item left out for want of room is tried again at
 every later save, and reaches the disk at the first one with room for it.
 A left-out item stays in the file as the last saved file had it (or
 absent). Each failed save and each item left out is an ERROR, once for each
 value set: a retried item that still finds no room is not told again.

 Everything handed over counts as a save under way (platform::PendingSave)
 until it is on the disk, so that a forced end lets it finish.

 The store calls every member on the main thread; the saving runs on the
 saver's thread, made at the first hand-over. The destructor finishes the
 saves handed over, then ends the thread.
*/
class LocalStorageSaver {
public:
    /*! One change of the store, in the order made. */
    struct Change {
        enum Kind { PUT, REMOVE, CLEAR };
        Kind kind;
        std::string key;
        com::tessarine::core::SPObject value; // PUT only
    };

    /*! What a save writes with and where. */
    struct Target {
        std::shared_ptr<com::tessarine::core::io::FileSystem> files;
        std::shared_ptr<com::tessarine::core::util::Cipher> cipher;
        /*! A file that must not be replaced (unreadable, and not set aside): every save fails. */
        bool fileKept = false;
    };

    LocalStorageSaver();
    ~LocalStorageSaver();

    LocalStorageSaver(const LocalStorageSaver&) = delete;
    LocalStorageSaver& operator=(const LocalStorageSaver&) = delete;

    /*! Starts over from items, the store as it now stands (just read from the file). Call when idle (waitUntilSaved). */
    void reset(const com::tessarine::core::SPDictionary& items);

    /*! Hands changes over, to be saved to target after any save under way. */
    void save(std::vector<Change>&& changes, const Target& target);

    /*! Waits until everything handed over is saved, or its save failed. */
    void waitUntilSaved();

    /*! The keys of the items left out of the file. Call when idle (waitUntilSaved). */
    std::set<std::string> leftOutKeys() const;

    /*! Whether something handed over is not saved yet (its save has not finished). Any thread. */
    bool isSaving() const;

    /*!
     Whether the last save that finished left an item out for want of room:
     it waits for a later save to find room. Any thread.
    */
    bool waitsForRoom() const;

private:
    // Why a try to write the file failed.
    enum class Failure { NONE, AN_ITEM_CANNOT_BE_HELD, NO_ROOM, OTHER };

    void run();
    // Saver's thread: the changes applied to the copy, then saved.
    void apply(const std::vector<Change>& changes);
    void saveItems(const Target& target);
    Failure writeFile(const Target& target, std::string& reason);
    // The items as the file is to hold them: the left-out ones as the last saved file had them.
    com::tessarine::core::SPDictionary itemsToWrite() const;
    // Notes what the last saved file holds under key, before key changes the first time since.
    void noteSavedValue(const std::string& key);
    // Leaves key out of the file: it keeps what the last saved file holds for it.
    void leaveOut(const std::string& key);
    // Among the items changed since the last save: those the file cannot hold (all items when none is).
    std::vector<std::string> itemsTheFileCannotHold(std::string& why) const;
    // Puts the items left out for want of room back among those to save, as changed since the last save.
    void tryAgainWhatHadNoRoom();
    // Among the items changed since the last save and not left out: the one that takes the most of the file.
    std::string largestChangedItem() const;

    std::thread thread;
    mutable std::mutex lock;
    std::condition_variable changed;
    std::condition_variable saved;
    // Guarded by lock.
    std::vector<Change> incoming;
    Target incomingTarget;
    bool stopping;
    uint64 handedOver;
    uint64 finished;
    bool waitingForRoom;
    // Held while anything handed over is not saved yet.
    std::unique_ptr<platform::PendingSave> pending;

    // The saver's thread's own (and the main thread's while idle).
    com::tessarine::core::SPDictionary items;
    // For the items changed since the last save that succeeded: what that file holds (null: nothing).
    std::map<std::string, com::tessarine::core::SPObject> savedValues;
    // The items left out of the file, with what the file holds for them (null: nothing).
    std::map<std::string, com::tessarine::core::SPObject> leftOut;
    // Those of leftOut that the disk had no room for at the last save, to be tried again.
    std::set<std::string> noRoom;
    // The items whose value, as now set, was told to have no room on the disk.
    std::set<std::string> reportedNoRoom;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
