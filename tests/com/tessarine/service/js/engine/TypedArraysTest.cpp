/*
 * Exercises the C++ helpers that make, recognise and read script arrays, typed arrays, views and
 * buffers. Objects come either from the native makers or from script text that the fixture
 * evaluates into an object reference. The readers answer true or false and hand back a length and
 * a raw pointer through out-parameters, which the tests compare with what scripts see of the same
 * storage. A reader's answer must be asserted before its pointer is used, because a refusal leaves
 * nothing to read.
 */
#include "com/tessarine/service/js/engine/TypedArrays.h"

#include <gtest/gtest.h>

#include "support/ScriptTestHost.h"

namespace engine = com::tessarine::service::js::engine;
using namespace com::tessarine::service::js::engine;

namespace {

class TypedArraysTest : public ::testing::Test {
protected:
    // Evaluates the text again on each call: an expression with "new" gives a different object
    // every time, while the name of a global variable gives the same one. A failed evaluation or a
    // primitive result becomes null.
    JSObjectRef object(const char* script) {
        const JSValueRef value = host.evaluate(script);
        return value != nullptr && JSValueIsObject(host.context(), value) ? JSValueToObject(host.context(), value, nullptr)
                                                                         : nullptr;
    }

    // Stores the array in the global "array", so that a script can describe it: an Int8Array of
    // three elements gives "Int8Array 3". The next call overwrites that global.
    std::string constructorName(JSObjectRef array) {
        JSStringRef name = JSStringCreateWithUTF8CString("array");
        JSObjectSetProperty(host.context(), host.globalObject(), name, array, 0, nullptr);
        // The created string is owned here; setting the property does not take over this
        // reference.
        JSStringRelease(name);
        return host.text(host.evaluate("array.constructor.name + ' ' + array.length"));
    }

    testsupport::ScriptTestHost host;
};

TEST_F(TypedArraysTest, MakesZeroedTypedArraysByKindCode) {
    const struct {
        // Codes 0 to 8 each select a kind. 9 and -1 lie just outside either end and must fall back
        // to Uint8Array.
        int32 kind;
        const char* made;
    } cases[] = {{0, "Int8Array 3"},    {1, "Uint8Array 3"},  {2, "Uint8ClampedArray 3"},
                 {3, "Int16Array 3"},   {4, "Uint16Array 3"}, {5, "Int32Array 3"},
                 {6, "Uint32Array 3"},  {7, "Float32Array 3"}, {8, "Float64Array 3"},
                 {9, "Uint8Array 3"},   {-1, "Uint8Array 3"}};
    for (const auto& test : cases) {
        EXPECT_EQ(test.made, constructorName(JSObjectMakeTypedArray(host.context(), test.kind, 3))) << test.kind;
    }
    // The names above show only type and length, so the zeroed contents are checked here through
    // the native pointer.
    const JSObjectRef floats = JSObjectMakeTypedArray(host.context(), 7, 4);
    uint32 count = 0;
    float32* data = nullptr;
    ASSERT_TRUE(JSObjectGetFloat32ArrayData(host.context(), floats, &count, &data));
    ASSERT_EQ(4u, count);
    for (uint32 i = 0; i < count; ++i) {
        EXPECT_EQ(0.0f, data[i]);
    }
}

TEST_F(TypedArraysTest, AViewsBytesStartAtItsOffsetInTheBuffer) {
    host.evaluate("var buffer = new ArrayBuffer(16);");
    uint32 bufferLength = 0;
    void* bufferStart = nullptr;
    ASSERT_TRUE(JSObjectGetArrayBufferBytes(host.context(), object("buffer"), &bufferLength, &bufferStart));
    EXPECT_EQ(16u, bufferLength);
    // All three views cover bytes 8 to 11 of the 16. The length reported is in bytes, not
    // elements: the Float32Array has one element but must answer 4.
    for (const char* view : {"new Uint8Array(buffer, 8, 4)", "new Float32Array(buffer, 8, 1)",
                             "new DataView(buffer, 8, 4)"}) {
        uint32 length = 0;
        void* start = nullptr;
        ASSERT_TRUE(JSObjectGetArrayBufferBytes(host.context(), object(view), &length, &start)) << view;
        EXPECT_EQ(4u, length) << view;
        EXPECT_EQ(static_cast<char*>(bufferStart) + 8, start) << view;
        EXPECT_TRUE(JSValueIsArrayBufferOrView(host.context(), object(view))) << view;
    }
}

TEST_F(TypedArraysTest, OnlyRealBuffersAndViewsHaveBytes) {
    // A script may replace DataView or dress an object up as one: neither fools the test.
    host.evaluate("var real = new DataView(new ArrayBuffer(4)); DataView = function () {};");
    EXPECT_TRUE(JSValueIsArrayBufferOrView(host.context(), object("real")));
    // The last object inherits from the genuine DataView prototype, reached through "real" because
    // the global was replaced, yet has no storage of its own.
    for (const char* other : {"[1, 2]", "({ byteLength: 4 })", "Object.create(Object.getPrototypeOf(real))"}) {
        // A value that no reader would give here, to show that a refusal leaves the out-parameter
        // untouched.
        uint32 length = 99;
        void* start = nullptr;
        EXPECT_FALSE(JSValueIsArrayBufferOrView(host.context(), object(other))) << other;
        EXPECT_FALSE(JSObjectGetArrayBufferBytes(host.context(), object(other), &length, &start)) << other;
        EXPECT_EQ(99u, length);
    }
}

TEST_F(TypedArraysTest, DataReadersTakeOnlyTheirOwnKind) {
    uint32 count = 0;
    uint8* bytes = nullptr;
    int32* integers = nullptr;
    float32* floats = nullptr;
    // Clamped arrays also hold unsigned bytes, so the Uint8 reader takes them. The reverse does
    // not hold: the clamped reader refuses a plain Uint8Array.
    EXPECT_TRUE(JSObjectGetUint8ArrayData(host.context(), object("new Uint8ClampedArray(2)"), &count, &bytes));
    EXPECT_EQ(2u, count);
    EXPECT_TRUE(JSObjectGetUint8ClampedArrayData(host.context(), object("new Uint8ClampedArray(2)"), &count, &bytes));
    EXPECT_FALSE(JSObjectGetUint8ClampedArrayData(host.context(), object("new Uint8Array(2)"), &count, &bytes));
    EXPECT_FALSE(JSObjectGetUint8ArrayData(host.context(), object("new Int8Array(2)"), &count, &bytes));
    EXPECT_TRUE(JSObjectGetInt32ArrayData(host.context(), object("new Int32Array(3)"), &count, &integers));
    EXPECT_EQ(3u, count);
    EXPECT_FALSE(JSObjectGetFloat32ArrayData(host.context(), object("new Float64Array(2)"), &count, &floats));
    EXPECT_FALSE(JSObjectGetFloat32ArrayData(host.context(), object("[1, 2]"), &count, &floats));
    // The script's value is its last expression, an instance of a subclass. It must be known by
    // its underlying kind, since its constructor is named F.
    EXPECT_TRUE(JSObjectGetFloat32ArrayData(host.context(), object("class F extends Float32Array {}; new F(5)"), &count,
                                            &floats));
    EXPECT_EQ(5u, count);
}

TEST_F(TypedArraysTest, ArraysAreNotTypedArrays) {
    // The qualifier is needed because the JavaScriptCore C API has a function of the same name,
    // which an unqualified call could clash with.
    EXPECT_TRUE(engine::JSValueIsArray(host.context(), object("[1, 2, 3]")));
    EXPECT_FALSE(engine::JSValueIsArray(host.context(), object("new Float32Array(3)")));
    EXPECT_FALSE(JSValueIsArrayBufferOrView(host.context(), object("[1, 2, 3]")));
    EXPECT_EQ(3u, JSObjectGetArrayLength(host.context(), object("[1, 2, 3]")));
    // The length is that of a true Array only; a typed array or an object with a length property
    // of 3 answers 0.
    EXPECT_EQ(0u, JSObjectGetArrayLength(host.context(), object("new Float32Array(3)")));
    EXPECT_EQ(0u, JSObjectGetArrayLength(host.context(), object("({ length: 3 })")));
}

TEST_F(TypedArraysTest, EveryTypedArrayDerivesFromArrayBufferView) {
    // The standard gives the shared parent of the typed array constructors no global name. Here it
    // must be that very object, so that instanceof works, and must be listed among the global's
    // enumerable keys.
    EXPECT_EQ("true", host.text(host.evaluate("ArrayBufferView === Object.getPrototypeOf(Int8Array) && "
                                              "new Float32Array(1) instanceof ArrayBufferView && "
                                              "Object.keys(this).indexOf('ArrayBufferView') >= 0")));
}

TEST_F(TypedArraysTest, MakesZeroedArrayBuffers) {
    for (uint32 size : {0u, 16u}) {
        const JSObjectRef buffer = JSObjectMakeArrayBuffer(host.context(), size);
        // Starting from 99 makes the empty buffer a real check: the reader has to write the 0
        // itself.
        uint32 length = 99;
        void* start = nullptr;
        ASSERT_TRUE(JSObjectGetArrayBufferBytes(host.context(), buffer, &length, &start));
        EXPECT_EQ(size, length);
        for (uint32 i = 0; i < length; ++i) {
            EXPECT_EQ(0, static_cast<uint8*>(start)[i]);
        }
    }
}

TEST_F(TypedArraysTest, TransferCannotTakeStorageThatNativeCodeHolds) {
    host.evaluate("var floats = new Float32Array(4); var bytes = new ArrayBuffer(8);");
    uint32 count = 0;
    float32* data = nullptr;
    // The pointers are taken before the transfer on purpose: handing one out is what must keep the
    // storage in place afterwards.
    ASSERT_TRUE(JSObjectGetFloat32ArrayData(host.context(), object("floats"), &count, &data));
    uint32 length = 0;
    void* start = nullptr;
    ASSERT_TRUE(JSObjectGetArrayBufferBytes(host.context(), object("bytes"), &length, &start));

    // A transfer normally detaches its source, which would leave both native pointers dangling.
    host.evaluate("var movedFloats = floats.buffer.transfer(); var movedBytes = bytes.transfer();");
    data[0] = 5; // under AddressSanitizer, a write to freed storage fails the test
    static_cast<uint8*>(start)[7] = 9;
    // The originals still show the native writes, 5 in the first float and 9 in the last of 8
    // bytes. The results of the transfers have the full sizes: 4 floats of 4 bytes make 16, and 8.
    EXPECT_EQ("5 16 9 8", host.text(host.evaluate("floats[0] + ' ' + movedFloats.byteLength + ' ' + "
                                                  "new Uint8Array(bytes)[7] + ' ' + movedBytes.byteLength")));
}

} // namespace
