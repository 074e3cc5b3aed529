#ifndef COM_TESSARINE_CORE_NONINSTANTIABLECLASST_H
#define COM_TESSARINE_CORE_NONINSTANTIABLECLASST_H

#include <memory>
#include <string>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/IllegalStateException.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class NonInstantiableClassT
 The class object of an interface, an abstract class or a class without an
 accessible default constructor: it answers instanceof but refuses newInstance.
*/
template <typename T> class NonInstantiableClassT : public Class {
public:
    /*! Creates and registers the class object on the first call; later calls ignore name. */
    static SPClass getInstance(const std::string& name) {
        if (!instance) {
            instance = SPClass(new NonInstantiableClassT<T>(name));
        }
        return instance;
    }

    SPObject newInstance() const override {
        QPLX_THROW(IllegalStateException,
                   "Cannot instantiate '" + getName() +
                       "' class because it's either an interface (pure virtual) data type or a class that has no "
                       "default constructor or the default constructor is not accessible.");
    }

    bool instanceof (const std::shared_ptr<const Object>& object) const override {
        return dynamic_cast<const T*>(object.get()) != nullptr;
    }

private:
    explicit NonInstantiableClassT(const std::string& name) : Class(name) {}

    static SPClass instance;
};

template <typename T> SPClass NonInstantiableClassT<T>::instance;

} // namespace core
} // namespace tessarine
} // namespace com

#endif
