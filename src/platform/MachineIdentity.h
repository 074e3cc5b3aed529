#ifndef PLATFORM_MACHINEIDENTITY_H
#define PLATFORM_MACHINEIDENTITY_H

#include <string>
#include <vector>

namespace platform {

/*!
 @class MachineIdentity
 The machine's own identifier: the 128-bit machine id that the system makes
 at installation and keeps for good, as 32 lower-case hexadecimal digits. It
 identifies the installation to anyone who reads it, so it is only ever
 handed on through a digest.
*/
class MachineIdentity {
public:
    /*! Where the id is kept, in the order they are tried: /etc/machine-id, then D-Bus's /var/lib/dbus/machine-id. */
    static std::vector<std::string> getMachineIdFiles();

    /*!
     The first valid machine id in files (by default getMachineIdFiles());
     empty when every one is missing or holds no valid id (a fresh system's
     "uninitialized" among them).
    */
    static std::string readMachineId(const std::vector<std::string>& files = getMachineIdFiles());

    /*!
     The machine id in a machine-id file's text: 32 hexadecimal digits, in
     lower case, with nothing but white space around them; otherwise empty.
    */
    static std::string parseMachineId(const std::string& text);
};

} // namespace platform

#endif
