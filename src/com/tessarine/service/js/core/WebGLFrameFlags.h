#ifndef COM_TESSARINE_SERVICE_JS_CORE_WEBGLFRAMEFLAGS_H
#define COM_TESSARINE_SERVICE_JS_CORE_WEBGLFRAMEFLAGS_H

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class WebGLFrameFlags
 What the WebGL binding and the scene renderer tell each other about the
 screen's buffers, once per frame: whether WebGL drew or cleared during the
 frame, and whether WebGL owes the screen a clear when it next takes over
 the GL state. Both start false and stay false until WebGL sets them.

 Process-wide; main thread only, like all GL work.
*/
class WebGLFrameFlags {
public:
    /*! WebGL drew or cleared during this frame. */
    static bool drewThisFrame;

    /*! WebGL is to clear its buffers when it next takes over the GL state. */
    static bool clearOwed;

private:
    WebGLFrameFlags() = delete;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
