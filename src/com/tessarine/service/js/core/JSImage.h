#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSIMAGE_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSIMAGE_H

#include <string>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/TextureFrame.h"
#include "com/tessarine/service/js/WebKitTexture.h"
#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSImage
 The binding class "Image" of "img" elements, published as "Image" and
 "HTMLImageElement". Each object holds a texture node (WebKitTexture).

 Assigning src queues one load on the virtual timeline (one load starts
 per frame tick): a data URI is decoded in place, a source that a live
 image already loaded shares that image's frame (ImageCache), anything
 else is fetched through the script host and decoded. The element then
 fires "load" (and "complete" becomes true) or "error"; the object is kept
 from collection from the assignment until then.

 A load that decodes builds into a frame of the node's own: a frame that
 other images share (a cache hit) is replaced first, so their pictures and
 the cache stay as they were.

 Main thread only.
*/
class JSImage : public JSBindingClass<JSImage> {
public:
    /*! Makes the class, with the Node class as its parent. */
    void init() override;

    /*! A new image: a texture node on an empty frame, layout mode 3. */
    JSObjectRef makeObject(JSContextRef ctx) override;

    /*! "img". */
    std::string getTagName() override;

    /*! Sets "Image" and "HTMLImageElement" to one constructor making new images. */
    void exportConstructor(JSContextRef ctx) override;

    /*! Drops the texture reducer rules, then releases the class. */
    void releaseClass() override;

    /*! The texture node of an image object; empty for anything else. */
    static SPWebKitTexture getTextureNode(JSContextRef ctx, JSValueRef value);

    /*!
     The texture node of an Image or canvas element object, with canvas set
     when it is a canvas element; empty (canvas false) for anything else.
     The object last asked about is remembered until it is finalized, so
     drawing one image over and over reaches its node without the engine's
     class tests.
    */
    static SPWebKitTexture getElementNode(JSContextRef ctx, JSValueRef value, bool& canvas);

    /*!
     The load step that runs as a timeline task: reads node's src when it
     runs. Nothing when node ended, or was given a src again (the same one
     too) after the one whose load is numbered load (getLoadNumber): only the
     last src given answers, with one event.
    */
    static void ImageSrcCallback(const SPWebKitTexture& node, uint64 load);

    /*!
     Decodes data as the format of fileType and finishes node's load. A
     picture the game's memory budget has no room for while no collection is
     allowed waits in the waiting room (WebKitContext::takeMemoryOrWait): it
     is tried again at the start of each frame until it loads or fails, and
     dropped unanswered once node ends or is given another src. Meanwhile it
     holds its bytes only when they cannot be read again (a data URI, a
     network body): a file of the game's storage is read again once granted.
    */
    static void loadImageFromSPData(com::tessarine::core::SPData data, const SPWebKitTexture& node, int32 fileType);

    /*! Finishes node's load with a frame another image of its source holds. */
    static void loadImageFromCachedTextureFrame(const SPWebKitTexture& node,
                                                const com::tessarine::core::SPTextureFrame& frame);

    /*!
     The completion of node's fetch of src for its load numbered load:
     nothing when the node ended. When node was given a src since, no event
     fires, but a picture read is held by node
     (WebKitTexture::keepPictureReadEarlier), in the image cache or, on a
     page with WebGL, as its pixels, where a later load of src finds it: an
     image given a src every frame, whose reads complete after the next src,
     still loads.
    */
    static void imageWebCallback(const SPWebKitTexture& node, uint64 load, const std::string& src,
                                 const com::tessarine::core::SPData& data, const com::tessarine::core::SPError& error);

protected:
    JSImage();
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
