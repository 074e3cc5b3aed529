#ifndef COM_TESSARINE_CORE_FRAMEWORK_SERVICECONTEXT_H
#define COM_TESSARINE_CORE_FRAMEWORK_SERVICECONTEXT_H

#include <memory>
#include <string>

#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/framework/ModuleContext.h"

namespace com {
namespace tessarine {
namespace core {
namespace framework {

/*!
 @class ServiceContext
 What a service is initialised with: its own "data" settings from the
 configuration and the context of its module. The typed reads test each
 value's class exactly and never convert: an integer read from a property
 list is an Int64, so reading it as an Int32 fails, while reading it as a
 Number succeeds.

 Values handed out are the configuration's own objects, shared, never copied.
*/
class ServiceContext : public Object {
    QPLX_CLASS_OBJECT
public:
    ServiceContext();
    ~ServiceContext() override;

    /*!
     Keeps the module context and the service's data (which may be null).
     Throws IllegalStateException when already initialised and
     NullPointerException for a null module context; a refused call changes
     nothing.
    */
    virtual void init(const SPModuleContext& moduleContext, const SPDictionary& data);

    /*! Leaves the initialised state; throws IllegalStateException when not initialised. */
    virtual void end();

    /*! Throws IllegalStateException unless the context is initialised. */
    void checkInitialized() const;

    /*!
     The value stored under key, or null when there is none (a key stored
     with a null value counts as absent). A mandatory key without a value
     throws IllegalArgumentException; a context that is not initialised
     throws IllegalStateException.
    */
    SPObject getValue(const std::string& key, bool mandatory) const;

    /*!
     getValue as a T. Null only for an absent key that is not mandatory; a
     value of any other class than T (or a class derived from it) throws
     IllegalArgumentException, whatever mandatory says.
    */
    template <typename T> std::shared_ptr<T> getCheckedValue(const std::string& key, bool mandatory) const {
        const SPObject value = getValue(key, mandatory);
        if (!value) {
            return std::shared_ptr<T>();
        }
        std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(value);
        if (!typed) {
            throwWrongType(key, T::classObject->getName(), __PRETTY_FUNCTION__, __LINE__);
        }
        return typed;
    }

    /*!
     The value under key as a T, or, when the key is absent, a new T copied
     from defaultValue (a fresh object on every call). A value of the wrong
     class throws as getCheckedValue does: the default never replaces it.
    */
    template <typename T>
    std::shared_ptr<T> getCheckedDefaultValue(const std::string& key, const T& defaultValue) const {
        std::shared_ptr<T> value = getCheckedValue<T>(key, false);
        return value ? value : std::make_shared<T>(defaultValue);
    }

    /*!
     Throws InvalidDictionaryKeyException, naming the dictionary "data", for
     the first key of data that is not among the count keys at validKeys.
     Without data there is no key to refuse. Works in either state.
    */
    void checkValidKeys(const std::string* validKeys, uint32 count) const;

private:
    // Thrown here so that the header needs no exception class; it names the caller's function and line.
    [[noreturn]] static void throwWrongType(const std::string& key, const std::string& type,
                                            const std::string& function, uint32 line);

    bool initialized;
    SPDictionary data;
    SPModuleContext moduleContext;
};

typedef std::shared_ptr<ServiceContext> SPServiceContext;

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com

#endif
