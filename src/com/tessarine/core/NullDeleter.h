#ifndef COM_TESSARINE_CORE_NULLDELETER_H
#define COM_TESSARINE_CORE_NULLDELETER_H

namespace com {
namespace tessarine {
namespace core {

/*!
 @class NullDeleter
 A shared-pointer deleter that deletes nothing: for shared pointers that only
 refer to an object whose lifetime is owned elsewhere.
*/
struct NullDeleter {
    template <typename T> void operator()(T*) const {}
};

} // namespace core
} // namespace tessarine
} // namespace com

#endif
