#ifndef COM_TESSARINE_CORE_DICTIONARY_H
#define COM_TESSARINE_CORE_DICTIONARY_H

#include <map>
#include <string>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {

class Dictionary;
typedef std::shared_ptr<Dictionary> SPDictionary;

/*!
 @class Dictionary
 Text keys, in ascending byte order, to objects; a value may be empty. The
 configuration, JSON objects, script arguments and stored settings are all
 trees of dictionaries, arrays and boxed values. Not safe for concurrent
 modification.
*/
class Dictionary : public Object {
    QPLX_CLASS_OBJECT
public:
    typedef std::map<std::string, SPObject> Map;
    typedef Map::iterator iterator;
    typedef Map::const_iterator const_iterator;

    Dictionary();
    ~Dictionary() override;

    static SPDictionary New();

    using Object::equals;

    /*! True for a Dictionary with the same keys whose values are equal, key by key. */
    bool equals(const Object& other) const override;

    /*! "Dictionary = [ 'a' : 1, 'b' : x]"; an empty value prints as "null". */
    std::string toString() const override;

    /*! The value under key, or empty when the key is absent. */
    SPObject get(const std::string& key) const override;

    /*! Stores value under key, replacing any value there. */
    void put(const std::string& key, const SPObject& value);

    /*! True when key is present, also when its value is empty. */
    bool hasKey(const std::string& key) const;

    void remove(const std::string& key);
    void clear();
    uint32 size() const;

    iterator begin();
    iterator end();
    const_iterator begin() const;
    const_iterator end() const;

    /*!
     The value under key as a T. An absent key (or an empty value) throws
     IllegalArgumentException when mandatory and answers empty otherwise; a
     value that is not a T throws IllegalArgumentException naming T's class.
    */
    template <typename T> std::shared_ptr<T> getCheckedValue(const std::string& key, bool mandatory) const {
        const SPObject value = get(key);
        if (!value) {
            if (mandatory) {
                throwMissingKey(key, __PRETTY_FUNCTION__, __LINE__);
            }
            return std::shared_ptr<T>();
        }
        std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(value);
        if (!typed) {
            throwWrongType(key, T::classObject->getName(), __PRETTY_FUNCTION__, __LINE__);
        }
        return typed;
    }

    /*!
     The value under key as a T, or a new T copied from defaultValue when the
     key is absent. A value of another type throws as getCheckedValue does.
    */
    template <typename T>
    std::shared_ptr<T> getCheckedDefaultValue(const std::string& key, const T& defaultValue) const {
        std::shared_ptr<T> value = getCheckedValue<T>(key, false);
        return value ? value : std::make_shared<T>(defaultValue);
    }

    /*!
     Throws InvalidDictionaryKeyException for the first key, in ascending
     order, that is not among the count keys at validKeys; name names the
     dictionary in the message. Throws NullPointerException when validKeys is null.
    */
    void checkValidKeys(const std::string* validKeys, uint32 count, const std::string& name) const;

private:
    // Thrown here so that the header needs no exception class; they name the caller's function and line.
    [[noreturn]] static void throwMissingKey(const std::string& key, const std::string& function, uint32 line);
    [[noreturn]] static void throwWrongType(const std::string& key, const std::string& type,
                                            const std::string& function, uint32 line);

    Map map;
};

} // namespace core
} // namespace tessarine
} // namespace com

#endif
