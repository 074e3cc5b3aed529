/*
 * Checks who owns the bytes behind a Data object. A flag chooses between referencing and copying
 * the source, a size alone reserves memory for the creator to fill, and release() detaches the
 * object from its bytes. The cases compare pointers, lengths and texts before and after release().
 */
#include <gtest/gtest.h>

#include <cstring>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/NullPointerException.h"

using namespace com::tessarine::core;

namespace {

TEST(DataTest, ReferencedBytesAreNeitherCopiedNorFreed) {
    uint8 buffer[4] = {1, 2, 3, 4};
    {
        Data data(buffer, sizeof buffer, false);
        EXPECT_EQ(buffer, data.getBytes());
        EXPECT_EQ(4u, data.getLength());
        data.release();
        EXPECT_EQ(nullptr, data.getBytes());
    }
    const uint8 expected[4] = {1, 2, 3, 4};
    // The buffer is on the stack, so neither release() nor the destructor at the end of the inner
    // block may free it; this checks that its contents survived both.
    EXPECT_EQ(0, std::memcmp(expected, buffer, sizeof buffer));
}

TEST(DataTest, CopiedBytesBelongToTheData) {
    char buffer[] = "abc";
    Data data(buffer, 3, true);
    buffer[0] = 'x';
    EXPECT_NE(reinterpret_cast<uint8*>(buffer), data.getBytes());
    EXPECT_EQ("abc", data.toString());
}

TEST(DataTest, ReleaseEmptiesTheDataOnce) {
    // The explicit length 3 keeps the zero byte; a string made from the bare literal would end
    // after 'a'.
    const SPData data = Data::New(std::string("a\0c", 3));
    EXPECT_EQ(3u, data->getLength());
    EXPECT_EQ(std::string("a\0c", 3), data->toString());
    data->release();
    // Two rounds make release() also run on a Data that is already empty.
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(nullptr, data->getBytes());
        EXPECT_EQ(0u, data->getLength());
        EXPECT_EQ("", data->toString());
        data->release();
    }
}

TEST(DataTest, SizedBufferIsFilledByItsCreator) {
    Data data(3u);
    std::memcpy(data.getBytes(), "xyz", 3);
    EXPECT_EQ("xyz", data.toString());

    Data empty(0u);
    EXPECT_EQ(0u, empty.getLength());
    EXPECT_EQ("", empty.toString());
    EXPECT_EQ("", Data::New("")->toString());
}

TEST(DataTest, ANullSourceIsRefusedUnlessItIsEmpty) {
    EXPECT_THROW(Data(nullptr, 4, true), NullPointerException);
    EXPECT_THROW(Data(nullptr, 4, false), NullPointerException);
    EXPECT_EQ("", Data(nullptr, 0, true).toString());
    EXPECT_EQ("", Data(nullptr, 0, false).toString());
}

TEST(DataTest, EqualityIsIdentity) {
    const SPData first = Data::New("abc");
    // Equal bytes in another object are not enough.
    EXPECT_FALSE(first->equals(Data::New("abc")));
    EXPECT_TRUE(first->equals(first));
}

TEST(DataTest, IsNotCreatedByName) {
    EXPECT_THROW(Class::forName("com::tessarine::core::Data")->newInstance(), IllegalStateException);
}

} // namespace
