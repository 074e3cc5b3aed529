#ifndef COM_TESSARINE_CORE_OBJECT_H
#define COM_TESSARINE_CORE_OBJECT_H

#include <memory>
#include <string>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {

class Object;
class Class;

typedef std::shared_ptr<Object> SPObject;
typedef std::shared_ptr<Class> SPClass;

/*!
 @define QPLX_CLASS_OBJECT
 Declares, inside the body of a registered class, its static class object and
 the getClass override that answers it. The matching definition is made in the
 class's source file with one of the QPLX_REGISTER_ macros of ClassRegistration.h.
 Leaves the class body in public access.
*/
#define QPLX_CLASS_OBJECT                                                                                              \
public:                                                                                                                \
    static ::com::tessarine::core::SPClass classObject;                                                                \
    ::com::tessarine::core::SPClass getClass() const override;

/*!
 @class Object
 The root of every framework class. Objects are held by std::shared_ptr; once a
 shared pointer owns an object, getSPThis hands out further shared pointers to it.
 Copying an object never copies that ownership: the copy starts unowned.
*/
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    virtual ~Object();

    /*! Identity: true only when other is this very object. */
    virtual bool equals(const Object& other) const;

    /*! The class object's name, "@", and this object's address in decimal. */
    virtual std::string toString() const;

    /*! Takes a named value or an injected dependency; does nothing here. */
    virtual void set(const std::string& key, const SPObject& value);

    /*! Answers a named value; always empty here. */
    virtual SPObject get(const std::string& key) const;

    /*! The class object registered for the object's class, or for its nearest registered base. */
    virtual SPClass getClass() const;

    /*! Calls the virtual equals with the object that other points to; an empty pointer equals nothing. */
    bool equals(const SPObject& other) const;

    /*!
     A shared pointer to this object as a T: empty when the object is not a T.
     Throws std::bad_weak_ptr while no shared pointer owns the object.
    */
    template <typename T> std::shared_ptr<T> getSPThis() { return std::dynamic_pointer_cast<T>(shared_from_this()); }

    template <typename T> std::shared_ptr<const T> getSPThis() const {
        return std::dynamic_pointer_cast<const T>(shared_from_this());
    }

    static SPClass classObject;
};

} // namespace core
} // namespace tessarine
} // namespace com

// Every user of an object may ask its class object for its name.
#include "com/tessarine/core/Class.h"

#endif
