/*
 * Takes a module context through refused and accepted calls of init and end. The test is one
 * sequence on one object: a refused call must leave the state as it was, so each step depends on
 * the steps before it. Failures are added without leaving the test, which lets the later steps run
 * too.
 */
#include <gtest/gtest.h>

#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/framework/ApplicationContext.h"
#include "com/tessarine/core/framework/ModuleContext.h"
#include "support/ExceptionAssertions.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::framework;

namespace {

TEST(ModuleContextTest, InitAndEndAlternateAndARefusedCallChangesNothing) {
    const SPModuleContext context = std::make_shared<ModuleContext>();
    const SPApplicationContext applicationContext = std::make_shared<ApplicationContext>();

    try {
        context->end();
        ADD_FAILURE() << "a context that was never initialised was ended";
    } catch (const IllegalStateException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalStateException",
                                             "Trying to end a non initialized ModuleContext", "ModuleContext::end"));
    }
    try {
        context->init(SPApplicationContext(), Dictionary::New());
        ADD_FAILURE() << "a null application context was taken";
    } catch (const NullPointerException& e) {
        // Unlike the service context's text, this one has no full stop.
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "NullPointerException",
                                             "The given application context cannot be null", "ModuleContext::init"));
    }
    // The refused init left the context not initialised.
    EXPECT_THROW(context->end(), IllegalStateException);

    // A null dictionary is accepted here, unlike the null application context above, and the
    // context counts as initialised afterwards.
    context->init(applicationContext, SPDictionary());
    try {
        context->init(applicationContext, SPDictionary());
        ADD_FAILURE() << "a second init passed";
    } catch (const IllegalStateException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalStateException",
                                             "Trying to initialize an already initialized ModuleContext",
                                             "ModuleContext::init"));
    }
    // This end succeeds only if the refused second init left the context initialised. Ending also
    // makes the context ready for another init, so one object can go through the cycle more than
    // once.
    context->end();
    context->init(applicationContext, Dictionary::New());
    context->end();
}

} // namespace
