#ifndef COM_TESSARINE_CORE_INSTANTIABLECLASST_H
#define COM_TESSARINE_CORE_INSTANTIABLECLASST_H

#include <memory>
#include <string>

#include "com/tessarine/core/Class.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class InstantiableClassT
 The class object of a concrete class T with an accessible default constructor.
 There is one per T, made and registered by the first getInstance call.
*/
template <typename T> class InstantiableClassT : public Class {
public:
    /*! Creates and registers the class object on the first call; later calls ignore name. */
    static SPClass getInstance(const std::string& name) {
        if (!instance) {
            instance = SPClass(new InstantiableClassT<T>(name));
        }
        return instance;
    }

    SPObject newInstance() const override { return std::make_shared<T>(); }

    bool instanceof (const std::shared_ptr<const Object>& object) const override {
        return dynamic_cast<const T*>(object.get()) != nullptr;
    }

private:
    explicit InstantiableClassT(const std::string& name) : Class(name) {}

    static SPClass instance;
};

template <typename T> SPClass InstantiableClassT<T>::instance;

} // namespace core
} // namespace tessarine
} // namespace com

#endif
