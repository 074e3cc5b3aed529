#ifndef COM_TESSARINE_CORE_UTIL_PREFERENCES_H
#define COM_TESSARINE_CORE_UTIL_PREFERENCES_H

#include <string>

#include "com/tessarine/core/Number.h"
#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class Preferences
 The application's typed, persistent settings. Every set is written at once;
 the getters answer the default for a key that is absent or holds another kind.
*/
class Preferences {
public:
    /*! Loads the stored settings. */
    virtual void init() = 0;
    /*! Stores the settings one last time. */
    virtual void end() = 0;

    virtual ~Preferences();

    virtual void setObject(const std::string& key, const SPObject& value) = 0;
    virtual SPObject getObject(const std::string& key, const SPObject& defaultValue) const = 0;
    virtual bool getBool(const std::string& key, bool defaultValue) const = 0;
    virtual int32 getInt32(const std::string& key, int32 defaultValue) const = 0;
    virtual uint32 getUInt32(const std::string& key, uint32 defaultValue) const = 0;
    virtual float32 getFloat32(const std::string& key, float32 defaultValue) const = 0;
    virtual std::string getString(const std::string& key, const std::string& defaultValue) const = 0;
    virtual SPNumber getNumber(const std::string& key, const SPNumber& defaultValue) const = 0;
    virtual void setBool(const std::string& key, bool value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual void setInt32(const std::string& key, int32 value) = 0;
    virtual void setUInt32(const std::string& key, uint32 value) = 0;
    virtual void setNumber(const std::string& key, const SPNumber& value) = 0;
    virtual void setFloat32(const std::string& key, float32 value) = 0;
    /*! Writes the whole settings now. */
    virtual void save() = 0;

    virtual SPClass getClass() const = 0;

    static SPClass classObject;
};

typedef std::shared_ptr<Preferences> SPPreferences;

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
