#include "com/tessarine/service/js/core/JSExternalArray.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::graphics::SPImageData;

namespace {

struct ExternalArrayRecord {
    uint8* data;
    int32 length;
    SPImageData owner;
};

// The names looked at are short: a longer one is cut to its first bytes, as an index never needs more.
const std::size_t NAME_BYTES = 14;

// The index a property name stands for; false for a name that is no index.
bool indexOf(JSStringRef name, int32& index) {
    char buffer[NAME_BYTES + 1];
    const std::size_t written = JSStringGetUTF8CString(name, buffer, sizeof buffer);
    if (written == 0) {
        return false;
    }
    index = std::atoi(buffer);
    return index != 0 || std::strcmp(buffer, "0") == 0;
}

bool isLength(JSStringRef name) {
    return JSStringIsEqualToUTF8CString(name, "length");
}

JSValueRef getProperty(JSContextRef ctx, JSObjectRef object, JSStringRef name, JSValueRef*) {
    const ExternalArrayRecord* record = static_cast<ExternalArrayRecord*>(JSObjectGetPrivate(object));
    if (record == nullptr) {
        return nullptr;
    }
    if (isLength(name)) {
        return JSValueMakeNumber(ctx, record->length);
    }
    int32 index = 0;
    if (indexOf(name, index) && index >= 0 && index < record->length) {
        return JSValueMakeNumber(ctx, record->data[index]);
    }
    return nullptr;
}

// A number as a 32-bit integer, saturating at both ends; NaN gives 0.
int32 toSaturatedInt32(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return 2147483647;
    }
    if (value <= -2147483648.0) {
        return -2147483647 - 1;
    }
    return static_cast<int32>(value);
}

bool setProperty(JSContextRef ctx, JSObjectRef object, JSStringRef name, JSValueRef value, JSValueRef* exception) {
    const ExternalArrayRecord* record = static_cast<ExternalArrayRecord*>(JSObjectGetPrivate(object));
    int32 index = 0;
    if (record == nullptr || !indexOf(name, index) || index < 0 || index >= record->length) {
        return false;
    }
    const double number = JSValueToNumber(ctx, value, exception);
    record->data[index] = static_cast<uint8>(toSaturatedInt32(number) & 0xff);
    return true;
}

void finalize(JSObjectRef object) {
    delete static_cast<ExternalArrayRecord*>(JSObjectGetPrivate(object));
}

} // namespace

void JSExternalArray::init() {
    JSClassDefinition definition = kJSClassDefinitionEmpty;
    definition.className = "PevrixJSExternalArray";
    definition.getProperty = getProperty;
    definition.setProperty = setProperty;
    definition.finalize = finalize;
    classRef = createClass(definition);
}

JSObjectRef JSExternalArray::makeObject(JSContextRef ctx, uint8* data, int32 length, const SPImageData& owner) {
    return makeObjectWithPrivate(ctx, new ExternalArrayRecord{data, length, owner});
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
