#ifndef COM_TESSARINE_CORE_CLASSREGISTRATION_H
#define COM_TESSARINE_CORE_CLASSREGISTRATION_H

/*!
 @header ClassRegistration
 Macros that register a class while the program loads. Each is written once, at
 global scope, in the source file of the class, with the class's fully
 qualified name; that name, exactly as written, becomes the registered name:

     QPLX_REGISTER_CLASS(com::tessarine::core::String)

 The class body declares the class object with QPLX_CLASS_OBJECT (interfaces
 declare `static SPClass classObject` and a pure getClass themselves). The
 class object lives until the program exits; its owner is the template's
 static instance, while the registry and classObject only refer to it.
*/

#include "com/tessarine/core/InstantiableClassT.h"
#include "com/tessarine/core/NonInstantiableClassT.h"

/*! Defines Type::classObject as the class object made by ClassTemplate under Name. */
#define QPLX_DEFINE_CLASS_OBJECT(Type, ClassTemplate, Name)                                                            \
    ::com::tessarine::core::SPClass Type::classObject = ::com::tessarine::core::ClassTemplate<Type>::getInstance(Name)

/*! Defines the getClass override declared by QPLX_CLASS_OBJECT. */
#define QPLX_DEFINE_GET_CLASS(Type)                                                                                    \
    ::com::tessarine::core::SPClass Type::getClass() const {                                                           \
        return classObject;                                                                                            \
    }

/*! A concrete class with an accessible default constructor: creatable by name. */
#define QPLX_REGISTER_CLASS(Type)                                                                                      \
    QPLX_DEFINE_CLASS_OBJECT(Type, InstantiableClassT, #Type);                                                         \
    QPLX_DEFINE_GET_CLASS(Type)

/*! An abstract class, or one without a default constructor: known by name, never created by it. */
#define QPLX_REGISTER_ABSTRACT_CLASS(Type)                                                                             \
    QPLX_DEFINE_CLASS_OBJECT(Type, NonInstantiableClassT, #Type);                                                      \
    QPLX_DEFINE_GET_CLASS(Type)

/*! An interface: no base, no data; its implementations answer getClass. */
#define QPLX_REGISTER_INTERFACE(Type) QPLX_DEFINE_CLASS_OBJECT(Type, NonInstantiableClassT, #Type)

#endif
