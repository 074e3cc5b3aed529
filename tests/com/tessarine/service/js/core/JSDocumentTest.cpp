/*
 * Checks the script document from both sides: scripts use it in a ScriptTestHost, while the tests
 * reach the same node natively through WebKitContext. Each test makes its own host first and
 * fetches the node after that. Between them they cover making and finding elements, ready state
 * changes with their event, and the life of the document's wrapper across a garbage collection.
 */
#include "com/tessarine/service/js/core/JSDocument.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/core/DocumentNode.h"
#include "support/GoldenTranscripts.h"
#include "support/ScriptTestHost.h"

// Exported by JavaScriptCore but not declared in its public headers, hence the declaration here.
extern "C" void JSSynchronousGarbageCollectForDebugging(JSContextRef ctx);

using com::tessarine::service::js::SPWebKitNode;
using com::tessarine::service::js::WebKitContext;
using com::tessarine::service::js::WebKitNode;
using com::tessarine::service::js::core::DocumentNode;
using com::tessarine::service::js::core::JSDocument;

namespace {

TEST(JSDocumentTest, ScriptsMakeAndFindElementsThroughTheDocument) {
    testsupport::ScriptTestHost host;
    host.beginLogCapture();
    host.evaluateFixture("document.js");
    testsupport::ExpectGoldenTranscript("document",
                                        testsupport::ScriptTestHost::consoleTranscript(host.endLogCapture()));
}

TEST(JSDocumentTest, TheReadyStateChangesOnlyOnADocument) {
    testsupport::ScriptTestHost host;
    // The listener counts events, so the expected texts below hold both the state and how often it
    // was announced.
    host.evaluate("var changes = 0; document.addEventListener('readystatechange', function () { ++changes; });");
    const SPWebKitNode document = WebKitContext::getInstance()->getDocument();
    ASSERT_TRUE(std::dynamic_pointer_cast<DocumentNode>(document));

    // A node that is no document and a null pointer are both ignored: the state stays "loading"
    // and the count 0.
    JSDocument::setReadyState(WebKitContext::getInstance()->getBody(), DocumentNode::readyStateComplete);
    JSDocument::setReadyState(SPWebKitNode(), DocumentNode::readyStateComplete);
    EXPECT_EQ("loading 0", host.text(host.evaluate("document.readyState + ' ' + changes")));
    JSDocument::setReadyState(document, DocumentNode::readyStateInteractive);
    EXPECT_EQ("interactive 1", host.text(host.evaluate("document.readyState + ' ' + changes")));
    JSDocument::setReadyState(document, 7); // no such state: read as empty
    // The unknown state still fires the event, so the count goes from 1 to 2 behind an empty state
    // name.
    EXPECT_EQ(" 2", host.text(host.evaluate("document.readyState + ' ' + changes")));
}

TEST(JSDocumentTest, TheDocumentKeepsItsWrapperWhenScriptsDropTheGlobal) {
#if defined(__SANITIZE_THREAD__) // GCC's ThreadSanitizer only: Clang's runs this test
    GTEST_SKIP() << "the engine's synchronous collection does not run under GCC's ThreadSanitizer";
#endif
    testsupport::ScriptTestHost host;
    // The div marks this document, so that the lookup at the end can tell it from a newly made
    // one.
    host.evaluate("document.body.appendChild(document.createElement('div')).id = 'kept';"
                  "delete window.document; document = null;");
    // The collection has to come after the script has let go of the global; from then on only the
    // native side can keep the wrapper alive.
    JSSynchronousGarbageCollectForDebugging(host.context());
    const SPWebKitNode document = WebKitContext::getInstance()->getDocument();
    ASSERT_TRUE(document);
    EXPECT_FALSE(document->isEnded());
    // A live node is not enough: its script object must have survived too, and the tree below it
    // must still be searchable.
    ASSERT_NE(nullptr, document->getJSObject());
    EXPECT_TRUE(document->getElementById("kept"));
}

} // namespace
