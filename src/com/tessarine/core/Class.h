#ifndef COM_TESSARINE_CORE_CLASS_H
#define COM_TESSARINE_CORE_CLASS_H

#include <map>
#include <memory>
#include <string>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class Class
 The run-time description of a registered class, named by its fully qualified
 name ("com::tessarine::core::Dictionary"). Class objects are made once, while
 the program loads, by InstantiableClassT and NonInstantiableClassT; the
 registry maps every name to its class object so that configuration can create
 objects by name.

 The registry has no lock: it is filled during static initialisation, before
 any thread starts, and only read afterwards.
*/
class Class : public Object {
public:
    typedef std::map<std::string, SPClass> ClassMap;

    ~Class() override;

    /*! A new object of the described class. */
    virtual SPObject newInstance() const = 0;

    /*! True when object is not empty and is of the described class. */
    virtual bool instanceof (const std::shared_ptr<const Object>& object) const = 0;

    std::string getName() const;

    /*! The class object registered under name; throws ClassNotFoundException when there is none. */
    static SPClass forName(const std::string& name);

    /*! The registry: every registered name to its (non-owning) class object. */
    static std::shared_ptr<ClassMap> getClassMap();

    /*! A new object of the described class as a T; empty when it is not a T. */
    template <typename T> std::shared_ptr<T> newTypedInstance() const {
        return std::dynamic_pointer_cast<T>(newInstance());
    }

    /*!
     A new object of the class registered under className, as a T.
     Throws ClassNotFoundException for an unknown name and IllegalStateException
     when the new object is not a T.
    */
    template <typename T> static std::shared_ptr<T> newTypedInstance(const std::string& className) {
        std::shared_ptr<T> object = forName(className)->newTypedInstance<T>();
        if (!object) {
            throwNotInstanceOf(className, T::classObject->getName(), __PRETTY_FUNCTION__, __LINE__);
        }
        return object;
    }

    /*!
     A new object of the same registered class as prototype, as a ToType.
     Throws NullPointerException for an empty prototype.
    */
    template <typename ToType, typename FromType>
    static std::shared_ptr<ToType> newTypedInstance(std::shared_ptr<FromType> prototype) {
        if (!prototype) {
            throwEmptyPrototype(__PRETTY_FUNCTION__, __LINE__);
        }
        std::shared_ptr<Object> object = std::dynamic_pointer_cast<Object>(prototype);
        if (!object) {
            throwPrototypeNotAnObject(__PRETTY_FUNCTION__, __LINE__);
        }
        return newTypedInstance<ToType>(object->getClass()->getName());
    }

protected:
    /*!
     Registers this class object under name. Throws (as shared pointers, since
     this runs while the program loads) IllegalArgumentException for an empty
     name and IllegalStateException for a name that is already registered.
    */
    explicit Class(const std::string& name);

private:
    // The failures of the typed creators, thrown here so that this header needs
    // no exception class; they name the creator's function and line.
    [[noreturn]] static void throwNotInstanceOf(const std::string& className, const std::string& base,
                                                const std::string& function, uint32 line);
    [[noreturn]] static void throwEmptyPrototype(const std::string& function, uint32 line);
    [[noreturn]] static void throwPrototypeNotAnObject(const std::string& function, uint32 line);

    std::string name;
};

} // namespace core
} // namespace tessarine
} // namespace com

#endif
