#include "com/tessarine/service/js/core/LocalStorageManager.h"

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
#include "com/tessarine/core/util/Cipher.h"
#include "com/tessarine/core/util/CipheringWriter.h"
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
using com::tessarine::core::util::CipheringWriter;

const char* const LocalStorageManager::PASSWORD = "hwbeRR827jkq3.";
const char* const LocalStorageManager::FILE_NAME = "ls.cdf";
const char* const LocalStorageManager::TEMPORARY_FILE_NAME = "ls_tmp.cdf";
const char* const LocalStorageManager::UNREADABLE_SUFFIX = ".unreadable-";

namespace {

const FileSystem::StorageType internalStorage = FileSystem::INTERNAL_STORAGE;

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

/*!
 Writes the enciphered property list of items into file as it is made, a
 piece at a time: a large store is never held whole as text or enciphered.
 Throws when the file would be too large to read back.
*/
bool writeStore(const SPDictionary& items, std::FILE* file) {
    uint64 written = 0;
    bool writing = true;
    CipheringWriter ciphered(cipher(), LocalStorageManager::PASSWORD,
                             [file, &written, &writing](const uint8* bytes, std::size_t length) {
                                 // A file is read back whole into one buffer of 32-bit length.
                                 written += length;
                                 if (written > UINT32_MAX) {
                                     throw std::runtime_error("the store is too large for one file");
                                 }
                                 writing = writing && std::fwrite(bytes, 1, length, file) == length;
                             });
    PListUtils::writeDictionaryAsPList(
        items, [&ciphered](const char* text, std::size_t length) { ciphered.write(text, length); });
    ciphered.finish();
    return writing;
}

} // namespace

LocalStorageManager& LocalStorageManager::getInstace() {
    static LocalStorageManager manager;
    return manager;
}

LocalStorageManager::LocalStorageManager()
    : dictionary(Dictionary::New()), unsaved(Dictionary::New()), savePending(false), saveTask(0),
      unreadableFileKept(false) {
}

SPDictionary LocalStorageManager::readFile() const {
    SPData data;
    try {
        data = fileSystem()->loadFile(internalStorage, FILE_NAME);
    } catch (const std::exception& failure) {
        throw std::runtime_error(std::string("it cannot be read: ") + failure.what());
    }
    if (!data || data->getLength() == 0) {
        throw std::runtime_error("it is empty");
    }
    SPData plain;
    try {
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

bool LocalStorageManager::setAsideUnreadableFile() {
    try {
        const auto files = fileSystem();
        const boost::filesystem::path file(files->getFullPath(internalStorage, FILE_NAME));
        for (unsigned number = 1;; ++number) {
            const std::string name = std::string(FILE_NAME) + UNREADABLE_SUFFIX + std::to_string(number);
            if (files->exists(internalStorage, name)) {
                continue;
            }
            boost::filesystem::rename(file, file.parent_path() / name);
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
    if (savePending) {
        // The changes of this pass reach the file before it is read again.
        const auto application = Application::getInstance();
        if (application && application->getScheduler()) {
            application->getScheduler()->cancelFunctionCallAfterDelay(saveTask);
        }
        saveDelayed();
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
            unreadableFileKept = !setAsideUnreadableFile();
            QPLX_LOG_DEBUG_MODULE("JS", "Created new local storage dictionary");
            dictionary = Dictionary::New();
        }
    }
    // The items the file cannot hold are not in it: they live on in memory for the rest of the run.
    for (const auto& item : *unsaved) {
        dictionary->put(item.first, item.second);
    }
}

void LocalStorageManager::setItem(const std::string& key, const std::string& value) {
    setItem(key, std::string(value));
}

void LocalStorageManager::setItem(const std::string& key, std::string&& value) {
    dictionary->put(key, com::tessarine::core::String::New(std::move(value)));
    unsaved->remove(key);
    reportedKeys.erase(key);
    saveData();
}

std::string LocalStorageManager::getItem(const std::string& key, bool& found) const {
    const com::tessarine::core::SPObject value = dictionary->get(key);
    found = value != nullptr;
    return found ? value->toString() : std::string();
}

void LocalStorageManager::removeItem(const std::string& key) {
    dictionary->remove(key);
    unsaved->remove(key);
    reportedKeys.erase(key);
    saveData();
}

void LocalStorageManager::clear() {
    dictionary->clear();
    unsaved->clear();
    reportedKeys.clear();
    saveData();
}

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
    if (savePending) {
        return;
    }
    const auto application = Application::getInstance();
    const auto scheduler = application ? application->getScheduler() : nullptr;
    if (!scheduler) {
        QPLX_LOG_ERROR_MODULE("JS", "Failed to save local storage dictionary file: %s", "no scheduler");
        return;
    }
    savePending = true;
    saveTask = scheduler->callFunctionAfterDelay([this]() { saveDelayed(); }, 0);
}

SPDictionary LocalStorageManager::saveableItems() {
    unsaved = Dictionary::New();
    // The texts are checked as they would be written, and dropped.
    const PListUtils::TextWriter nowhere = [](const char*, std::size_t) {};
    try {
        PListUtils::writeDictionaryAsPList(dictionary, nowhere);
        return dictionary;
    } catch (const std::exception&) {
        // An item the file cannot hold: the others are written without it.
    }
    const SPDictionary saved = Dictionary::New();
    for (const auto& item : *dictionary) {
        const SPDictionary single = Dictionary::New();
        single->put(item.first, item.second);
        try {
            PListUtils::writeDictionaryAsPList(single, nowhere);
            saved->put(item.first, item.second);
        } catch (const std::exception& failure) {
            unsaved->put(item.first, item.second);
            if (reportedKeys.insert(item.first).second) {
                QPLX_LOG_ERROR_MODULE("JS",
                                      "The local storage item '%s' cannot be saved: it is kept until the game ends, "
                                      "and the other items are saved without it (%s)",
                                      shownKey(item.first), failure.what());
            }
        }
    }
    return saved;
}

void LocalStorageManager::saveDelayed() {
    // First, so that a change made while saving schedules another save.
    savePending = false;
    saveTask = 0;
    try {
        const SPDictionary items = saveableItems();
        if (unreadableFileKept) {
            throw std::runtime_error("the unreadable file in its place could not be set aside");
        }
        const auto files = fileSystem();
        files->saveFileWith(internalStorage, TEMPORARY_FILE_NAME,
                            [&items](std::FILE* file) { return writeStore(items, file); });
        const boost::filesystem::path file(files->getFullPath(internalStorage, FILE_NAME));
        boost::filesystem::rename(files->getFullPath(internalStorage, TEMPORARY_FILE_NAME), file);
        // The rename itself reaches the disk only with its folder.
        platform::DiskFlush::folder(file.parent_path().string());
    } catch (const std::exception& failure) {
        QPLX_LOG_ERROR_MODULE("JS", "Failed to save local storage dictionary file: %s", failure.what());
    } catch (...) {
        QPLX_LOG_ERROR_MODULE("JS", "Failed to save local storage dictionary file.");
    }
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
