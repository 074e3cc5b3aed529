#ifndef COM_TESSARINE_CORE_UTIL_PASSWORDS_H
#define COM_TESSARINE_CORE_UTIL_PASSWORDS_H

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @header Passwords
 The secrets that key the system's own enciphered files. They live together in
 Passwords.cpp so that whoever must change them (and with them every file
 enciphered so far) changes one place. Only a build with the same values reads
 another build's files. They are constant-initialised arrays, so they are
 ready before any static initialiser of another file reads them.
*/

/*! The password that an empty password stands for: 10 characters (letters, digits and a colon). */
extern const char DEFAULT_CIPHER_PASSWORD[];

/*! The password of the preferences file: 33 characters, of which the key uses the first 16. */
extern const char PREFERENCES_PASSWORD[];

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
