#ifndef PLATFORM_OWNENVIRONMENT_H
#define PLATFORM_OWNENVIRONMENT_H

#include <string>
#include <vector>

namespace platform {

/*!
 @class OwnEnvironment
 Settings the program puts in its own environment for the libraries it runs
 (the sound library reads its own there, and nowhere else; WebKit how it
 draws pages), which the programs it starts must not inherit: the desktop's
 opener, and the browser that one starts, would run with them. A value the
 user gave is the user's: it is neither changed nor withheld.

 setUnlessGiven changes the process's environment: call it before any other
 thread starts, as the environment is not safe to change beside readers.
 forChildren may be called from any thread afterwards.
*/
class OwnEnvironment {
public:
    /*!
     Sets name to value unless the environment holds name already, which is
     then the user's; only a value set here is withheld from children.
    */
    static void setUnlessGiven(const char* name, const char* value);

    /*! The environment a child starts with ("NAME=value" entries): the process's, less what setUnlessGiven set. */
    static std::vector<std::string> forChildren();
};

} // namespace platform

#endif
