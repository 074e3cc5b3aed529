#ifndef COM_TESSARINE_CORE_NUMBER_H
#define COM_TESSARINE_CORE_NUMBER_H

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {

class Number;
class UInt32;
class UInt64;
class Int32;
class Int64;
class Float32;
class Float64;
class Boolean;

typedef std::shared_ptr<Number> SPNumber;
typedef std::shared_ptr<UInt32> SPUInt32;
typedef std::shared_ptr<UInt64> SPUInt64;
typedef std::shared_ptr<Int32> SPInt32;
typedef std::shared_ptr<Int64> SPInt64;
typedef std::shared_ptr<Float32> SPFloat32;
typedef std::shared_ptr<Float64> SPFloat64;
typedef std::shared_ptr<Boolean> SPBoolean;

/*!
 @class Number
 A boxed number of any kind. Every number converts to every other kind; a
 number equals only a number of the same stored type. Boxes never change.
*/
class Number : public Object {
    QPLX_CLASS_OBJECT
public:
    virtual int8 int8Value() const = 0;
    virtual int16 int16Value() const = 0;
    virtual int32 int32Value() const = 0;
    virtual int64 int64Value() const = 0;
    virtual uint8 uint8Value() const = 0;
    virtual uint16 uint16Value() const = 0;
    virtual uint32 uint32Value() const = 0;
    virtual uint64 uint64Value() const = 0;
    virtual float32 float32Value() const = 0;
    virtual float64 float64Value() const = 0;
    virtual bool boolValue() const = 0;

    /*! A new box of the kind that matches the argument's type. */
    static SPUInt32 New(uint32 value);
    static SPUInt64 New(uint64 value);
    static SPInt32 New(int32 value);
    static SPInt64 New(int64 value);
    static SPFloat32 New(float32 value);
    static SPFloat64 New(float64 value);
    static SPBoolean New(bool value);
};

} // namespace core
} // namespace tessarine
} // namespace com

#endif
