/*
 * Shows a block of pixels to script as an object with fixed properties. makeObject stores the
 * block's shared pointer and the optional typed array in a heap record, which becomes the object's
 * private data. initialize reads that record to set the sizes and "data", and finalize deletes it.
 * getNativeImageData goes the other way, from a script value back to the block.
 */
#include "com/tessarine/service/js/core/JSImageData.h"

#include "com/tessarine/service/js/NativeAllocationBudget.h"
#include "com/tessarine/service/js/core/JSExternalArray.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::graphics::SPImageData;
using com::tessarine::service::js::utils::JSUtilities;

namespace {

const JSPropertyAttributes fixed = kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontDelete;

// The private data of an ImageData object.
struct ImageDataRecord {
    SPImageData imageData;
    // The typed array owning the pixels, or null; reachable through "data", which cannot be deleted.
    JSObjectRef dataObject;
};

ImageDataRecord* recordOf(JSContextRef ctx, JSValueRef value) {
    return static_cast<ImageDataRecord*>(JSImageData::privateOf(ctx, value));
}

void setFixed(JSContextRef ctx, JSObjectRef object, const char* name, JSValueRef value) {
    JSStringRef key = JSStringCreateWithUTF8CString(name);
    JSObjectSetProperty(ctx, object, key, value, fixed, nullptr);
    JSStringRelease(key);
}

// Without a record or a block the object is left with none of the four properties.
void initialize(JSContextRef ctx, JSObjectRef object) {
    const ImageDataRecord* record = static_cast<ImageDataRecord*>(JSObjectGetPrivate(object));
    if (record == nullptr || !record->imageData) {
        return;
    }
    const com::tessarine::core::graphics::ImageData& block = *record->imageData;
    // Four bytes a pixel: a block 2 wide and 3 high has length 24.
    const int32 length = static_cast<int32>(block.width * block.height * 4);
    setFixed(ctx, object, "length", JSValueMakeNumber(ctx, length));
    setFixed(ctx, object, "width", JSValueMakeNumber(ctx, block.width));
    setFixed(ctx, object, "height", JSValueMakeNumber(ctx, block.height));
    const JSObjectRef data = record->dataObject != nullptr
                                 ? record->dataObject
                                 : JSExternalArray::JSClass()->makeObject(ctx, block.pixels, length, record->imageData);
    // This property is what keeps a typed array reachable; the record's plain JSObjectRef does not
    // protect it from collection.
    setFixed(ctx, object, "data", data);
}

// Deleting the record gives up its share of the block, so pixels that native code still holds
// through an SPImageData stay valid.
void finalize(JSObjectRef object) {
    delete static_cast<ImageDataRecord*>(JSObjectGetPrivate(object));
}

} // namespace

void JSImageData::init() {
    defineClass("ImageData", nullptr, nullptr, initialize, finalize);
}

JSObjectRef JSImageData::makeObject(JSContextRef ctx, const SPImageData& imageData, JSObjectRef dataObject) {
    // Must come before the size is worked out, which reads the block.
    if (!imageData) {
        return nullptr;
    }
    reportNativeAllocation(static_cast<int32>(imageData->width * imageData->height * 4));
    return makeObjectWithPrivate(ctx, new ImageDataRecord{imageData, dataObject});
}

SPImageData JSImageData::getNativeImageData(JSContextRef ctx, JSValueRef value) {
    const ImageDataRecord* record = recordOf(ctx, value);
    return record != nullptr ? record->imageData : SPImageData();
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
