#ifndef COM_TESSARINE_CORE_VOIDPOINTER_H
#define COM_TESSARINE_CORE_VOIDPOINTER_H

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class VoidPointer
 A raw pointer carried as an Object (a platform object passed through a
 dictionary). It is never owned, freed or dereferenced.
*/
class VoidPointer : public Object {
    QPLX_CLASS_OBJECT
public:
    explicit VoidPointer(void* pointer);

    void* getPointer() const;

private:
    void* pointer;
};

typedef std::shared_ptr<VoidPointer> SPVoidPointer;

} // namespace core
} // namespace tessarine
} // namespace com

#endif
