#ifndef COM_TESSARINE_CORE_VALUEHOLDER_H
#define COM_TESSARINE_CORE_VALUEHOLDER_H

#include <memory>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class ValueHolder
 An Object that holds one value of any copyable type, so that plain values
 (a Dimension2D, say) can travel where an SPObject is expected. The value is
 a copy: later changes to the original do not reach it. It has no class
 object of its own; getClass answers Object's.
*/
template <typename T> class ValueHolder : public Object {
public:
    explicit ValueHolder(const T& value) : value(value) {}

    /*! The value held. */
    const T& getValue() const { return value; }

private:
    T value;
};

/*! A shared pointer to a ValueHolder of T. */
template <typename T> using SPValueHolder = std::shared_ptr<ValueHolder<T>>;

} // namespace core
} // namespace tessarine
} // namespace com

#endif
