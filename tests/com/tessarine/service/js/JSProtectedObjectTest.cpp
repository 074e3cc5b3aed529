/*
 * Checks how a JSProtectedObject follows the life of the script context it was made with. The
 * holder answers isAlive for the host's running context, and no longer does once that host is gone
 * or when the context came from elsewhere. Its destructor runs in each of these states.
 */
#include "com/tessarine/service/js/JSProtectedObject.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/ScriptTestHost.h"

using com::tessarine::service::js::JSProtectedObject;

TEST(JSProtectedObjectTest, KeepsItsObjectWhileItsContextLives) {
    testsupport::ScriptTestHost host;
    const JSObjectRef object = JSValueToObject(host.context(), host.evaluate("({ kept: 'yes' })"), nullptr);
    JSProtectedObject holder(host.context(), object);
    JSGarbageCollect(host.context());
    EXPECT_TRUE(holder.isAlive());
    EXPECT_EQ(object, holder.getObject());
}

TEST(JSProtectedObjectTest, LeavesTheEngineAloneOnceItsContextHasEnded) {
    // Declared outside the block so that the holder outlives the first host and is destroyed while
    // the second one runs.
    std::unique_ptr<JSProtectedObject> holder;
    {
        testsupport::ScriptTestHost first;
        holder.reset(new JSProtectedObject(first.context(),
                                           JSValueToObject(first.context(), first.evaluate("({})"), nullptr)));
    }
    testsupport::ScriptTestHost second;
    EXPECT_FALSE(holder->isAlive());
    holder.reset(); // would unprotect a value of the ended context in the new one
    EXPECT_EQ("2", second.text(second.evaluate("1 + 1")));
}

TEST(JSProtectedObjectTest, AnObjectOfAnotherEngineInstanceIsNeverUnprotectedInTheCurrentOne) {
    testsupport::ScriptTestHost host;
    const JSGlobalContextRef other = JSGlobalContextCreate(nullptr);
    {
        JSProtectedObject holder(other, JSObjectMake(other, nullptr, nullptr));
        EXPECT_FALSE(holder.isAlive());
    }
    // Released only after the inner block, so the holder is destroyed while its own context still
    // exists.
    JSGlobalContextRelease(other);
}
