#ifndef COM_TESSARINE_SERVICE_JS_BINDINGCLASSTABLE_H
#define COM_TESSARINE_SERVICE_JS_BINDINGCLASSTABLE_H

#include <cstddef>
#include <vector>

namespace com {
namespace tessarine {
namespace service {
namespace js {

namespace core {
class JSAbstractObject;
}

/*!
 @class BindingClassTable
 The binding classes that the global script context registers, in their
 fixed registration order. A row names one class; a class that this build
 does not have yet is an absent row, so that adding it never moves the
 others.

 Main thread only: asking for the classes makes their singletons.
*/
class BindingClassTable {
public:
    /*! How many rows the table has, present or absent. */
    static std::size_t getRowCount();

    /*! The name of the class of row (as its C++ class is named). */
    static const char* getRowName(std::size_t row);

    /*! True when this build has the class of row. */
    static bool isPresent(std::size_t row);

    /*! The singletons of the present classes, in registration order (each made on first use). */
    static std::vector<core::JSAbstractObject*> makeClasses();
};

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
