#ifndef COM_TESSARINE_CORE_UTIL_PREFERENCESTOCIPHEREDFILE_H
#define COM_TESSARINE_CORE_UTIL_PREFERENCESTOCIPHEREDFILE_H

#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/util/Preferences.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class PreferencesToCipheredFile
 The preferences as an enciphered property list, "QPLXPreferences.cf" in
 internal storage, read by init and rewritten whole by every set. A missing
 or unreadable file is no error: the settings then start empty. A value that
 has no property-list form is refused by its setter and leaves the settings
 as they were. Not safe for concurrent use; the application uses it on the
 main thread.
*/
class PreferencesToCipheredFile : public Object, public Preferences {
    QPLX_CLASS_OBJECT
public:
    static const char* const FILE_NAME;

    PreferencesToCipheredFile();
    ~PreferencesToCipheredFile() override;

    /*! The settings' text. */
    std::string toString() const override;

    /*! Throws IllegalStateException when already initialised. */
    void init() override;
    /*! Throws IllegalStateException when not initialised. */
    void end() override;

    /*!
     Puts value under key and saves through save, so that a subclass's save
     is the one used. Throws the property-list writer's exception for a value
     it refuses, with nothing put (initialised or not); otherwise
     IllegalStateException when not initialised (the value stays in memory),
     and save's errors.
    */
    void setObject(const std::string& key, const SPObject& value) override;
    SPObject getObject(const std::string& key, const SPObject& defaultValue) const override;
    bool getBool(const std::string& key, bool defaultValue) const override;
    int32 getInt32(const std::string& key, int32 defaultValue) const override;
    uint32 getUInt32(const std::string& key, uint32 defaultValue) const override;
    float32 getFloat32(const std::string& key, float32 defaultValue) const override;
    std::string getString(const std::string& key, const std::string& defaultValue) const override;
    SPNumber getNumber(const std::string& key, const SPNumber& defaultValue) const override;
    void setBool(const std::string& key, bool value) override;
    void setString(const std::string& key, const std::string& value) override;
    void setInt32(const std::string& key, int32 value) override;
    void setUInt32(const std::string& key, uint32 value) override;
    void setNumber(const std::string& key, const SPNumber& value) override;
    void setFloat32(const std::string& key, float32 value) override;
    /*! Throws IllegalStateException when not initialised; file-system and cipher errors pass through. */
    void save() override;

private:
    SPNumber storedNumber(const std::string& key) const;

    SPDictionary settings;
    bool initialized;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
