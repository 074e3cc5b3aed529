#ifndef PLATFORM_SYSTEMFACTS_H
#define PLATFORM_SYSTEMFACTS_H

#include <string>

namespace platform {

/*!
 @class SystemFacts
 What the kernel says about the machine. Any thread may ask.
*/
class SystemFacts {
public:
    /*! The hardware machine identifier (uname's machine: "x86_64", "aarch64" ...); empty if unknown. */
    static std::string getMachine();

    /*! The host name; empty if unknown. */
    static std::string getHostName();
};

} // namespace platform

#endif
