/*
 * Keeps the settings in an in-memory dictionary and mirrors it to one enciphered property-list
 * file. init loads, deciphers and parses that file; save goes the opposite way with the same
 * password and writes the whole dictionary. The typed setters wrap their value in an object and
 * pass it to setObject, which checks it, puts it and saves, while the getters read only the
 * dictionary. The initialized flag gates saving, so init has to come before the first set.
 */
#include "com/tessarine/core/util/PreferencesToCipheredFile.h"

#include <exception>

#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Float32.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/UInt32.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/PListUtils.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/core/io/HostFiles.h"
#include "com/tessarine/core/util/Cipher.h"
#include "com/tessarine/core/util/Passwords.h"

QPLX_REGISTER_CLASS(com::tessarine::core::util::PreferencesToCipheredFile)

namespace com {
namespace tessarine {
namespace core {
namespace util {

namespace {

// Looked up anew for each load and save, so the preferences hold no file system between calls. A
// missing application and an application without a file system end in the same exception.
std::shared_ptr<io::FileSystem> fileSystem() {
    const framework::SPApplication application = framework::Application::getInstance();
    const std::shared_ptr<io::FileSystem> fileSystem =
        application ? application->getFileSystem() : std::shared_ptr<io::FileSystem>();
    if (!fileSystem) {
        QPLX_THROW(IllegalStateException, "There is no application file system to keep the preferences in.");
    }
    return fileSystem;
}

} // namespace

const char* const PreferencesToCipheredFile::FILE_NAME = io::HostFiles::PREFERENCES;

// The empty dictionary lets the getters run before init and answer their defaults.
PreferencesToCipheredFile::PreferencesToCipheredFile() : settings(Dictionary::New()), initialized(false) {
}

PreferencesToCipheredFile::~PreferencesToCipheredFile() = default;

std::string PreferencesToCipheredFile::toString() const {
    return settings->toString();
}

void PreferencesToCipheredFile::init() {
    if (initialized) {
        QPLX_THROW(IllegalStateException, "Trying to initialize already initialized preferences.");
    }
    try {
        const SPData ciphered = fileSystem()->loadFile(io::FileSystem::INTERNAL_STORAGE, FILE_NAME);
        const SPData plain = Cipher::decipher(ciphered, PREFERENCES_PASSWORD);
        // The assignment is the last step, so a failure in loading, deciphering or parsing leaves
        // settings as it was, and the exception is only logged.
        settings = framework::PListUtils::parsePList(plain->toString());
    } catch (const std::exception& e) {
        QPLX_LOG_INFO(std::string("Could not load the preferences file. ") + e.what());
    }
    // Set after a failed load too; otherwise a first run, with no file yet, could never save one.
    initialized = true;
}

void PreferencesToCipheredFile::end() {
    if (!initialized) {
        QPLX_THROW(IllegalStateException, "Trying to initialize non initialized preferences.");
    }
    // Saving comes first because save refuses once the flag is down. If it throws, the flag stays
    // up and end can be called again.
    save();
    initialized = false;
}

void PreferencesToCipheredFile::setObject(const std::string& key, const SPObject& value) {
    // A value the file cannot hold would make every later save fail, before init as after it: it is refused with
    // the writer's error before anything is put.
    const SPDictionary entry = Dictionary::New();
    entry->put(key, value);
    // The text is dropped, as only whether the writer throws matters here. The one-entry
    // dictionary tests this value without writing out all the other settings.
    framework::PListUtils::fromDictionaryToPList(entry);

    settings->put(key, value);
    save(); // before init this refuses, and the value stays in memory for init to keep
}

SPObject PreferencesToCipheredFile::getObject(const std::string& key, const SPObject& defaultValue) const {
    const SPObject value = settings->get(key);
    return value ? value : defaultValue;
}

// The cast gives null both for an empty pointer and for an object that is not a Number, so callers
// need a single test to choose the default. The stored kind need not match the getter: a number
// put with setNumber is converted by whichever getter asks for it.
SPNumber PreferencesToCipheredFile::storedNumber(const std::string& key) const {
    return std::dynamic_pointer_cast<Number>(settings->get(key));
}

bool PreferencesToCipheredFile::getBool(const std::string& key, bool defaultValue) const {
    const SPNumber number = storedNumber(key);
    return number ? number->boolValue() : defaultValue;
}

int32 PreferencesToCipheredFile::getInt32(const std::string& key, int32 defaultValue) const {
    const SPNumber number = storedNumber(key);
    return number ? number->int32Value() : defaultValue;
}

uint32 PreferencesToCipheredFile::getUInt32(const std::string& key, uint32 defaultValue) const {
    const SPNumber number = storedNumber(key);
    return number ? number->uint32Value() : defaultValue;
}

float32 PreferencesToCipheredFile::getFloat32(const std::string& key, float32 defaultValue) const {
    const SPNumber number = storedNumber(key);
    return number ? number->float32Value() : defaultValue;
}

std::string PreferencesToCipheredFile::getString(const std::string& key, const std::string& defaultValue) const {
    // A stored number is not turned into text: the default is answered instead. A stored empty
    // string counts as a value and is answered as it is.
    const SPString text = std::dynamic_pointer_cast<String>(settings->get(key));
    return text ? text->getText() : defaultValue;
}

SPNumber PreferencesToCipheredFile::getNumber(const std::string& key, const SPNumber& defaultValue) const {
    const SPNumber number = storedNumber(key);
    return number ? number : defaultValue;
}

void PreferencesToCipheredFile::setBool(const std::string& key, bool value) {
    setObject(key, Boolean::New(value));
}

void PreferencesToCipheredFile::setString(const std::string& key, const std::string& value) {
    setObject(key, String::New(value));
}

void PreferencesToCipheredFile::setInt32(const std::string& key, int32 value) {
    setObject(key, Int32::New(value));
}

void PreferencesToCipheredFile::setUInt32(const std::string& key, uint32 value) {
    setObject(key, UInt32::New(value));
}

void PreferencesToCipheredFile::setNumber(const std::string& key, const SPNumber& value) {
    setObject(key, value);
}

void PreferencesToCipheredFile::setFloat32(const std::string& key, float32 value) {
    setObject(key, Float32::New(value));
}

void PreferencesToCipheredFile::save() {
    // Without this check, a set before init would replace the stored file with settings that were
    // never read from it.
    if (!initialized) {
        QPLX_THROW(IllegalStateException, "Preferences are not initialized.");
    }
    const std::string text = framework::PListUtils::fromDictionaryToPList(settings);
    const SPData ciphered = Cipher::cipher(Data::New(text), PREFERENCES_PASSWORD);
    // Writing comes last, so an error from the property-list writer or the cipher leaves the
    // stored file untouched.
    fileSystem()->saveFile(io::FileSystem::INTERNAL_STORAGE, FILE_NAME, ciphered);
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
