#ifndef COM_TESSARINE_SERVICE_JS_CORE_CANVASDRAWINGFUNCTIONS_H
#define COM_TESSARINE_SERVICE_JS_CORE_CANVASDRAWINGFUNCTIONS_H

#include <JavaScriptCore/JavaScript.h>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class CanvasDrawingFunctions
 The 41 methods of "CanvasRenderingContext2D". Each acts only with the
 argument count it takes (otherwise it does nothing and answers undefined,
 or null for the factories); numbers that are not numbers read as the
 method's default. Only createImageData ("Not enought parameters",
 "IndexSizeError"), getImageData ("IndexSizeError") and addLines or
 addLineStrip (an argument that is no object) throw.

 The pixel methods follow the web's rules where a script's numbers could
 otherwise make them misbehave: getImageData refuses a zero size, takes a
 negative one as reaching left or up, reads only what lies inside the
 target (the rest is zero), and refuses more bytes than a typed array may
 hold; image and image-data arguments of another class are ignored.

 Without a graphics context (a canvas of no pixels, a disposed context)
 the methods that draw do nothing, and those that answer an object of
 their own still answer it: getImageData transparent black pixels of the
 size asked, createImageData, both gradients and createPattern their
 objects, measureText the size in a new context's font.
 Main thread only.
*/
class CanvasDrawingFunctions {
public:
    /*! The class's function list, null-terminated, each function read-only. */
    static const JSStaticFunction* getFunctions();
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
