/*
 * Checks that a JSTypedArrayWrapper shares its storage with the script's array and depends on a
 * running script context for it. The tests create the wrapper with a host running, before any host
 * exists, and in a host that ends first.
 */
#include "com/tessarine/service/js/JSTypedArrayWrapper.h"

#include <gtest/gtest.h>

#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "support/ScriptTestHost.h"

using com::tessarine::service::js::JSTypedArrayWrapper;
using com::tessarine::service::js::utils::JSUtilities;

TEST(JSTypedArrayWrapperTest, NativeWritesReachTheScriptsArray) {
    testsupport::ScriptTestHost host;
    const auto wrapper = JSTypedArrayWrapper<float>::New(10);
    ASSERT_EQ(10u, wrapper->getLength());
    JSUtilities::setPropertyAsValue(host.context(), host.globalObject(), "floats",
                                    JSUtilities::objectToJSValue(wrapper, host.context()), false);
    // Index 9 is the last of the 10 elements, and 2.5 is exact in a float, so the script prints it
    // without rounding digits.
    wrapper->getData()[9] = 2.5f;
    EXPECT_EQ("Float32Array 10 2.5", host.text(host.evaluate("floats.constructor.name + ' ' + floats.length + ' ' + floats[9]")));
}

TEST(JSTypedArrayWrapperTest, HoldsNoArrayWithoutAContext) {
    const auto wrapper = JSTypedArrayWrapper<float>::New(4);
    EXPECT_EQ(nullptr, wrapper->getData());
    EXPECT_EQ(0u, wrapper->getLength());
    testsupport::ScriptTestHost host;
    // A host started later does not give the wrapper an array: conversion throws instead of
    // handing the script an empty value.
    EXPECT_THROW(JSUtilities::objectToJSValue(wrapper, host.context()), com::tessarine::core::IllegalStateException);
}

TEST(JSTypedArrayWrapperTest, ItsStorageGoesWithItsContext) {
    std::shared_ptr<JSTypedArrayWrapper<float>> wrapper;
    {
        testsupport::ScriptTestHost host;
        wrapper = JSTypedArrayWrapper<float>::New(4);
        // Without this check the null expected after the block could also come from a wrapper that
        // never had storage.
        ASSERT_NE(nullptr, wrapper->getData());
    }
    EXPECT_EQ(nullptr, wrapper->getData());
    EXPECT_EQ(0u, wrapper->getLength());
}
