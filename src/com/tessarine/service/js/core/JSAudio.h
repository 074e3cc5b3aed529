#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSAUDIO_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSAUDIO_H

#include <string>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSAudio
 The script class of the audio element. For now only the forced-music list
 of the script service's configuration. Main thread only.
*/
class JSAudio {
public:
    /*! Names a sound to be played as music; this build keeps nothing. */
    static void addForceMusic(const std::string& name);
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
