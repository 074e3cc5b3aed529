/*
 * Checks a script binding class from four sides: publishing its constructor, refusing `new`,
 * guarding read-only functions, and the life of its shared instance. A small sample binding is
 * reached through JSClass(), and the tests judge it mostly by what scripts evaluated in the host
 * answer. That instance outlives a single host, so the fixture releases and destroys it after each
 * test, and no published flag or name carries over to the next.
 */
#include "com/tessarine/service/js/core/JSAbstractObject.h"

#include <gtest/gtest.h>

#include "com/tessarine/service/js/core/JSBindingClass.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "support/ScriptTestHost.h"

using com::tessarine::service::js::core::JSBindingClass;
using com::tessarine::service::js::utils::JSUtilities;

namespace {

JSValueRef answer(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t, const JSValueRef[], JSValueRef*) {
    return JSValueMakeNumber(ctx, 42);
}

// JavaScriptCore reads static functions up to a null name, so the last row must stay.
const JSStaticFunction sampleFunctions[] = {
    {"answer", answer, kJSPropertyAttributeReadOnly},
    {nullptr, nullptr, 0},
};

// A binding class as every binding class is written, publishing its constructor under a chosen name.
class SampleBinding : public JSBindingClass<SampleBinding> {
public:
    void init() override { defineClass("Sample", nullptr, sampleFunctions); }

    void publish(bool expose, const std::string& name) {
        exposeConstructor = expose;
        constructorName = name;
    }
};

class JSAbstractObjectTest : public ::testing::Test {
protected:
    // This body runs before the host member is destroyed, so the class is released while the
    // script host still exists.
    ~JSAbstractObjectTest() override {
        SampleBinding::JSClass()->releaseClass();
        SampleBinding::JSClass()->destroySharedInstance();
    }

    testsupport::ScriptTestHost host;
};

TEST_F(JSAbstractObjectTest, PublishesAConstructorOnlyWithAFlagAndAName) {
    const struct {
        bool expose;
        const char* name;
        const char* published;
    } cases[] = {{false, "Hidden", "false,false,false"}, {true, "", "false,false,false"}, {true, "Sample", "false,false,true"}};
    // The cases share one global object, so the one that publishes comes last; its name could
    // otherwise still be found in later rows.
    for (const auto& test : cases) {
        SampleBinding::JSClass()->publish(test.expose, test.name);
        SampleBinding::JSClass()->exportConstructor(host.context());
        EXPECT_EQ(test.published, host.text(host.evaluate("['Hidden' in this, '' in this, 'Sample' in this].join()")))
            << test.name;
    }
}

TEST_F(JSAbstractObjectTest, TheConstructorRefusesNewAndAnswersInstanceof) {
    SampleBinding::JSClass()->publish(true, "Sample");
    SampleBinding::JSClass()->exportConstructor(host.context());
    JSUtilities::setPropertyAsObject(host.context(), host.globalObject(), "made",
                                     SampleBinding::JSClass()->makeObject(host.context()), false);
    // The constructor throws a plain string, not an Error, hence typeof gives "string".
    EXPECT_EQ("string Illegal constructor",
              host.text(host.evaluate("try { new Sample(); 'made' } catch (e) { typeof e + ' ' + e }")));
    EXPECT_EQ("true false false", host.text(host.evaluate("[made instanceof Sample, ({}) instanceof Sample, "
                                                          "[] instanceof Sample].join(' ')")));
}

TEST_F(JSAbstractObjectTest, ReadOnlyFunctionsCannotBeReplaced) {
    JSUtilities::setPropertyAsObject(host.context(), host.globalObject(), "made",
                                     SampleBinding::JSClass()->makeObject(host.context()), false);
    // Sloppy code drops a write to a read-only property silently, so the native 42 remains; strict
    // code throws a TypeError.
    EXPECT_EQ("42", host.text(host.evaluate("made.answer = function () { return 0; }; made.answer()")));
    EXPECT_EQ("TypeError", host.text(host.evaluate(
                               "'use strict'; try { made.answer = 1; 'replaced' } catch (e) { e.constructor.name }")));
}

TEST_F(JSAbstractObjectTest, IsOneObjectUntilItsClassIsDestroyed) {
    SampleBinding* first = SampleBinding::JSClass();
    EXPECT_EQ(first, SampleBinding::JSClass());
    // Releasing clears the class reference but keeps the instance, so first can still be called
    // until it is destroyed.
    first->releaseClass();
    EXPECT_EQ(nullptr, first->getClassRef());
    first->releaseClass(); // nothing left to release
    first->destroySharedInstance();
    SampleBinding* second = SampleBinding::JSClass();
    EXPECT_NE(nullptr, second->getClassRef());
}

} // namespace
