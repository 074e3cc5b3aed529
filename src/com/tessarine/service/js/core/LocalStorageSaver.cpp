#include "com/tessarine/service/js/core/LocalStorageSaver.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <utility>

#include <boost/filesystem.hpp>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/framework/PListUtils.h"
#include "com/tessarine/core/util/CipheringWriter.h"
#include "com/tessarine/service/js/core/LocalStorageManager.h"
#include "platform/DiskFlush.h"
#include "platform/SaveTemporaryFile.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::Dictionary;
using com::tessarine::core::SPDictionary;
using com::tessarine::core::SPObject;
using com::tessarine::core::framework::PListUtils;
using com::tessarine::core::io::FileSystem;
using com::tessarine::core::util::CipheringWriter;

namespace {


// key as a log line can show it: control characters (a NUL among them) as \u00XX.
std::string shownKey(const std::string& key) {
    static const char hexDigits[] = "0123456789abcdef";
    std::string shown;
    for (const char c : key) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            shown += "\\u00";
            shown += hexDigits[byte >> 4];
            shown += hexDigits[byte & 0xf];
        } else {
            shown += c;
        }
    }
    return shown;
}

// The bytes an item takes in the file's text, its key and the escapes of both counted (a "&" takes five), which
// the cipher keeps but for its last block; 0 for an item the file cannot hold.
uint64 sizeInTheFile(const std::string& key, const SPObject& value) {
    const SPDictionary single = Dictionary::New();
    single->put(key, value);
    uint64 size = 0;
    try {
        PListUtils::writeDictionaryAsPList(single, [&size](const char*, std::size_t length) { size += length; });
    } catch (const std::exception&) {
        return 0;
    }
    return size;
}

// What the file's writing found wrong: an item it cannot hold, or the system's error of a write that failed.
struct WriteProblems {
    bool itemCannotBeHeld = false;
    int writeError = 0;
};

/*!
 Writes the enciphered property list of items into file as it is made, a
 piece at a time: a large store is never held whole as text or enciphered.
 Throws when the file would be too large to read back, when an item cannot
 be written, and at the first write the system refuses.
*/
bool writeStore(const SPDictionary& items, const std::shared_ptr<com::tessarine::core::util::Cipher>& cipher,
                std::FILE* file, WriteProblems& problems) {
    uint64 written = 0;
    const auto refused = [&problems]() {
        problems.writeError = errno;
        throw std::runtime_error(std::string("the file cannot be written: ") + std::strerror(problems.writeError));
    };
    CipheringWriter ciphered(cipher, LocalStorageManager::PASSWORD,
                             [file, &written, &refused](const uint8* bytes, std::size_t length) {
                                 // A file is read back whole into one buffer of 32-bit length.
                                 written += length;
                                 if (written > UINT32_MAX) {
                                     throw std::runtime_error("the store is too large for one file");
                                 }
                                 if (std::fwrite(bytes, 1, length, file) != length) {
                                     refused();
                                 }
                             });
    try {
        PListUtils::writeDictionaryAsPList(
            items, [&ciphered](const char* text, std::size_t length) { ciphered.write(text, length); });
    } catch (const com::tessarine::core::IllegalArgumentException&) {
        problems.itemCannotBeHeld = true;
        throw;
    }
    ciphered.finish();
    // What the stream still buffers is written here, so that a full disk is told from another failure.
    if (std::fflush(file) != 0) {
        refused();
    }
    return true;
}

} // namespace

LocalStorageSaver::LocalStorageSaver()
    : stopping(false), handedOver(0), finished(0), waitingForRoom(false), items(Dictionary::New()) {
}

LocalStorageSaver::~LocalStorageSaver() {
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    changed.notify_all();
    if (thread.joinable()) {
        thread.join();
    }
}

void LocalStorageSaver::reset(const SPDictionary& stored) {
    items = Dictionary::New();
    for (const auto& item : *stored) {
        items->put(item.first, item.second);
    }
}

void LocalStorageSaver::save(std::vector<Change>&& changes, const Target& target) {
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!pending) {
            pending.reset(new platform::PendingSave());
        }
        if (incoming.empty()) {
            incoming.swap(changes);
        } else {
            for (Change& change : changes) {
                incoming.push_back(std::move(change));
            }
        }
        incomingTarget = target;
        ++handedOver;
        if (!thread.joinable()) {
            thread = std::thread([this]() { run(); });
        }
    }
    changed.notify_all();
}

void LocalStorageSaver::waitUntilSaved() {
    std::unique_lock<std::mutex> guard(lock);
    saved.wait(guard, [this]() { return finished == handedOver; });
}

bool LocalStorageSaver::isSaving() const {
    std::lock_guard<std::mutex> guard(lock);
    return finished != handedOver;
}

bool LocalStorageSaver::waitsForRoom() const {
    std::lock_guard<std::mutex> guard(lock);
    return waitingForRoom;
}

std::set<std::string> LocalStorageSaver::leftOutKeys() const {
    std::set<std::string> keys;
    for (const auto& item : leftOut) {
        keys.insert(item.first);
    }
    return keys;
}

void LocalStorageSaver::run() {
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
        changed.wait(guard, [this]() { return stopping || handedOver != finished; });
        if (handedOver == finished) {
            return; // stopping, with everything saved
        }
        std::vector<Change> taken;
        taken.swap(incoming);
        const Target target = incomingTarget;
        const uint64 upTo = handedOver;
        guard.unlock();
        apply(taken);
        saveItems(target);
        const bool waiting = !noRoom.empty();
        guard.lock();
        waitingForRoom = waiting;
        finished = upTo;
        if (finished == handedOver) {
            pending.reset();
        }
        saved.notify_all();
    }
}

void LocalStorageSaver::apply(const std::vector<Change>& changes) {
    for (const Change& change : changes) {
        switch (change.kind) {
        case Change::PUT:
            noteSavedValue(change.key);
            leftOut.erase(change.key);
            noRoom.erase(change.key);
            reportedNoRoom.erase(change.key);
            items->put(change.key, change.value);
            break;
        case Change::REMOVE:
            noteSavedValue(change.key);
            leftOut.erase(change.key);
            noRoom.erase(change.key);
            reportedNoRoom.erase(change.key);
            items->remove(change.key);
            break;
        case Change::CLEAR:
            // Every left-out item is among the items.
            for (const auto& item : *items) {
                noteSavedValue(item.first);
            }
            leftOut.clear();
            noRoom.clear();
            reportedNoRoom.clear();
            items->clear();
            break;
        }
    }
}

void LocalStorageSaver::noteSavedValue(const std::string& key) {
    if (savedValues.count(key) > 0) {
        return;
    }
    const auto left = leftOut.find(key);
    savedValues[key] = left != leftOut.end() ? left->second : items->get(key);
}

void LocalStorageSaver::saveItems(const Target& target) {
    if (target.fileKept) {
        QPLX_LOG_ERROR_MODULE("JS", "Failed to save local storage dictionary file: %s",
                              "the unreadable file in its place could not be set aside");
        return;
    }
    tryAgainWhatHadNoRoom();
    for (;;) {
        std::string reason;
        const Failure failure = writeFile(target, reason);
        if (failure == Failure::NONE) {
            savedValues.clear();
            return;
        }
        if (failure == Failure::AN_ITEM_CANNOT_BE_HELD) {
            std::string why;
            const std::vector<std::string> keys = itemsTheFileCannotHold(why);
            if (!keys.empty()) {
                for (const std::string& key : keys) {
                    leaveOut(key);
                    QPLX_LOG_ERROR_MODULE("JS",
                                          "The local storage item '%s' cannot be saved: it is kept until the game "
                                          "ends, and the other items are saved without it (%s)",
                                          shownKey(key), why);
                }
                continue;
            }
        }
        // The disk takes no more: the item changed since the last save that takes the most of the file waits, so
        // that the others fit.
        const std::string largest = failure == Failure::NO_ROOM ? largestChangedItem() : std::string();
        if (largest.empty()) {
            QPLX_LOG_ERROR_MODULE("JS", "Failed to save local storage dictionary file: %s", reason);
            return;
        }
        leaveOut(largest);
        noRoom.insert(largest);
        // An item that still finds no room, tried again, is no news.
        if (reportedNoRoom.insert(largest).second) {
            QPLX_LOG_ERROR_MODULE("JS", "Failed to save local storage dictionary file: %s", reason);
            QPLX_LOG_ERROR_MODULE("JS",
                                  "The local storage item '%s' does not fit on the disk: it is kept until the game "
                                  "ends, and the other items are saved without it",
                                  shownKey(largest));
        }
    }
}

void LocalStorageSaver::tryAgainWhatHadNoRoom() {
    for (const std::string& key : noRoom) {
        const auto left = leftOut.find(key);
        if (left != leftOut.end()) {
            // What the file holds for it: the last saved file's, unless a failed save since noted it already.
            savedValues.insert(std::make_pair(key, left->second));
            leftOut.erase(left);
        }
    }
    noRoom.clear();
}

std::string LocalStorageSaver::largestChangedItem() const {
    std::string largest;
    uint64 largestSize = 0;
    for (const auto& changedItem : savedValues) {
        const SPObject value = items->get(changedItem.first);
        if (!value || leftOut.count(changedItem.first) > 0) {
            continue;
        }
        const uint64 size = sizeInTheFile(changedItem.first, value);
        if (size > largestSize) {
            largest = changedItem.first;
            largestSize = size;
        }
    }
    return largest;
}

LocalStorageSaver::Failure LocalStorageSaver::writeFile(const Target& target, std::string& reason) {
    const SPDictionary written = itemsToWrite();
    WriteProblems problems;
    try {
        if (!target.files || !target.cipher) {
            throw std::runtime_error(!target.files ? "no file system" : "no cipher");
        }
        const auto& files = target.files;
        files->saveFileWith(FileSystem::INTERNAL_STORAGE, LocalStorageManager::TEMPORARY_FILE_NAME,
                            [&](std::FILE* file) { return writeStore(written, target.cipher, file, problems); });
        const boost::filesystem::path file(files->getFullPath(FileSystem::INTERNAL_STORAGE, LocalStorageManager::FILE_NAME));
        boost::filesystem::rename(files->getFullPath(FileSystem::INTERNAL_STORAGE, LocalStorageManager::TEMPORARY_FILE_NAME),
                                  file);
        // The rename itself reaches the disk only with its folder.
        platform::DiskFlush::folder(file.parent_path().string());
        return Failure::NONE;
    } catch (const std::exception& failure) {
        reason = failure.what();
    } catch (...) {
        reason = "an unknown failure";
    }
    if (problems.itemCannotBeHeld) {
        return Failure::AN_ITEM_CANNOT_BE_HELD;
    }
    return platform::DiskFlush::isNoRoom(problems.writeError) ? Failure::NO_ROOM : Failure::OTHER;
}

SPDictionary LocalStorageSaver::itemsToWrite() const {
    if (leftOut.empty()) {
        return items;
    }
    const SPDictionary written = Dictionary::New();
    for (const auto& item : *items) {
        written->put(item.first, item.second);
    }
    for (const auto& item : leftOut) {
        if (item.second) {
            written->put(item.first, item.second);
        } else {
            written->remove(item.first);
        }
    }
    return written;
}

void LocalStorageSaver::leaveOut(const std::string& key) {
    const auto saved = savedValues.find(key);
    leftOut[key] = saved != savedValues.end() ? saved->second : items->get(key);
}

std::vector<std::string> LocalStorageSaver::itemsTheFileCannotHold(std::string& why) const {
    // Checked one at a time, as they would be written, and dropped.
    const PListUtils::TextWriter nowhere = [](const char*, std::size_t) {};
    std::vector<std::string> keys;
    const auto check = [&](const std::string& key) {
        const SPObject value = items->get(key);
        if (!value || leftOut.count(key) > 0) {
            return;
        }
        const SPDictionary single = Dictionary::New();
        single->put(key, value);
        try {
            PListUtils::writeDictionaryAsPList(single, nowhere);
        } catch (const std::exception& failure) {
            why = failure.what();
            keys.push_back(key);
        }
    };
    for (const auto& changedItem : savedValues) {
        check(changedItem.first);
    }
    // An item read from the file is one it can hold; this is only a last resort.
    if (keys.empty()) {
        for (const auto& item : *items) {
            check(item.first);
        }
    }
    return keys;
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
