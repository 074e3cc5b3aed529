#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSAUDIO_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSAUDIO_H

#include <string>

#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSAudio
 The binding class "Audio" of "audio" elements, a Node class whose objects
 hold a JSAudioData. One constructor, published as "Audio" and
 "HTMLAudioElement": new Audio() and new Audio(src) (the src taken whole).

 Values: volume, playbackRate and currentTime (numbers, read without
 conversion: anything but a number counts as 0; kept as 32-bit floats),
 loop, src (a query part is cut off), duration, preload, ended and paused
 (the last three written in vain), and the handlers oncanplay, onended,
 onloadedmetadata, oncanplaythrough and onerror. Functions: play(),
 load(), pause(), dispose() and canPlayType(type) ("probably" for a type
 the audio system plays, else ""; "" without an argument).

 Main thread only.
*/
class JSAudio : public JSBindingClass<JSAudio> {
public:
    /*! Takes one name of the "forceMusic" list; it keeps nothing and changes nothing. */
    static void addForceMusic(const std::string& name);

    /*! Makes the class, with the Node class as its parent. */
    void init() override;

    /*! A wrapper of a new JSAudioData. */
    JSObjectRef makeObject(JSContextRef ctx) override;

    /*! "audio". */
    std::string getTagName() override;

    /*! Sets the globals "Audio" and "HTMLAudioElement" (writable) to one constructor of the class. */
    void exportConstructor(JSContextRef ctx) override;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
