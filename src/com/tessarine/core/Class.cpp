/*
 * Keeps the registry through which classes are found by name. Constructing a class object enters
 * it in the map, and forName later looks it up for the creators in the header. The map does not
 * own its entries, so a class object has to live as long as the registry is used. The throwing
 * helpers build the errors of those creators from the function and line they pass in.
 */
#include "com/tessarine/core/Class.h"

#include "com/tessarine/core/ClassNotFoundException.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/NullDeleter.h"
#include "com/tessarine/core/NullPointerException.h"

namespace com {
namespace tessarine {
namespace core {

Class::Class(const std::string& className) {
    if (className.empty()) {
        throw std::make_shared<IllegalArgumentException>("The given class name cannot be empty.");
    }
    std::shared_ptr<ClassMap> classMap = getClassMap();
    if (classMap->count(className) != 0) {
        const std::string message =
            "Trying to create a class object of the '" + className + "' name that already exists.";
        // Thrown while the program loads, so nothing will catch it: say why before it terminates.
        QPLX_LOG_ERROR(message);
        throw std::make_shared<IllegalStateException>(message);
    }
    // Reached only after both checks, so a refused class leaves the registry unchanged. Derived
    // parts are not yet constructed here, so the stored pointer must not be used to create objects
    // until the constructors have finished.
    name = className;
    (*classMap)[name] = SPClass(this, NullDeleter());
    QPLX_LOG_DEBUG("Reflective class '" + name + "' registered.");
}

Class::~Class() = default;

std::string Class::getName() const {
    return name;
}

SPClass Class::forName(const std::string& name) {
    std::shared_ptr<ClassMap> classMap = getClassMap();
    ClassMap::const_iterator found = classMap->find(name);
    if (found == classMap->end()) {
        QPLX_THROW(ClassNotFoundException, "'" + name + "'");
    }
    return found->second;
}

std::shared_ptr<Class::ClassMap> Class::getClassMap() {
    // A static inside the function is made on first use, so the map exists for the first class
    // registered, whatever order the static objects of different source files are constructed in.
    static const std::shared_ptr<ClassMap> classMap = std::make_shared<ClassMap>();
    return classMap;
}

void Class::throwNotInstanceOf(const std::string& className, const std::string& base, const std::string& function,
                               uint32 line) {
    // className is the class that was asked for and base the type it had to be. The exception is
    // thrown by value, whereas the constructor throws shared pointers.
    throw IllegalStateException(Exception::decorate("IllegalStateException",
                                                    "The given '" + className + "' inherited class name for the '" +
                                                        base + "' base class name does not inherit from '" + base +
                                                        "' once an instance has been created.",
                                                    function, line));
}

void Class::throwEmptyPrototype(const std::string& function, uint32 line) {
    throw NullPointerException(
        Exception::decorate("NullPointerException", "The given object cannot be null", function, line));
}

void Class::throwPrototypeNotAnObject(const std::string& function, uint32 line) {
    throw IllegalStateException(Exception::decorate(
        "IllegalStateException",
        "The given value to create an instance from does not inherit from com::tessarine::core::Object", function,
        line));
}

} // namespace core
} // namespace tessarine
} // namespace com
