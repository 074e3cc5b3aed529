#ifndef COM_TESSARINE_CORE_ARRAY_H
#define COM_TESSARINE_CORE_ARRAY_H

#include <string>
#include <vector>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {

class Array;
typedef std::shared_ptr<Array> SPArray;

/*!
 @class Array
 An ordered list of objects; an element may be empty. Not safe for concurrent
 modification.
*/
class Array : public Object {
    QPLX_CLASS_OBJECT
public:
    typedef std::vector<SPObject> Elements;
    typedef Elements::iterator iterator;
    typedef Elements::const_iterator const_iterator;

    Array();
    /*! The given objects, shared rather than copied. */
    explicit Array(const Elements& elements);
    /*! count empty elements. */
    explicit Array(uint32 count);
    ~Array() override;

    static SPArray New();
    static SPArray New(uint32 count);

    using Object::equals;
    using Object::get;

    /*! True for an Array of the same length whose elements are equal, index by index. */
    bool equals(const Object& other) const override;

    /*! "Array = [1, 2, 3]"; an empty element prints as "null". */
    std::string toString() const override;

    void add(const SPObject& value);

    /*! The element at index; throws IllegalArgumentException when index is not below size. */
    SPObject get(uint32 index) const;

    uint32 size() const;

    iterator begin();
    iterator end();
    const_iterator begin() const;
    const_iterator end() const;

private:
    Elements elements;
};

} // namespace core
} // namespace tessarine
} // namespace com

#endif
