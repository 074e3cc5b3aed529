/*
 * Keeps the scripts' stored strings in a dictionary in memory and copies its changes to an
 * enciphered property-list file. Reads are answered from memory alone. A change alters the
 * dictionary at once, is added to a list, and reaches the saver through a scheduled hand-over, so
 * changes made in quick succession travel together. Items that found no room are tried again after
 * growing delays. loadData replaces the dictionary with the file's content, and finishSaves brings
 * everything outstanding to the saver and waits for it.
 */
#include "com/tessarine/service/js/core/LocalStorageManager.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <utility>

#include <boost/filesystem.hpp>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/PListUtils.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/core/io/HostFiles.h"
#include "com/tessarine/core/util/Cipher.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "platform/DiskFlush.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::Data;
using com::tessarine::core::Dictionary;
using com::tessarine::core::SPData;
using com::tessarine::core::SPDictionary;
using com::tessarine::core::framework::Application;
using com::tessarine::core::framework::PListUtils;
using com::tessarine::core::io::FileSystem;

const char* const LocalStorageManager::PASSWORD = "hwbeRR827jkq3.";
const char* const LocalStorageManager::FILE_NAME = com::tessarine::core::io::HostFiles::LOCAL_STORAGE;
const char* const LocalStorageManager::TEMPORARY_FILE_NAME =
    com::tessarine::core::io::HostFiles::LOCAL_STORAGE_TEMPORARY;
// A number follows the suffix, so the first file set aside ends in ".unreadable-1".
const char* const LocalStorageManager::UNREADABLE_SUFFIX = ".unreadable-";

namespace {

const FileSystem::StorageType internalStorage = FileSystem::INTERNAL_STORAGE;

// Throws when there is no application or no file system, so that callers handle this in the same
// catch block as a failed file operation.
std::shared_ptr<FileSystem> fileSystem() {
    const auto application = Application::getInstance();
    const auto files = application ? application->getFileSystem() : nullptr;
    if (!files) {
        throw std::runtime_error("no file system");
    }
    return files;
}

std::shared_ptr<com::tessarine::core::util::Cipher> cipher() {
    const auto application = Application::getInstance();
    const auto made = application ? application->getCipher() : nullptr;
    if (!made) {
        throw std::runtime_error("no cipher");
    }
    return made;
}

} // namespace

// The manager is made at the first call and lives until the program ends, when its destructor
// hands over what is left.
LocalStorageManager& LocalStorageManager::getInstace() {
    static LocalStorageManager manager;
    return manager;
}

LocalStorageManager::LocalStorageManager()
    : dictionary(Dictionary::New()), savePending(false), saveTask(0), retryTask(0), retryDelay(FIRST_RETRY_DELAY),
      unreadableFileKept(false) {
}

LocalStorageManager::~LocalStorageManager() {
    // The saver's own end then waits for the saves under way.
    if (!changes.empty()) {
        handOver();
    }
}

// Loads, deciphers and parses the file, and returns a dictionary or throws. The messages are
// worded to complete loadData's log line: "... is unreadable: it is empty". The member dictionary
// is not touched, so a failure leaves it as it was.
SPDictionary LocalStorageManager::readFile() const {
    SPData data;
    try {
        data = fileSystem()->loadFile(internalStorage, FILE_NAME);
    } catch (const std::exception& failure) {
        throw std::runtime_error(std::string("it cannot be read: ") + failure.what());
    }
    // Tested before deciphering, so that an empty file is reported as such and not as one that
    // does not decipher.
    if (!data || data->getLength() == 0) {
        throw std::runtime_error("it is empty");
    }
    SPData plain;
    try {
        // An exception and an empty result end in the same cause below, and so does a missing
        // cipher.
        plain = cipher()->decipherWithPassword(data, PASSWORD);
    } catch (const std::exception&) {
        plain.reset();
    }
    if (!plain) {
        throw std::runtime_error("it does not decipher");
    }
    // The parser's messages quote the text: the cause names the step only.
    try {
        return PListUtils::parsePList(plain->toString());
    } catch (const std::exception&) {
        throw std::runtime_error("it is not a property list with a dictionary at its root");
    }
}

// Renames the file to the first free numbered name: with "-1" and "-2" taken it becomes "-3". It
// answers false on any exception, and loadData keeps that answer in unreadableFileKept.
bool LocalStorageManager::setAsideUnreadableFile() {
    try {
        const auto files = fileSystem();
        const boost::filesystem::path file(files->getFullPath(internalStorage, FILE_NAME));
        for (unsigned number = 1;; ++number) {
            const std::string name = std::string(FILE_NAME) + UNREADABLE_SUFFIX + std::to_string(number);
            // Names in use are skipped because a rename onto an existing file would replace it,
            // and an earlier file set aside would be lost.
            if (files->exists(internalStorage, name)) {
                continue;
            }
            boost::filesystem::rename(file, file.parent_path() / name);
            // A rename is a change to the folder and not to the file's content, so the folder is
            // what gets flushed.
            platform::DiskFlush::folder(file.parent_path().string());
            QPLX_LOG_ERROR_MODULE("JS", "The unreadable local storage dictionary file was set aside as '%s'", name);
            return true;
        }
    } catch (const std::exception& failure) {
        QPLX_LOG_ERROR_MODULE("JS", "Could not set the unreadable local storage dictionary file aside: %s",
                              failure.what());
    }
    return false;
}

void LocalStorageManager::loadData() {
    // The changes made so far reach the file before it is read again.
    finishSaves();
    // The items the file cannot hold are not in it: they live on in memory for the rest of the run.
    std::vector<std::pair<std::string, com::tessarine::core::SPObject>> kept;
    // Must come before the dictionary is replaced and the saver is reset, since both are the
    // source of these items. A key that is no longer in the dictionary gives null and is not
    // carried over.
    for (const std::string& key : saver.leftOutKeys()) {
        if (const auto value = dictionary->get(key)) {
            kept.emplace_back(key, value);
        }
    }
    bool exists = false;
    try {
        exists = fileSystem()->exists(internalStorage, FILE_NAME);
    } catch (const std::exception& failure) {
        QPLX_LOG_ERROR_MODULE("JS", "Could not look for the local storage dictionary file: %s", failure.what());
    }
    if (!exists) {
        QPLX_LOG_DEBUG_MODULE("JS", "Created new local storage dictionary");
        dictionary = Dictionary::New();
    } else {
        try {
            dictionary = readFile();
            unreadableFileKept = false;
            QPLX_LOG_DEBUG_MODULE("JS", "Loaded existing local storage dictionary: %zu items",
                                  static_cast<size_t>(dictionary->size()));
        } catch (const std::exception& failure) {
            QPLX_LOG_ERROR_MODULE("JS", "The local storage dictionary file '%s' is unreadable: %s", FILE_NAME,
                                  failure.what());
            // True when the unreadable file could not be moved away. handOver passes the flag to
            // the saver with each save, and the next successful read clears it.
            unreadableFileKept = !setAsideUnreadableFile();
            QPLX_LOG_DEBUG_MODULE("JS", "Created new local storage dictionary");
            dictionary = Dictionary::New();
        }
    }
    for (const auto& item : kept) {
        dictionary->put(item.first, item.second);
    }
    // Comes after the kept items are back in, so that the saver starts from the complete
    // dictionary. If it then reports items that wait for room, the retries start again.
    saver.reset(dictionary);
    if (saver.waitsForRoom()) {
        scheduleRetry();
    }
}

void LocalStorageManager::setItem(const std::string& key, const std::string& value) {
    setItem(key, std::string(value));
}

void LocalStorageManager::setItem(const std::string& key, std::string&& value) {
    // The same text object goes into the dictionary and into the recorded change. The parameter is
    // empty after the move and must not be used again.
    const auto text = com::tessarine::core::String::New(std::move(value));
    dictionary->put(key, text);
    change({LocalStorageSaver::Change::PUT, key, text});
}

std::string LocalStorageManager::getItem(const std::string& key, bool& found) const {
    const com::tessarine::core::SPObject value = dictionary->get(key);
    // Tells a missing key from a stored empty string, as both return an empty string.
    found = value != nullptr;
    return found ? value->toString() : std::string();
}

void LocalStorageManager::removeItem(const std::string& key) {
    dictionary->remove(key);
    // Recorded even when the key was not in the dictionary.
    change({LocalStorageSaver::Change::REMOVE, key, nullptr});
}

void LocalStorageManager::clear() {
    dictionary->clear();
    // What came before is cleared too.
    changes.clear();
    // Two puts followed by clear leave a single CLEAR in the list; a later put comes after it.
    // Changes already handed to the saver are not taken back, so the CLEAR is still needed.
    change({LocalStorageSaver::Change::CLEAR, std::string(), nullptr});
}

// The common end of setItem, removeItem and clear. The dictionary is already changed here, and the
// list keeps the order in which the changes were made.
void LocalStorageManager::change(LocalStorageSaver::Change&& made) {
    changes.push_back(std::move(made));
    saveData();
}

// Walks the dictionary from its start, so the cost grows with the index, and removing an item
// moves the later ones down. With three items, index 2 gives the last key and index 3 an empty
// string.
std::string LocalStorageManager::keyForIndex(unsigned long index) const {
    unsigned long position = 0;
    for (const auto& item : *dictionary) {
        if (position++ == index) {
            return item.first;
        }
    }
    return std::string();
}

uint32 LocalStorageManager::getLength() const {
    return dictionary->size();
}

void LocalStorageManager::saveData() {
    // One hand-over takes the whole list: three setItem calls in a row schedule one call that
    // carries three changes.
    if (savePending) {
        return;
    }
    const auto application = Application::getInstance();
    const auto scheduler = application ? application->getScheduler() : nullptr;
    if (!scheduler) {
        QPLX_LOG_ERROR_MODULE("JS", "Failed to save local storage dictionary file: %s", "no scheduler");
        // The change stays in the list, and a later change or finishSaves takes it along.
        return;
    }
    savePending = true;
    saveTask = scheduler->callFunctionAfterDelay([this]() { saveDelayed(); }, 0);
}

void LocalStorageManager::saveDelayed() {
    handOver();
    // The back-off counts the tries that no change of the game brought; whether an item is left out for want of
    // room is known once the save has run.
    retryDelay = FIRST_RETRY_DELAY;
    scheduleRetry();
}

void LocalStorageManager::handOver() {
    // First, so that a change made from here on schedules another hand-over.
    savePending = false;
    saveTask = 0;
    const auto application = Application::getInstance();
    // Without an application, the target keeps the file system and cipher of the hand-over before.
    if (application) {
        target.files = application->getFileSystem();
        target.cipher = application->getCipher();
    }
    target.fileKept = unreadableFileKept;
    // The list may be empty: a retry hands over no changes, only to have the waiting items tried
    // again. A moved-from vector has no specified content, hence the clear after it.
    saver.save(std::move(changes), target);
    changes.clear();
}

void LocalStorageManager::scheduleRetry() {
    const auto application = Application::getInstance();
    const auto scheduler = application ? application->getScheduler() : nullptr;
    // At most one retry is outstanding per scheduler. If the application has a new scheduler
    // since, the task on the old one does not count and a new one is set.
    if (!scheduler || (retryTask != 0 && retryScheduler.lock() == scheduler)) {
        return;
    }
    retryScheduler = scheduler;
    retryTask = scheduler->callFunctionAfterDelay([this]() { retryWaitingItems(); }, retryDelay);
}

void LocalStorageManager::retryWaitingItems() {
    // Reset first, or scheduleRetry would take this finished task for one still outstanding and
    // return.
    retryTask = 0;
    if (saver.isSaving()) {
        scheduleRetry(); // its outcome is not known yet
        return;
    }
    // Nothing waits any more, so the chain of retries ends here and the next one starts with the
    // short delay.
    if (!saver.waitsForRoom()) {
        retryDelay = FIRST_RETRY_DELAY;
        return;
    }
    // A disk that stays full is not asked ever more often.
    retryDelay = std::min(retryDelay * 2, LONGEST_RETRY_DELAY);
    // A hand-over already scheduled tries it too.
    if (!savePending) {
        handOver();
    }
    // Uses the delay doubled above: from a first delay d the tries follow after d, 2d, 4d and so
    // on, up to LONGEST_RETRY_DELAY. A change handed over by saveDelayed sets it back to d.
    scheduleRetry();
}

void LocalStorageManager::finishSaves() {
    if (savePending) {
        const auto application = Application::getInstance();
        if (application && application->getScheduler()) {
            // The hand-over happens below instead, so the scheduled one must not run as well.
            application->getScheduler()->cancelFunctionCallAfterDelay(saveTask);
        }
    }
    // Changes without a scheduled hand-over too (there was no scheduler to ask).
    const bool handingOver = savePending || !changes.empty();
    // The answer was stored beforehand because handOver resets both savePending and the list. The
    // last step needs it: a save made here has already tried the waiting items, so they get a
    // separate try only if there was none.
    if (handingOver) {
        handOver();
    }
    saver.waitUntilSaved();
    // Room may have come back since an item that waits for it was last tried: the end of a run is its last chance.
    if (!handingOver && saver.waitsForRoom()) {
        handOver();
        saver.waitUntilSaved();
    }
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
