/*
 * Checks how the script classes that wrap WebGL objects refuse construction, recognise their own
 * objects and give up their GL names. The first test needs only a script context. The later ones
 * make real textures, hand their names to wrappers, and then collect the wrappers or end the
 * global context. The GL call counter records each name given to glDeleteTextures, and deletes()
 * reads that shared record, so it is reset before a test makes its textures. Ending the context
 * comes after all script work in a test, because the wrappers' names are deleted with it.
 */
#include "com/tessarine/service/js/core/JSObjectTemplate.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/core/JSEmptyTypesHelper.h"
#include "com/tessarine/service/js/core/JSWebGLDefinitionsHelper.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "ios/com/tessarine/core/util/IOSGLContext.h"
#include "support/GLCallCounter.h"
#include "support/PageTestHost.h"
#include "support/ScriptTestHost.h"

extern "C" void JSSynchronousGarbageCollectForDebugging(JSContextRef ctx);

using com::tessarine::service::js::WebKitContext;
using com::tessarine::service::js::core::JSHTMLVideoElementClass;
using com::tessarine::service::js::core::JSWebGLActiveInfo;
using com::tessarine::service::js::core::JSWebGLBuffer;
using com::tessarine::service::js::core::JSWebGLFramebuffer;
using com::tessarine::service::js::core::JSWebGLProgram;
using com::tessarine::service::js::core::JSWebGLRenderbuffer;
using com::tessarine::service::js::core::JSWebGLShader;
using com::tessarine::service::js::core::JSWebGLShaderPrecisionFormat;
using com::tessarine::service::js::core::JSWebGLTexture;
using com::tessarine::service::js::core::JSWebGLUniformLocation;
using com::tessarine::service::js::utils::JSUtilities;

namespace {

// Needs a current GL context. glGenTextures only reserves a name; the first bind turns it into a
// texture object, and without that bind glIsTexture would answer false for a live name. The second
// bind leaves nothing bound, so the texture depends on its name alone.
GLuint makeTexture() {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

// How often name was given to glDeleteTextures since the counts were reset.
long deletes(GLuint name) {
    // The record keeps repeats, so a name deleted twice counts 2 and a double delete shows up. It
    // holds deletes from every caller, including a direct glDeleteTextures in a test.
    const std::vector<GLuint>& deleted = testsupport::glCallCounts().deletedTextures;
    return std::count(deleted.begin(), deleted.end(), name);
}

// The global name is set to a WebGLTexture wrapper of texture.
void setTextureWrapper(JSContextRef ctx, const char* name, GLuint texture) {
    // The global property keeps the wrapper reachable, so a collection cannot take it while the
    // context lives.
    JSUtilities::setPropertyAsObject(ctx, JSContextGetGlobalObject(ctx), name,
                                     JSWebGLTexture::JSClass()->makeObjectWithTypedData(ctx, texture), false);
}

// makeTextures(n): n WebGLTexture wrappers of new textures, kept nowhere; answers their names.
JSValueRef makeTextures(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t count, const JSValueRef arguments[],
                        JSValueRef*) {
    // Without an argument the count is 0 and the script gets an empty array. An argument that
    // converts to NaN also gives an empty array, because index < NaN is false.
    const double wanted = count > 0 ? JSValueToNumber(ctx, arguments[0], nullptr) : 0;
    std::vector<JSValueRef> names;
    for (int index = 0; index < wanted; ++index) {
        const GLuint texture = makeTexture();
        // The wrapper is dropped at once and only its number goes back to the script, so no script
        // value refers to the wrapper and a collection may finalize it.
        JSWebGLTexture::JSClass()->makeObjectWithTypedData(ctx, texture);
        names.push_back(JSValueMakeNumber(ctx, texture));
    }
    return JSUtilities::createJSArrayFromVector(ctx, names);
}

TEST(JSObjectTemplateTest, EveryClassRefusesNewAndAnswersInstanceofForItsOwnObjects) {
    testsupport::ScriptTestHost host;
    const JSContextRef ctx = host.context();
    const JSObjectRef global = host.globalObject();
    struct Case {
        const char* name;
        // The objects are held only by this array on the stack until the loop below sets each one
        // as the global made.
        JSObjectRef made;
    } cases[] = {
        {"WebGLProgram", JSWebGLProgram::JSClass()->makeObjectWithTypedData(ctx, 0)},
        {"WebGLShader", JSWebGLShader::JSClass()->makeObjectWithTypedData(ctx, 0)},
        {"WebGLBuffer", JSWebGLBuffer::JSClass()->makeObjectWithTypedData(ctx, 0)},
        {"WebGLFramebuffer", JSWebGLFramebuffer::JSClass()->makeObjectWithTypedData(ctx, 0)},
        {"WebGLRenderbuffer", JSWebGLRenderbuffer::JSClass()->makeObjectWithTypedData(ctx, 0)},
        {"WebGLTexture", JSWebGLTexture::JSClass()->makeObjectWithTypedData(ctx, 0)},
        {"WebGLUniformLocation", JSWebGLUniformLocation::JSClass()->makeObjectWithTypedData(ctx, -1)},
        {"WebGLActiveInfo", JSWebGLActiveInfo::JSClass()->makeObject(ctx)},
        {"WebGLShaderPrecisionFormat", JSWebGLShaderPrecisionFormat::JSClass()->makeObject(ctx)},
        {"HTMLVideoElement", JSHTMLVideoElementClass::JSClass()->makeObject(ctx)},
    };
    // A buffer wrapper to compare with: other is an instance of WebGLBuffer alone, so the third
    // answer below is true in that one row and false in the rest.
    JSUtilities::setPropertyAsObject(ctx, global, "other", JSWebGLBuffer::JSClass()->makeObjectWithTypedData(ctx, 0),
                                     false);
    for (const Case& test : cases) {
        JSUtilities::setPropertyAsObject(ctx, global, "made", test.made, false);
        const std::string name = test.name;
        // The script returns the caught value only if it is a string, so this also settles that
        // the constructor throws plain text and not an Error object, which would give 'not a
        // string'.
        EXPECT_EQ("Illegal constructor",
                  host.text(host.evaluate("(function () { try { new " + name + "(); return 'made'; } catch (e) { "
                                          "return typeof e === 'string' ? e : 'not a string'; } })()")))
            << name;
        // The three answers are for the class's own object, a plain object and the buffer. The
        // WebGLTexture row expects "true false false", the WebGLBuffer row "true false true".
        EXPECT_EQ("true false " + std::string(name == "WebGLBuffer" ? "true" : "false"),
                  host.text(host.evaluate("[made instanceof " + name + ", {} instanceof " + name +
                                          ", other instanceof " + name + "].join(' ')")))
            << name;
    }
    // Only an object of the class carries its data.
    const JSObjectRef texture = JSWebGLTexture::JSClass()->makeObjectWithTypedData(ctx, 7);
    // The assertion stops the test before the next line would read through a null pointer. The 7
    // is just a number stored in the wrapper; no texture was made for it.
    ASSERT_NE(nullptr, JSWebGLTexture::getPrivateData(ctx, texture));
    EXPECT_EQ(7u, JSWebGLTexture::getPrivateData(ctx, texture)->value);
    EXPECT_EQ(nullptr, JSWebGLBuffer::getPrivateData(ctx, texture));
    EXPECT_EQ(nullptr, JSWebGLTexture::getPrivateData(ctx, host.evaluate("({})")));
    EXPECT_EQ(nullptr, JSWebGLTexture::getPrivateData(ctx, JSValueMakeNull(ctx)));

    // Without a GL context nothing is deleted, neither at collection nor at the end.
    testsupport::resetGLCallCounts();
    // The wrapper made above still carries the nonzero name 7, so an end that ignored the lack of
    // a GL context would put 7 in the list.
    WebKitContext::getInstance()->endGlobalContext();
    EXPECT_TRUE(testsupport::glCallCounts().deletedTextures.empty());
}

class JSObjectTemplateGLTest : public ::testing::Test {
protected:
    // A skip here keeps the test body from running, so the tests may use GL without asking again.
    // The reset comes after the page is built, so deletes made while building it do not count.
    void SetUp() override {
        if (!page.ready()) {
            GTEST_SKIP() << "no GL renderer";
        }
        testsupport::resetGLCallCounts();
    }

    testsupport::PageTestHost page;
};

// Covers three fates of a name: held by a reachable wrapper, held by a wrapper nothing refers to,
// and already deleted by the script. Whether the unreferenced wrapper is collected early or lives
// until the end, its name must be deleted exactly once.
TEST_F(JSObjectTemplateGLTest, EndingTheContextDeletesEveryLiveNameOnceAndAZeroedNameNever) {
    const JSContextRef ctx = page.context();
    const GLuint kept = makeTexture(), zeroed = makeTexture(), unreferenced = makeTexture();
    setTextureWrapper(ctx, "kept", kept);
    setTextureWrapper(ctx, "zeroed", zeroed);
    JSWebGLTexture::JSClass()->makeObjectWithTypedData(ctx, unreferenced);
    // What deleteTexture does: the GL delete, then the wrapper's name set to 0.
    glDeleteTextures(1, &zeroed);
    // Zeroing the stored name is what keeps the wrapper from deleting the number again. GL may
    // already have given that number to a newer texture, which a second delete would destroy.
    JSWebGLTexture::getPrivateData(ctx, page.script().global("zeroed"))->value = 0;
    const GLuint reused = makeTexture(); // may well take the freed name again

    WebKitContext::getInstance()->endGlobalContext();
    EXPECT_FALSE(glIsTexture(kept));
    EXPECT_FALSE(glIsTexture(unreferenced));
    EXPECT_TRUE(glIsTexture(reused));
    EXPECT_EQ(1, deletes(kept));
    EXPECT_EQ(1, deletes(unreferenced));
    EXPECT_EQ(1, deletes(zeroed)); // the script's own delete only
    // If GL handed out the freed number again, the one delete counted for it is the earlier delete
    // of zeroed; otherwise reused was never deleted. Either way the glIsTexture check above shows
    // that the newer texture survived the end.
    EXPECT_EQ(reused == zeroed ? 1 : 0, deletes(reused));
}

TEST_F(JSObjectTemplateGLTest, ACollectedWrapperDeletesItsNameOnceAndLeavesTheContextAlone) {
#if defined(__SANITIZE_THREAD__) // GCC's ThreadSanitizer only: Clang's runs this test
    GTEST_SKIP() << "the engine's synchronous collection does not run under GCC's ThreadSanitizer";
#endif
    const JSContextRef ctx = page.context();
    JSUtilities::setPropertyAsObject(ctx, page.script().globalObject(), "makeTextures",
                                     JSObjectMakeFunctionWithCallback(ctx, nullptr, makeTextures), false);
    // The wrappers are made inside a native callback, whose stack frame is gone when the
    // collection runs, so few of them still look referenced.
    page.script().evaluate("var names = makeTextures(50);");
    JSSynchronousGarbageCollectForDebugging(ctx);
    std::vector<JSValueRef> values;
    JSUtilities::arrayToVector(ctx, page.script().globalAsObject("names"), values);
    // The assertion guards the rest: with an empty list the loops below would check nothing.
    ASSERT_EQ(50u, values.size());
    std::vector<GLuint> names;
    for (const JSValueRef value : values) {
        names.push_back(static_cast<GLuint>(JSValueToNumber(ctx, value, nullptr)));
    }
    // The collector scans the stack conservatively: a few may survive until the end.
    const auto collected = std::count_if(names.begin(), names.end(), [](GLuint name) { return deletes(name) == 1; });
    // At least 41 of the 50 must have gone in the collection, which leaves room for up to nine
    // that a stale stack slot kept alive.
    EXPECT_GT(collected, 40);

    // The collected wrappers left the destroy listeners: the end tells only the survivors.
    WebKitContext::getInstance()->endGlobalContext();
    for (const GLuint name : names) {
        // Collected wrappers and survivors give the same count. A name deleted by the collection
        // and once more at the end would count 2 here.
        EXPECT_EQ(1, deletes(name)) << name;
        EXPECT_FALSE(glIsTexture(name)) << name;
    }
}

TEST_F(JSObjectTemplateGLTest, NoNameIsDeletedWhileTheMainGLContextIsNotCurrent) {
    const GLuint texture = makeTexture();
    setTextureWrapper(page.context(), "kept", texture);
    // The cast is unchecked and holds as long as the page's application uses an IOSGLContext as
    // its glContext.
    auto& glContext = static_cast<ios::com::tessarine::core::util::IOSGLContext&>(*page.application().glContext);
    auto* const renderer = glContext.getRenderer();
    // Taking the renderer away stands for a main GL context that is not current. The real context
    // underneath still exists, so the texture can be queried afterwards. The renderer is put back
    // right after the end, before the page is used or torn down again.
    glContext.setRenderer(nullptr);
    WebKitContext::getInstance()->endGlobalContext();
    glContext.setRenderer(renderer);
    EXPECT_EQ(0, deletes(texture));
    EXPECT_TRUE(glIsTexture(texture));
}

} // namespace
