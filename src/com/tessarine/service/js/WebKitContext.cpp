/*
 * Owns the single JavaScriptCore global context a page runs in, with what belongs to it: binding
 * classes, virtual timeline, memory waiting room, scene renderer and injected extensions.
 * initGlobalContext builds these and endGlobalContext takes them down, in orders that later steps
 * rely on. Markup passes through evaluateXHTMLDocument into nodes under the window, scripts pass
 * through evaluate, and touches are converted to page units before they enter the node tree.
 * Resource loads first turn an address into a network URL or a storage path, using the base given
 * to setBaseLocation, and then read it.
 */
#include "com/tessarine/service/js/WebKitContext.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/SystemInfo.h"
#include "com/tessarine/service/js/GameMemoryBudget.h"
#include "com/tessarine/core/io/StorageConfinement.h"
#include "com/tessarine/core/util/Cipher.h"
#include "com/tessarine/core/util/GLContext.h"
#include "com/tessarine/core/util/ResourceManager.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "com/tessarine/core/util/WebUtils.h"
#include "com/tessarine/core/util/XMLTextParser.h"
#include "com/tessarine/service/js/BindingClassTable.h"
#include "com/tessarine/service/js/ContextDestroyListener.h"
#include "com/tessarine/service/js/WebKitTextNode.h"
#include "com/tessarine/service/js/WebKitVirtualTimeline.h"
#include "com/tessarine/service/js/core/DocumentNode.h"
#include "com/tessarine/service/js/core/JSAbstractObject.h"
#include "com/tessarine/service/js/core/JSDocument.h"
#include "com/tessarine/service/js/core/JSNode.h"
#include "com/tessarine/service/js/core/JSWindow.h"
#include "com/tessarine/service/js/engine/GarbageCollection.h"
#include "com/tessarine/service/js/engine/TypedArrays.h"
#include "com/tessarine/service/js/engine/UnhandledRejections.h"
#include "com/tessarine/service/js/ext/JSExtension.h"
#include "com/tessarine/service/js/ext/JSExtensionInjected.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "com/tessarine/service/js/utils/ScopedJSString.h"
#include "platform/Clock.h"
#include "platform/MainLoop.h"
#include "vantro/audio/AudioSystem.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

namespace {

// Tags whose elements are plain nodes, exactly as written.
const char* const inertTagNames[] = {"a",      "abbr",  "br",     "DocumentFragment", "form", "input",
                                     "iframe", "meta",  "nav",    "select",           "title", "option",
                                     "p",      "link",  "table",  "tbody"};

// A viewport value's leading number; 0 when it has none.
float64 leadingNumber(const std::string& text) {
    // strtod stops at the first character that cannot belong to a number, so "640px" gives 640 and
    // "device-width" gives 0. applyViewportMeta takes 0 for no usable value, which is why it
    // compares the text "device-width" separately.
    return std::strtod(text.c_str(), nullptr);
}

// Drops the game's references from the window: each own property is deleted or, when it cannot be, set to null.
const char* const windowCleanupScript =
    "(function(){ var props = Object.getOwnPropertyNames(window); for (var i = 0; i< props.length; ++i) if "
    "(!delete window[props[i]])window[props[i]] = null; })();";

} // namespace

// Both scales start at 1, so toPageUnits leaves points unchanged until real values are known.
WebKitContext::WebKitContext()
    : initialized(false), globalContext(nullptr), contextGroup(nullptr), generation(0), viewportScale(1.0f),
      screenScale(1.0f), inertTags(std::begin(inertTagNames), std::end(inertTagNames)) {
}

WebKitContext::~WebKitContext() = default;

// The pointer stays the same for the whole run. Callbacks made in this class capture this without
// a guard because the object is not deleted, while they hold the timeline and the waiting room
// weakly, since those are replaced with the context.
WebKitContext* WebKitContext::getInstance() {
    // Never destroyed: holders released during the program's exit may still ask for it.
    static WebKitContext* const instance = new WebKitContext();
    return instance;
}

JSGlobalContextRef WebKitContext::getGlobalContext() const {
    return globalContext;
}

// Null before initGlobalContext and after endGlobalContext. getWindowNode tests for that, so the
// node getters built on it return empty pointers when there is no context.
JSObjectRef WebKitContext::getGlobalObject() const {
    return globalContext ? JSContextGetGlobalObject(globalContext) : nullptr;
}

// The count moves on each change, the change to null included: the first init makes it 1, the end
// 2 and the next init 3. A holder that saved the generation can tell that its context was replaced
// even if the new one has the same address.
void WebKitContext::setGlobalContext(JSGlobalContextRef context) {
    globalContext = context;
    ++generation;
}

// Throws when a context is already up; resetGlobalContext is the way to replace one. The steps
// build on each other: the context first, then the window node's script object, then the binding
// classes, whose constructors are exported into the context, then the timeline, which the waiting
// room and the renderer use.
void WebKitContext::initGlobalContext() {
    if (initialized) {
        QPLX_THROW(com::tessarine::core::IllegalStateException,
                   "Trying to initialize and already initialized JS Context");
    }
    initialized = true;
    contextGroup = JSContextGroupCreate();
    // The window class's initialize callback makes the window node as the global object is made.
    const JSGlobalContextRef created =
        JSGlobalContextCreateInGroup(contextGroup, core::JSWindow::JSClass()->getClassRef());
    setGlobalContext(created);
    // Scripts see the global object through the engine's global this, which exists once the context is made.
    const SPWebKitNode window = getWindowNode();
    if (window) {
        window->setJSObject(getGlobalObject());
    }
    // endGlobalContext takes the typed arrays back with removeTypedArrayGlobals before it releases
    // the context, so the two calls must stay paired.
    engine::installTypedArrayGlobals(globalContext);
    engine::reportUnhandledRejections(globalContext);

    classes = BindingClassTable::makeClasses();
    for (core::JSAbstractObject* binding : classes) {
        registerBindingClass(binding);
    }

    viewportScale = 1.0f;
    updateScreenScale();
    virtualTimeline = std::make_shared<WebKitVirtualTimeline>(globalContext);
    // The collector's host asks for the frame through a weak pointer, so it neither keeps an older
    // timeline alive nor reads one that is gone; frame then answers 0.
    const std::weak_ptr<WebKitVirtualTimeline> timeline = virtualTimeline;
    CollectionBeforeRefusal::Host collecting;
    collecting.collect = [this] { engine::collectGarbageNow(globalContext); };
    collecting.frame = [timeline] {
        const std::shared_ptr<WebKitVirtualTimeline> ticking = timeline.lock();
        return ticking ? ticking->getTickCount() : 0;
    };
    collecting.scriptRuns = [this] { return scriptRuns; };
    collecting.scriptRunning = [this] { return scriptDepth > 0; };
    // The frame clock, so that a headless run, whose clock is virtual, grants alike every time.
    collecting.nanoseconds = [] {
        // A negative reading is raised to 0 before the cast. Converted directly, -1 would become
        // the largest uint64 and read as a moment far in the future.
        return static_cast<uint64>(std::max<int64>(0, platform::Clock::monotonicNanoseconds()));
    };
    // The old room goes first because it was made over the CollectionBeforeRefusal object that the
    // next line replaces. The posted flag is cleared too, so that the first request to wait in the
    // new room posts a pass of its own.
    waitingRoom.reset();
    collectionBeforeRefusal = std::make_unique<CollectionBeforeRefusal>(collecting);
    waitingRoom = std::make_shared<WaitingRoom>(memoryBudget, *collectionBeforeRefusal);
    waitingRoomPassPosted = false;
    // Comes last because the renderer is given both the new timeline and the body reached through
    // the new window.
    createSceneRenderer(virtualTimeline, getBody());
}

// Exports the constructor to scripts and, when the class names a tag, makes createElement use the
// class for that tag. A class with an empty tag is reached through its constructor alone. If two
// classes name the same tag, the one registered later wins.
void WebKitContext::registerBindingClass(core::JSAbstractObject* binding) {
    binding->exportConstructor(globalContext);
    const std::string tag = binding->getTagName();
    if (!tag.empty()) {
        tagClasses[tag] = binding;
    }
}

// Throws if no context is up. Waiting work is dropped first; extensions and listeners are told
// while the context can still be used; the window's properties go next, by script; and the context
// is released after that. The virtual timeline is cleared here but stays held until the next
// initGlobalContext replaces it.
void WebKitContext::endGlobalContext() {
    if (!initialized) {
        QPLX_THROW(com::tessarine::core::IllegalStateException, "Trying to end a not initialized JS Context");
    }
    initialized = false;
    if (virtualTimeline) {
        virtualTimeline->clear();
    }
    // The requests that wait belong to the ending context, as the timeline's tasks do.
    waitingRoom.reset();
    waitingRoomPassPosted = false;
    clearScene();
    withdrawExtensions();
    notifyContextDestroyListeners();
    // Runs backwards through the registered classes while the context lives. destroySharedInstance
    // has a second loop after the context is released, so the shared instances are still there for
    // finalizers that run during the release.
    for (auto binding = classes.rbegin(); binding != classes.rend(); ++binding) {
        (*binding)->releaseClass();
    }
    // Has to run while globalContext is set, since evaluate does nothing without one. No error
    // pointer is passed, so a failing script does not stop the teardown.
    evaluateJavaScript(windowCleanupScript, "", "", nullptr);

    // The window class has no finalizer: its node goes here, while the engine still runs.
    const JSObjectRef global = getGlobalObject();
    // The private slot holds a heap-made shared pointer, so deleting it gives up the window's hold
    // on its node; deleting null does nothing. The slot is then nulled because getWindowNode
    // dereferences whatever it finds there.
    delete static_cast<SPWebKitNode*>(JSObjectGetPrivate(global));
    JSObjectSetPrivate(global, nullptr);
    core::JSWindow::JSClass()->releaseClass();

    // The context reads as gone before it goes: the finalizers that run while the engine is torn down leave it alone.
    const JSGlobalContextRef ending = globalContext;
    // Both handles are copied to locals before the members are nulled, as the releases below still
    // need them.
    const JSContextGroupRef endingGroup = contextGroup;
    setGlobalContext(nullptr);
    contextGroup = nullptr;
    engine::removeTypedArrayGlobals(ending);
    JSGlobalContextRelease(ending);
    JSContextGroupRelease(endingGroup);

    for (auto binding = classes.rbegin(); binding != classes.rend(); ++binding) {
        (*binding)->destroySharedInstance();
    }
    core::JSWindow::JSClass()->destroySharedInstance();
    // Both containers hold raw pointers to bindings whose shared instances have just been
    // destroyed. An entry left in tagClasses would make createElement call through such a pointer.
    classes.clear();
    tagClasses.clear();
    restartAudioSystem();
}

// The order is fixed: ending the context empties injectedExtensions, without which
// injectExtensions would return early, and injecting needs the new global context. Queued
// extension events are not released here; that is left to setExtensionsReady. Throws, through
// endGlobalContext, when no context is up.
void WebKitContext::resetGlobalContext() {
    endGlobalContext();
    initGlobalContext();
    injectExtensions();
}

bool WebKitContext::isInitialized() const {
    return initialized;
}

std::shared_ptr<WebKitVirtualTimeline> WebKitContext::getVirtualTimeline() const {
    return virtualTimeline;
}

com::tessarine::core::util::MemoryBudget& WebKitContext::getMemoryBudget() {
    return memoryBudget;
}

// The take is wrapped as a function because the collector may have to run it again once garbage
// has been freed. On true the bytes are held by charge.
bool WebKitContext::takeMemory(uint64 bytes, com::tessarine::core::util::MemoryBudget::Charge& charge) {
    return retryAfterCollection([this, bytes, &charge] { return memoryBudget.take(bytes, charge); });
}

CollectionBeforeRefusal::Answer WebKitContext::takeMemoryOrWait(WaitingRoom::Request request,
                                                                com::tessarine::core::util::MemoryBudget::Charge& charge) {
    // Without a room, a context or a timeline there is no frame to try again in, so the budget
    // decides at once and WAIT is not a possible answer here.
    if (!waitingRoom || globalContext == nullptr || !virtualTimeline) {
        return memoryBudget.take(request.bytes, charge) ? CollectionBeforeRefusal::Answer::GRANTED
                                                        : CollectionBeforeRefusal::Answer::REFUSED;
    }
    const CollectionBeforeRefusal::Answer answer = waitingRoom->admit(std::move(request), charge);
    // One posted pass serves the whole room. If three requests come to wait one after another, the
    // first posts the function and the flag keeps the other two from posting more.
    if (answer == CollectionBeforeRefusal::Answer::WAIT && !waitingRoomPassPosted) {
        // Each frame, before its posted task and its script, until the room is empty.
        waitingRoomPassPosted = true;
        // Held weakly so that the posted pass does not keep an ended context's room, and the
        // requests in it, alive. If the room is gone, the function answers true and is not
        // repeated.
        const std::weak_ptr<WaitingRoom> room = waitingRoom;
        virtualTimeline->postUntilDone([this, room] {
            const std::shared_ptr<WaitingRoom> passing = room.lock();
            if (!passing) {
                return true;
            }
            passing->pass();
            const bool done = passing->isEmpty();
            // The room may have been replaced while pass ran. A pass of an older room must not
            // clear the flag, or a second pass could be posted beside the one that already serves
            // the new room.
            if (done && passing == waitingRoom) {
                waitingRoomPassPosted = false;
            }
            return done;
        });
    }
    return answer;
}

// Zero when there is no room, which is the state between endGlobalContext and the next
// initGlobalContext.
uint64 WebKitContext::getWaitingRoomUsed() const {
    return waitingRoom ? waitingRoom->getHeldBytes() : 0;
}

size_t WebKitContext::getWaitingRequestCount() const {
    return waitingRoom ? waitingRoom->getWaitingCount() : 0;
}

// allocate must be repeatable and must answer true on success. With no collector or no context it
// is tried once and its answer is final.
bool WebKitContext::retryAfterCollection(const std::function<bool()>& allocate) {
    // Without a global context there is no garbage of scripts to collect.
    if (!collectionBeforeRefusal || globalContext == nullptr) {
        return allocate();
    }
    return collectionBeforeRefusal->attempt(allocate);
}

uint64 WebKitContext::getForcedCollectionCount() const {
    return collectionBeforeRefusal ? collectionBeforeRefusal->getCollectionCount() : 0;
}

// scriptRuns counts entries and is not taken back, while scriptDepth is the current nesting. A
// script that calls native code that evaluates another script brings the depth to 2; it falls to 1
// when the inner entry is destroyed, also when an exception ends it. The collector's host reads
// both.
WebKitContext::ScriptEntry::ScriptEntry() : context(WebKitContext::getInstance()) {
    ++context->scriptRuns;
    ++context->scriptDepth;
}

WebKitContext::ScriptEntry::~ScriptEntry() {
    --context->scriptDepth;
}

com::tessarine::core::util::MemoryBudget& gameMemoryBudget() {
    return WebKitContext::getInstance()->getMemoryBudget();
}

void WebKitContext::restartAudioSystem() {
    const auto application = com::tessarine::core::framework::Application::getInstance();
    const auto audio = application ? application->getMusicAndSound() : nullptr;
    if (!audio) {
        QPLX_LOG_DEBUG_MODULE("JS", "No audio system to restart");
        return;
    }
    // Empties the buffer cache and remakes the output; sounds still held elsewhere stay.
    audio->stopAudioSystem();
    audio->startAudioSystem();
}

// Takes the ready state through interactive to complete, runs the body's onload attribute as a
// script, then sends three events, each to the document before the window. Handlers that the
// onload script registers therefore still hear those events. A native exception that gets here
// ends the sequence at that point, and the remaining events are not sent.
void WebKitContext::runOnLoad() {
    try {
        const SPWebKitNode document = getDocument();
        core::JSDocument::setReadyState(document, core::DocumentNode::readyStateInteractive);
        core::JSDocument::setReadyState(document, core::DocumentNode::readyStateComplete);
        const SPWebKitNode body = getBody();
        const std::string onload = body ? body->getAttribute("onload", nullptr) : std::string();
        if (!onload.empty()) {
            evaluateJavaScript(onload, "", "", nullptr);
        }
        const SPWebKitNode window = getWindowNode();
        for (const char* type : {"DOMContentReady", "DOMContentLoaded", "load"}) {
            for (const SPWebKitNode& node : {document, window}) {
                if (node) {
                    node->dispatchEvent(type);
                }
            }
        }
    } catch (const std::exception& failure) {
        QPLX_LOG_ERROR_MODULE("JS", "Native Exception performing onload callback: %s", failure.what());
    }
}

// Stops the GL context and then the timeline; resume starts them in the same order. Either may be
// missing, and the other is still handled.
void WebKitContext::pause() {
    const auto application = com::tessarine::core::framework::Application::getInstance();
    if (application && application->getGLContext()) {
        application->getGLContext()->stop();
    }
    if (virtualTimeline) {
        virtualTimeline->pause();
    }
}

void WebKitContext::resume() {
    const auto application = com::tessarine::core::framework::Application::getInstance();
    if (application && application->getGLContext()) {
        application->getGLContext()->start();
    }
    if (virtualTimeline) {
        virtualTimeline->resume();
    }
}

// The touch and click entries (touches converted to page units and routed from the body, taps hit-tested from the
// window) come here with the touch routing of the page.

uint64 WebKitContext::getGlobalContextGeneration() const {
    return generation;
}

void WebKitContext::evaluateJavaScript(const std::string& script, const std::string& tag, const std::string& file,
                                       com::tessarine::core::SPError* error) {
    evaluate(script, tag, file, true, error);
}

// Passes no source name to the engine, unlike evaluateJavaScript, so file serves the logs and the
// activity name. An empty string comes back both for a script that failed and for one whose value
// is the empty string.
std::string WebKitContext::evaluateJavaScriptAndGetResult(const std::string& script, const std::string& tag,
                                                          const std::string& file,
                                                          com::tessarine::core::SPError* error) {
    const JSValueRef result = evaluate(script, tag, file, false, error);
    return result != nullptr ? utils::JSUtilities::valueToString(globalContext, result) : std::string();
}

// Both public evaluate methods come through here. Null means that the script did not run to its
// end; a script without a value still returns the engine's undefined, which is not null. Script
// exceptions go to PrintException along with error, and native ones are caught, logged and stored
// in error when it is given.
JSValueRef WebKitContext::evaluate(const std::string& script, const std::string& tag, const std::string& file,
                                   bool withSourceName, com::tessarine::core::SPError* error) {
    using com::tessarine::core::Error;
    if (globalContext == nullptr) {
        QPLX_LOG_ERROR_MODULE("JS", "No global context to evaluate '%s' (tag '%s') in", file, tag);
        return nullptr;
    }
    try {
        const utils::ScopedJSString text(script.c_str());
        const utils::ScopedJSString source(file.c_str());
        // Told to whoever watches the main thread: a script that never returns is named by its file.
        const platform::MainLoop::Activity activity(platform::MainLoop::getMain(),
                                                    "a script (" + (file.empty() ? tag : file) + ")");
        // Lives until the end of this block, so scriptRunning answers true during the evaluation
        // and the depth is restored whether the script returns or native code throws.
        const ScriptEntry entry;
        JSValueRef exception = nullptr;
        // The source name is given when it was asked for and file is not empty; otherwise null
        // leaves the script unnamed to the engine. exception stays null unless the script throws,
        // which is why it is tested below rather than result.
        const JSValueRef result = JSEvaluateScript(globalContext, text.get(), nullptr,
                                                   withSourceName && !file.empty() ? source.get() : nullptr, 0,
                                                   &exception);
        if (exception != nullptr) {
            utils::JSUtilities::PrintException(globalContext, exception, tag, file, true, error);
            return nullptr;
        }
        return result;
    } catch (const std::exception& failure) {
        QPLX_LOG_ERROR_MODULE("JS", "Native Exception evaluating javascrip from file '%s' (tag '%s') : %s", file, tag,
                              failure.what());
        if (error != nullptr) {
            *error = std::make_shared<Error>(0, failure.what(), com::tessarine::core::SPObject());
        }
    } catch (...) {
        QPLX_LOG_ERROR_MODULE("JS", "Native Exception evaluating javascrip from file '%s' (tag '%s'): Unknown", file,
                              tag);
        if (error != nullptr) {
            *error = std::make_shared<Error>(0, "Unknown exception", com::tessarine::core::SPObject());
        }
    }
    return nullptr;
}

// A class registered for the tag comes before the inert names, and both are matched exactly, case
// included. Null means that the tag is in neither; createNodesFromXML answers that with a plain
// node of the same tag.
JSObjectRef WebKitContext::createElement(JSContextRef ctx, const std::string& tag) {
    const auto binding = tagClasses.find(tag);
    if (binding != tagClasses.end()) {
        return binding->second->makeObject(ctx);
    }
    if (inertTags.count(tag) != 0) {
        return core::JSNode::JSClass()->makeObjectForTag(ctx, tag);
    }
    return nullptr;
}

SPWebKitNode WebKitContext::getWindowNode() const {
    const JSObjectRef global = getGlobalObject();
    // Only the window class's global object carries a node; a bare global object carries nothing.
    const auto* held = global != nullptr ? static_cast<SPWebKitNode*>(JSObjectGetPrivate(global)) : nullptr;
    // Returns a copy of the shared pointer, so a caller keeps the node alive even if
    // endGlobalContext deletes the holder in the meantime.
    return held != nullptr ? *held : SPWebKitNode();
}

// Looked up from the window on each call and not cached, so after a reset the getters find the new
// context's nodes. getHead and getBody build on this, and an absent node gives an empty pointer
// all the way down.
SPWebKitNode WebKitContext::getDocument() const {
    const SPWebKitNode window = getWindowNode();
    return window ? window->getElementByTagName("document", false) : SPWebKitNode();
}

SPWebKitNode WebKitContext::getHead() const {
    const SPWebKitNode document = getDocument();
    return document ? document->getElementByTagName("head", false) : SPWebKitNode();
}

SPWebKitNode WebKitContext::getBody() const {
    const SPWebKitNode document = getDocument();
    return document ? document->getElementByTagName("body", false) : SPWebKitNode();
}

// A parse error is logged but does not stop the build: whatever tree came out is used if it has an
// html element. Nodes are made for html's children, so attributes of html itself are not read. The
// parsed tree is a member and stays until the next page replaces it.
void WebKitContext::evaluateXHTMLDocument(const std::string& xhtml, const std::string& pageName) {
    xhtmlDocument = std::make_shared<TiXmlDocument>();
    std::string error;
    if (!com::tessarine::core::util::XMLTextParser::parseMarkup(*xhtmlDocument, xhtml, error)) {
        QPLX_LOG_ERROR_MODULE("JS", "Error parsing xhtml document: %s",
                              pageName.empty() ? error : "'" + pageName + "': " + error);
    }
    const TiXmlElement* html = xhtmlDocument->FirstChildElement("html");
    if (html == nullptr) {
        return;
    }
    const SPWebKitNode window = getWindowNode();
    if (!window) {
        QPLX_LOG_ERROR_MODULE("JS", "No window to build the page into");
        return;
    }
    createNodesFromXML(*html, window);
}

// Builds nodes for element's children, not for element itself, in document order. A child other
// than head or body is attached to its parent after its attributes and its own children are in
// place, so a finished subtree joins the page. The recursion goes as deep as the markup is nested.
void WebKitContext::createNodesFromXML(const TiXmlElement& element, const SPWebKitNode& parent) {
    if (!parent || globalContext == nullptr) {
        return;
    }
    for (const TiXmlNode* child = element.FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (const TiXmlText* text = child->ToText()) {
            const auto textNode = std::make_shared<WebKitTextNode>();
            textNode->setText(text->ValueStr());
            // The text node is made natively, so it gets its script object here, before it joins
            // the tree.
            core::JSNode::JSClass()->makeObjectForNode(globalContext, textNode);
            parent->appendChild(textNode);
            continue;
        }
        const TiXmlElement* childElement = child->ToElement();
        if (childElement == nullptr) {
            continue; // comments, declarations and unknown nodes build nothing
        }
        // Registered tags are matched exactly, so markup written as IMG has to be lowered first.
        // head and body are looked up rather than made, because they belong to the document
        // already, and for the same reason they are not appended below.
        const std::string tag = utils::JSUtilities::toLowerCase(childElement->ValueStr());
        const bool pageNode = tag == "head" || tag == "body";
        SPWebKitNode node;
        if (pageNode) {
            node = tag == "head" ? getHead() : getBody();
        } else {
            node = core::JSNode::getNativeNode(globalContext, createElement(globalContext, tag));
        }
        // A tag that createElement does not know yields no node. The plain one made here keeps the
        // tag name, so unknown markup and its children still take their place in the tree.
        if (!node) {
            node = core::JSNode::getNativeNode(globalContext, core::JSNode::JSClass()->makeObjectForTag(globalContext, tag));
        }
        node->setAttributes(*childElement);
        createNodesFromXML(*childElement, node);
        if (!pageNode) {
            parent->appendChild(node);
        }
    }
}

// The renderer's size comes first, then the application's size in pixels, and 0 by 0 when there is
// neither, which a caller that divides by the size must expect.
com::tessarine::core::Dimension2D WebKitContext::getScreenSize() const {
    if (sceneRenderer) {
        return com::tessarine::core::Dimension2D(static_cast<float32>(sceneRenderer->getWidth()),
                                                 static_cast<float32>(sceneRenderer->getHeight()));
    }
    const auto application = com::tessarine::core::framework::Application::getInstance();
    return application ? com::tessarine::core::Dimension2D(static_cast<float32>(application->getWidthInPixels()),
                                                           static_cast<float32>(application->getHeightInPixels()))
                       : com::tessarine::core::Dimension2D(0.0f, 0.0f);
}

float32 WebKitContext::getViewportScale() const {
    return viewportScale;
}

// Works out pageWidth, the number of page units across the screen, and makes the scale the screen
// pixels per page unit. On a screen of 1080 pixels with screen scale 3, a width of device-width
// gives 1080 / 3 = 360 units and a scale of 3, while a width of 720 gives a scale of 1.5. Without
// a screen width the previous scale stays.
void WebKitContext::applyViewportMeta(const std::unordered_map<std::string, std::string>& pairs) {
    const auto application = com::tessarine::core::framework::Application::getInstance();
    const float64 screenWidth = application ? application->getWidthInPixels() : 0;
    if (screenWidth <= 0 || screenScale <= 0) {
        QPLX_LOG_ERROR_MODULE("JS", "No screen width to apply the viewport to");
        return;
    }
    const float64 scale = screenScale;
    float64 pageWidth = screenWidth;
    const auto width = pairs.find("width");
    if (width != pairs.end()) {
        const float64 asked = leadingNumber(width->second);
        // A width that is neither device-width nor a positive number falls back to the screen's
        // width in pixels, which on its own means a scale of 1.
        pageWidth = width->second == "device-width" ? screenWidth / scale : asked > 0 ? asked : screenWidth;
    }
    // Each scale v > 0 stands for a page W / (S v) units wide.
    const auto widthAt = [&](const char* name, float64& at) {
        const auto value = pairs.find(name);
        // A missing, zero or negative value counts as not given, and the lambda then answers
        // false. With a 1080 pixel screen of scale 3, a value of 1 stands for 1080 / (3 * 1) = 360
        // units and a value of 2 for 180.
        const float64 v = value != pairs.end() ? leadingNumber(value->second) : 0;
        at = v > 0 ? screenWidth / (scale * v) : 0;
        return v > 0;
    };
    float64 scaled = 0;
    // A usable initial-scale replaces what the width entry gave: on the same screen, a width of
    // 720 together with an initial-scale of 1 goes on with 360 units.
    if (widthAt("initial-scale", scaled)) {
        pageWidth = scaled;
    }
    if (widthAt("minimum-scale", scaled)) {
        pageWidth = std::max(pageWidth, scaled);
    }
    if (widthAt("maximum-scale", scaled)) {
        pageWidth = std::min(pageWidth, scaled);
    }
    const float32 previous = viewportScale;
    viewportScale = static_cast<float32>(screenWidth / pageWidth);
    // The page's rectangles are measured in the scale's units.
    const SPWebKitNode body = getBody();
    // A viewport that leaves the scale as it was asks for no new layout.
    if (body && viewportScale != previous) {
        body->setNeedsLayout();
    }
}

// Keeps the earlier value when there is no system information, which before the first success is
// the 1 set by the constructor. applyViewportMeta and toPageUnits both use the result, so it has
// to be read before a page's viewport is applied.
void WebKitContext::updateScreenScale() {
    const auto application = com::tessarine::core::framework::Application::getInstance();
    if (application && application->getSystemInfo()) {
        screenScale = application->getSystemInfo()->getScreenScale();
    }
}

// The listener is not owned and must remove itself before it is destroyed. The map is keyed by its
// address, so adding it twice still brings one call. Null is ignored.
void WebKitContext::addContextDestroyListener(ContextDestroyListener* listener) {
    if (listener != nullptr) {
        destroyListeners[listener] = listener;
    }
}

void WebKitContext::removeContextDestroyListener(ContextDestroyListener* listener) {
    destroyListeners.erase(listener);
}

void WebKitContext::notifyContextDestroyListeners() {
    // A copy: a listener may remove itself or others while it is told; those removed are not told.
    const auto listeners = destroyListeners;
    for (const auto& entry : listeners) {
        if (destroyListeners.count(entry.first) != 0) {
            entry.second->contextDestroyed(this);
        }
    }
    // A registration lasts for one context: a listener that wants to hear of the next end has to
    // add itself again.
    destroyListeners.clear();
}

// ---- Resource loading: the page's base location and the loads relative to it ----

namespace {

using com::tessarine::core::Error;
using com::tessarine::core::SPData;
using com::tessarine::core::SPError;
using com::tessarine::core::framework::Application;
using com::tessarine::core::io::FileSystem;
using com::tessarine::core::io::StorageConfinement;
using com::tessarine::core::net::SPXMLHttpRequest;
using com::tessarine::core::util::StringEncoding;

// A full URL whose host is this text names a local file: the path after it.
const std::string localPseudoHost = "rodudedudiradoziz";
// Appended to the whole file name, extension included, so main.js is looked for as main.js.cdf.
// readLocalText does this when a decipher key is set.
const std::string cipheredTwinSuffix = ".cdf";
// Doubles as a signal: readLocalText compares an error's message with this constant to tell a
// missing file from a failed read. readLocalData must go on using it for a missing file.
const std::string fileNotFound = "File not found";

// A synchronous load holds its caller until it ends, so it gets 10 seconds against the 100 of an
// asynchronous one.
const int32 synchronousTimeoutMilliseconds = 10000;
const int32 asynchronousTimeoutMilliseconds = 100000;
// Cache policies of the request: reload ignoring cached data, and reload revalidating it.
const int32 reloadIgnoringCache = 1;
// Used by loadResource and the asynchronous loads, whereas loadResourceString asks with
// reloadIgnoringCache.
const int32 reloadRevalidatingCache = 4;

SPError makeError(const std::string& message) {
    return std::make_shared<Error>(0, message, com::tessarine::core::SPObject());
}

// Joins two path parts, with one separator between them when neither side has one.
std::string joinPath(const std::string& head, const std::string& tail) {
    // An empty part adds no separator, so a relative path does not become an absolute one. When
    // both sides bring a slash both are kept: "www/" and "/a.js" give "www//a.js", a pair that
    // normalizeLocalPath folds afterwards.
    if (head.empty() || tail.empty()) {
        return head + tail;
    }
    if (head.back() == '/' || tail.front() == '/') {
        return head + tail;
    }
    return head + "/" + tail;
}

bool beginsWithSlash(const std::string& text) {
    return !text.empty() && text.front() == '/';
}

// The posted or network callbacks run from the main loop, where an escaping exception ends the program.
template <typename Call> void deliver(const std::string& address, const Call& call) {
    try {
        call();
    } catch (const std::exception& failure) {
        QPLX_LOG_ERROR_MODULE("JS", "Error handing over resource '%s': %s", address, failure.what());
    } catch (...) {
        QPLX_LOG_ERROR_MODULE("JS", "Error handing over resource '%s': Unknown", address);
    }
}

// The application's web utilities; throws when there are none.
com::tessarine::core::util::SPWebUtils webUtilities() {
    const auto application = Application::getInstance();
    const auto webUtils = application ? application->getWebUtils() : nullptr;
    if (!webUtils) {
        QPLX_THROW(com::tessarine::core::IllegalStateException, "No web utilities to load resources with");
    }
    return webUtils;
}

// The application's file system; throws when there is none.
std::shared_ptr<FileSystem> fileSystemFor(const std::string& path) {
    const auto application = Application::getInstance();
    const auto fileSystem = application ? application->getFileSystem() : nullptr;
    if (!fileSystem) {
        QPLX_THROW(com::tessarine::core::IllegalStateException, "There is no file system to read '" + path + "' from");
    }
    return fileSystem;
}

// Declared resources stand for the page's own addresses; a "file:" URL names one file, which is read as it is.
bool asksResourceManager(const WebKitContext::ResourceTarget& target) {
    // locateResource leaves url empty on its storage branch alone, so this test tells a page's own
    // address from a "file:" URL, which keeps its url.
    return target.url.empty();
}

// False means that the call was not queued and will not run.
bool postToMainLoop(const com::tessarine::core::util::Scheduler::Call& call) {
    const auto application = Application::getInstance();
    const auto scheduler = application ? application->getScheduler() : nullptr;
    if (!scheduler) {
        QPLX_LOG_ERROR_MODULE("JS", "No scheduler to call a resource load back with");
        return false;
    }
    scheduler->callFunctionAfterDelay(call, 0);
    return true;
}

} // namespace

void WebKitContext::setLocationURL(const std::string& url) {
    locationURL = url;
}

const std::string& WebKitContext::getLocationURL() const {
    return locationURL;
}

std::string WebKitContext::getLocationPathname() const {
    if (baseIsURL) {
        // A location outside the base's origin has no path relative to it.
        return locationURL.compare(0, baseRoot.size(), baseRoot) == 0 ? locationURL.substr(baseRoot.size())
                                                                      : std::string();
    }
    const std::string::size_type slash = baseFolder.find('/');
    return slash != std::string::npos ? baseFolder.substr(slash) : baseFolder;
}

std::string WebKitContext::getLocationOrigin() const {
    const std::string& page = locationURL.empty() ? baseFolder : locationURL;
    const std::string::size_type scheme = page.find("://");
    const std::string::size_type pathStart = page.find('/', scheme != std::string::npos ? scheme + 3 : 0);
    return page.substr(0, pathStart);
}

void WebKitContext::setBaseLocation(FileSystem::StorageType storage, const std::string& path) {
    storageType = storage;
    baseIsURL = isURL(path);
    if (baseIsURL) {
        const std::string::size_type lastSlash = path.rfind('/');
        const std::string::size_type scheme = path.find("://");
        if (lastSlash == std::string::npos || (scheme != std::string::npos && scheme + 3 >= lastSlash)) {
            // Only the slashes of "://": the whole text is the origin.
            baseFolder = path + "/";
            baseRoot = baseFolder;
            return;
        }
        baseFolder = path.substr(0, lastSlash + 1);
        const std::string::size_type pathStart = path.find('/', scheme != std::string::npos ? scheme + 3 : 0);
        baseRoot = pathStart != std::string::npos ? path.substr(0, pathStart) : path;
        return;
    }
    // A storage path is taken as a folder even without a closing slash: game/www gives the folder
    // game/www/ and the root game. A path that begins with a slash has an empty root, since its
    // first slash is at position 0.
    baseFolder = !path.empty() && path.back() == '/' ? path : path + "/";
    baseRoot = path.substr(0, path.find('/'));
}

FileSystem::StorageType WebKitContext::getStorageType() const {
    return storageType;
}

int32 WebKitContext::getBaseLocationType() const {
    return baseIsURL ? 1 : 0;
}

void WebKitContext::setDecipherKey(const std::string& key) {
    decipherKey = key;
}

const std::string& WebKitContext::getDecipherKey() const {
    return decipherKey;
}

// Erases everything up to the end of localPseudoHost, scheme included, and keeps the path with its
// leading slash, so such an address ending in /img/a.png becomes /img/a.png and later resolves
// against baseRoot. Text without that host is left as it is.
void WebKitContext::stripLocalHost(std::string& text) {
    const std::string::size_type host = text.find(localPseudoHost);
    if (host != std::string::npos) {
        text.erase(0, host + localPseudoHost.size());
    }
}

// The query is cut first, so that a double slash inside it is not the one found. Then one slash of
// the first pair goes, the seam joinPath can leave: www//a.js?v=2 becomes www/a.js.
void WebKitContext::normalizeLocalPath(std::string& text) {
    const std::string::size_type query = text.find('?');
    if (query != std::string::npos) {
        text.erase(query);
    }
    const std::string::size_type doubled = text.find("//");
    if (doubled != std::string::npos) {
        text.erase(doubled, 1);
    }
}

// Gives a URL under a URL base and otherwise a path with the storage's own root in front. That
// local result differs from what resolveLocalResource gives, which is relative to the storage, so
// the two must not be exchanged. Without web utilities, base and address are simply joined.
std::string WebKitContext::resolveResourcePath(const std::string& address) {
    std::string resolved = address;
    stripLocalHost(resolved);
    if (isURL(resolved)) {
        return resolved;
    }
    if (baseIsURL) {
        const std::string& base = beginsWithSlash(resolved) ? baseRoot : baseFolder;
        const auto application = Application::getInstance();
        const auto webUtils = application ? application->getWebUtils() : nullptr;
        return webUtils ? webUtils->resolveURL(base, resolved) : base + resolved;
    }
    const auto application = Application::getInstance();
    const auto fileSystem = application ? application->getFileSystem() : nullptr;
    const std::string root = fileSystem ? fileSystem->getStoragePath(storageType) : std::string();
    resolved = joinPath(joinPath(root, beginsWithSlash(resolved) ? baseRoot : baseFolder), resolved);
    normalizeLocalPath(resolved);
    return resolved;
}

// Rewrites both arguments: path comes in as an address and leaves relative to storage. With the
// base folder game/www/, img/a.png becomes game/www/img/a.png, while /img/a.png becomes
// game/img/a.png through the root. URLs are reported with EXTERNAL_STORAGE.
void WebKitContext::resolveLocalResource(FileSystem::StorageType& storage, std::string& path) {
    stripLocalHost(path);
    if (isURL(path)) {
        storage = FileSystem::EXTERNAL_STORAGE;
        return;
    }
    if (baseIsURL) {
        storage = FileSystem::EXTERNAL_STORAGE;
        path = resolveResourcePath(path);
        return;
    }
    storage = storageType;
    path = joinPath(beginsWithSlash(path) ? baseRoot : baseFolder, path);
    normalizeLocalPath(path);
}

// Decides where an address is read from, and the load methods act on the answer. A network target
// has url and isNetwork; a "file:" URL has url, storage and path; a storage address has storage
// and path with url empty. It throws when there is no file system to confine a local path in, so
// the load methods call it inside their try blocks.
WebKitContext::ResourceTarget WebKitContext::locateResource(const std::string& address) {
    std::string local = address;
    stripLocalHost(local);
    ResourceTarget target;
    if (baseIsURL || isURL(local)) {
        target.url = resolveResourcePath(address);
        if (!StorageConfinement::isFileURL(target.url)) {
            target.isNetwork = true;
            return target;
        }
        // A "file:" URL is no network address: it names a file of this machine, which the game may read only in
        // its own storage.
        const std::string path = StorageConfinement::pathOfFileURL(target.url);
        const StorageConfinement::Location location = StorageConfinement(*fileSystemFor(path)).locate(path);
        target.storage = location.storage;
        target.path = location.path;
        return target;
    }
    target.path = address;
    // Cuts the query before the percent decoding below, so an encoded question mark stays part of
    // the name: a%3Fb.png?v=1 becomes a%3Fb.png and then a?b.png. Decoding first would cut the
    // name down to a.
    resolveLocalResource(target.storage, target.path);
    // Read as a browser reads a page's addresses, "a%20b.png" is "a b.png"; the check is made of the name read.
    target.path = com::tessarine::core::util::StringUtils::percentDecode(target.path);
    StorageConfinement(*fileSystemFor(target.path)).confine(target.storage, target.path);
    return target;
}

std::string WebKitContext::cookWebCopyFileName(const std::string& url) {
    std::string copy = url;
    if (isURL(copy)) {
        const std::string::size_type folder = copy.find(baseFolder);
        if (folder != std::string::npos && !baseFolder.empty()) {
            copy.erase(folder, baseFolder.size());
        }
    }
    const std::string::size_type query = copy.rfind('?');
    if (query != std::string::npos) {
        copy.erase(query);
    }
    const auto application = Application::getInstance();
    const auto fileSystem = application ? application->getFileSystem() : nullptr;
    std::string path = "webcopier/" + copy;
    try {
        path = fileSystem ? fileSystem->getFullPath(FileSystem::INTERNAL_STORAGE, path) : path;
    } catch (const std::exception& failure) {
        QPLX_LOG_ERROR_MODULE("JS", "Web Copier cannot place '%s': %s", url, failure.what());
    }
    QPLX_LOG_INFO_MODULE("JS", "Web Copier: %s", path);
    return path;
}

// Blocks until the data is there. A failure is thrown, and a load without data returns an empty
// Data object, so the result is not null.
SPData WebKitContext::loadResource(const std::string& address) {
    SPError error;
    SPData data;
    try {
        const ResourceTarget target = locateResource(address);
        if (target.isNetwork) {
            const SPXMLHttpRequest request = openRequest(target.url, false, reloadRevalidatingCache);
            request->send(SPData());
            error = request->getResponseError();
            data = error ? SPData() : request->getResponseData(true);
        } else {
            data = readLocalData(target.storage, target.path, asksResourceManager(target), error);
        }
    } catch (const std::exception& failure) {
        error = makeError(failure.what());
    }
    // Stands outside the try block because failLoad throws: inside it, the catch above would take
    // that exception for one more load failure.
    if (error) {
        std::string shown = address;
        stripLocalHost(shown);
        failLoad(shown, error);
    }
    return data ? data : std::make_shared<com::tessarine::core::Data>(0);
}

// The text counterpart of loadResource; its local branch goes through readLocalText, which may
// decipher the file. encodingOut is written after a successful load only, because failLoad leaves
// by exception before that point.
std::string WebKitContext::loadResourceString(const std::string& address, bool warnEncoding,
                                              StringEncoding* encodingOut) {
    std::string local = address;
    stripLocalHost(local);
    SPError error;
    std::string text;
    StringEncoding encoding = com::tessarine::core::util::STRING_ENCODING_PROPRIETARY;
    try {
        const ResourceTarget target = locateResource(address);
        if (target.isNetwork) {
            const SPXMLHttpRequest request = openRequest(target.url, false, reloadIgnoringCache);
            request->send(SPData());
            error = request->getResponseError();
            if (!error) {
                text = request->getResponseText(&encoding, true);
            }
        } else {
            text = readLocalText(address, target, encoding, error);
        }
    } catch (const std::exception& failure) {
        error = makeError(failure.what());
    }
    if (error) {
        failLoad(local, error);
    }
    if (encodingOut != nullptr) {
        *encodingOut = encoding;
    }
    if (warnEncoding) {
        showEncodingWarning(address, encoding);
    }
    return text;
}

// A local file is read during this call and its delivery is posted to the main loop; a network
// answer arrives through loadResourceAsyncResponseReceived. Failures are handed to callback as an
// error with null data instead of being thrown.
void WebKitContext::loadResourceAsync(const std::string& address, const LoadResourceAsyncCallback& callback) {
    SPError error;
    SPData data;
    try {
        const ResourceTarget target = locateResource(address);
        if (target.isNetwork) {
            // Address and callback are captured by copy because the completion outlives this call.
            // An empty error means that the request is under way and will report by itself, so the
            // method has to return; going on would call callback a second time.
            error = startAsynchronousRequest(target.url, [this, address, callback](const SPXMLHttpRequest& answered) {
                loadResourceAsyncResponseReceived(address, callback, answered);
            });
            if (!error) {
                return;
            }
        } else {
            data = readLocalData(target.storage, target.path, asksResourceManager(target), error);
        }
    } catch (const std::exception& failure) {
        error = makeError(failure.what());
    }
    if (error) {
        QPLX_LOG_ERROR_MODULE("JS", "GET RESOURCE '%s': %s", address, error->getMessage());
    }
    postToMainLoop([address, callback, data, error]() { deliver(address, [&] { callback(data, error); }); });
}

// Takes the same two paths as loadResourceAsync. If the load fails before any text is decoded,
// callback gets an empty text and the starting value STRING_ENCODING_PROPRIETARY with the error.
void WebKitContext::loadResourceStringAsync(const std::string& address, const LoadResourceStringAsyncCallback& callback,
                                            bool warnEncoding) {
    SPError error;
    StringEncoding encoding = com::tessarine::core::util::STRING_ENCODING_PROPRIETARY;
    std::string text;
    try {
        const ResourceTarget target = locateResource(address);
        if (target.isNetwork) {
            error = startAsynchronousRequest(
                target.url, [this, address, warnEncoding, callback](const SPXMLHttpRequest& answered) {
                    loadResourceStringAsyncResponseReceived(address, warnEncoding, callback, answered);
                });
            if (!error) {
                return;
            }
        } else {
            text = readLocalText(address, target, encoding, error);
        }
    } catch (const std::exception& failure) {
        error = makeError(failure.what());
    }
    if (error) {
        QPLX_LOG_ERROR_MODULE("JS", "GET RESOURCE '%s': %s", address, error->getMessage());
    }
    postToMainLoop(
        [address, callback, text, encoding, error]() { deliver(address, [&] { callback(text, encoding, error); }); });
}

void WebKitContext::loadResourceAsyncResponseReceived(const std::string& address,
                                                      const LoadResourceAsyncCallback& callback,
                                                      const SPXMLHttpRequest& request) {
    const SPError error = request->getResponseError();
    if (error) {
        QPLX_LOG_ERROR_MODULE("JS", "GET RESOURCE '%s': %s", address, error->getMessage());
    }
    // The body of a failed answer is not handed over here, unlike in the string variant below.
    const SPData data = error ? SPData() : request->getResponseData(true);
    deliver(address, [&] { callback(data, error); });
}

void WebKitContext::loadResourceStringAsyncResponseReceived(const std::string& address, bool warnEncoding,
                                                            const LoadResourceStringAsyncCallback& callback,
                                                            const SPXMLHttpRequest& request) {
    const SPError error = request->getResponseError();
    StringEncoding encoding = com::tessarine::core::util::STRING_ENCODING_PROPRIETARY;
    // Read also for an error status: the page's answer may explain it.
    const std::string text = request->getResponseText(&encoding, true);
    if (warnEncoding) {
        showEncodingWarning(address, encoding);
    }
    if (error) {
        QPLX_LOG_ERROR_MODULE("JS", "GET RESOURCE '%s': %s", address, error->getMessage());
    }
    deliver(address, [&] { callback(text, encoding, error); });
}

// The six Unicode encodings listed pass silently and others fall to the default branch,
// STRING_ENCODING_PROPRIETARY included. This is advice in the log; the loaded text is handed over
// either way.
void WebKitContext::showEncodingWarning(const std::string& address, StringEncoding encoding) {
    using namespace com::tessarine::core::util;
    switch (encoding) {
    case STRING_ENCODING_UTF8:
    case STRING_ENCODING_UNICODE:
    case STRING_ENCODING_UTF16_BE:
    case STRING_ENCODING_UTF16_LE:
    case STRING_ENCODING_UTF32_BE:
    case STRING_ENCODING_UTF32_LE:
        return;
    default:
        QPLX_LOG_WARNING_MODULE("JS", "It's recommended to use utf8 or utf16 encoding. Loaded '%s' with '%s' encoding.",
                                address, stringEncodingName(encoding));
    }
}

// The choice between storage and network rests on this test. The static check serves when there is
// no application or it has no web utilities.
bool WebKitContext::isURL(const std::string& text) const {
    const auto application = Application::getInstance();
    const auto webUtils = application ? application->getWebUtils() : nullptr;
    return webUtils ? webUtils->isURL(text) : com::tessarine::core::util::WebUtils::isValidURL(text);
}

// Prepares a GET without user name or password but does not send it: the synchronous loads call
// send themselves, and startAsynchronousRequest passes the request to the web utilities.
SPXMLHttpRequest WebKitContext::openRequest(const std::string& url, bool async, int32 cachePolicy) {
    const SPXMLHttpRequest request = com::tessarine::core::net::XMLHttpRequest::create();
    request->setTimeout(async ? asynchronousTimeoutMilliseconds : synchronousTimeoutMilliseconds);
    request->setCachePolicy(cachePolicy);
    request->open("GET", url, async, std::string(), std::string());
    return request;
}

SPError
WebKitContext::startAsynchronousRequest(const std::string& url,
                                        const com::tessarine::core::util::WebUtils::RequestCallback& completion) {
    try {
        const SPXMLHttpRequest request = openRequest(url, true, reloadRevalidatingCache);
        webUtilities()->readContentsOfURLAsync(request, completion,
                                               com::tessarine::core::util::WebUtils::RequestCallback());
        return SPError();
    } catch (const std::exception& failure) {
        // Reported as any failed load: logged and called back by the caller on the next pass.
        return makeError(failure.what());
    }
}

// Asks the resource manager first when told to, so a declared resource hides a file of the same
// path. Failures of the lookup or the read come back as error with null data. error is written on
// failure only, so the caller must pass it in empty.
SPData WebKitContext::readLocalData(FileSystem::StorageType storage, const std::string& path, bool askResourceManager,
                                    SPError& error) {
    const auto application = Application::getInstance();
    try {
        const auto resources = application && askResourceManager ? application->getResourceManager() : nullptr;
        const SPData declared = resources ? resources->loadResource(path, nullptr) : SPData();
        if (declared) {
            return declared;
        }
        const auto fileSystem = application ? application->getFileSystem() : nullptr;
        // The walk beneath the root is the one look at the path: a link out is refused before anything it leads to
        // is looked at, whether or not that is there. What is read is the very file the walk found.
        platform::OpenedFile file =
            fileSystem ? StorageConfinement(*fileSystem).openIfFile(storage, path) : platform::OpenedFile();
        // A file that is not there and a missing file system both end as fileNotFound, whereas an
        // exception keeps its own message. readLocalText depends on that difference.
        if (!file.isOpen()) {
            error = makeError(fileNotFound);
            return SPData();
        }
        return StorageConfinement::readAll(file, path);
    } catch (const std::exception& failure) {
        error = makeError(failure.what());
    } catch (...) {
        error = makeError("Unknown");
    }
    return SPData();
}

// With a decipher key set, the ciphered twin is preferred: main.js.cdf is read and deciphered if
// it can be opened, else main.js is read as it stands. When error is set on return, the text is
// empty.
std::string WebKitContext::readLocalText(const std::string& address, const ResourceTarget& target,
                                         StringEncoding& encoding, SPError& error) {
    encoding = com::tessarine::core::util::STRING_ENCODING_PROPRIETARY;
    const FileSystem::StorageType storage = target.storage;
    std::string path = target.path;
    const auto application = Application::getInstance();
    const auto fileSystem = application ? application->getFileSystem() : nullptr;
    bool deciphering = false;
    if (!decipherKey.empty() && fileSystem) {
        try {
            // The twin is read in the file's place, so it is looked for inside the storage root as the file is.
            deciphering = StorageConfinement(*fileSystem).openIfFile(storage, path + cipheredTwinSuffix).isOpen();
        } catch (const std::exception& refused) {
            error = makeError(refused.what());
            return std::string();
        }
    }
    if (deciphering) {
        path += cipheredTwinSuffix;
    }
    // False keeps the resource manager out of it: text comes from the storage file even where a
    // declared resource has the same path.
    SPData data = readLocalData(storage, path, false, error);
    if (error && error->getMessage() != fileNotFound) {
        // A read that failed on an existing file is tried once more.
        error.reset();
        // error had to be reset first because readLocalData does not clear it on success; left in
        // place, a good second read would still count as a failure.
        data = readLocalData(storage, path, false, error);
    }
    if (error) {
        return std::string();
    }
    if (deciphering) {
        try {
            const auto cipher = application->getCipher();
            if (!cipher) {
                QPLX_THROW(com::tessarine::core::IllegalStateException, "No cipher");
            }
            data = cipher->decipherWithPassword(data, decipherKey);
        } catch (const std::exception& failure) {
            QPLX_LOG_ERROR_MODULE("JS", "Error deciphering '%s': %s", address, failure.what());
        }
    }
    // Reached after a successful read, which needs an application with a file system, so
    // application is used here without a test.
    const auto stringUtils = application->getStringUtils();
    if (!stringUtils || !data) {
        error = makeError(stringUtils ? fileNotFound : "No string utilities");
        return std::string();
    }
    return stringUtils->dataToStringDetectingEncoding(data, &encoding);
}

// Does not return, and error must be set, since its message goes into both the log and the
// exception.
void WebKitContext::failLoad(const std::string& address, const SPError& error) {
    QPLX_LOG_ERROR_MODULE("JS", "GET RESOURCE '%s': %s", address, error->getMessage());
    QPLX_THROW(com::tessarine::core::IllegalStateException, error->getMessage());
}

// ---- End of resource loading ----

// ---- The scene renderer, touches and clicks -----------------------------------------------------

void WebKitContext::createSceneRenderer(const std::shared_ptr<WebKitVirtualTimeline>& timeline,
                                        const SPWebKitNode& body) {
    // Noted before the reset, because a renderer that replaces another is given its size here,
    // while a first one is made without calling init.
    const bool existed = static_cast<bool>(sceneRenderer);
    sceneRenderer.reset(); // the old screen context goes before the new one is made
    const auto application = com::tessarine::core::framework::Application::getInstance();
    if (!application || !application->getGLContext()) {
        // Nothing to draw on (a program without a screen): scripts still run, and the screen size is the application's.
        QPLX_LOG_DEBUG_MODULE("JS", "No GL context: the page has no scene renderer");
        return;
    }
    sceneRenderer = std::make_shared<WebKitSceneRenderer>(timeline, body);
    if (existed) {
        sceneRenderer->init(static_cast<int32>(application->getWidthInPixels()),
                            static_cast<int32>(application->getHeightInPixels()));
    }
}

SPWebKitSceneRenderer WebKitContext::getSceneRenderer() const {
    return sceneRenderer;
}

// Until createSceneRenderer runs again, getScreenSize falls back to the application's pixels and
// clearScene does nothing.
void WebKitContext::releaseSceneRenderer() {
    sceneRenderer.reset();
}

void WebKitContext::clearScene() {
    if (sceneRenderer) {
        sceneRenderer->clearScene();
    }
}

void WebKitContext::dispatchTouchStart(const std::vector<com::tessarine::core::input::SPTouch>& touches) {
    dispatchTouches(touches, "touchstart");
}

void WebKitContext::dispatchTouchMove(const std::vector<com::tessarine::core::input::SPTouch>& touches) {
    dispatchTouches(touches, "touchmove");
}

void WebKitContext::dispatchTouchEnd(const std::vector<com::tessarine::core::input::SPTouch>& touches) {
    dispatchTouches(touches, "touchend");
}

void WebKitContext::dispatchTouchCancel(const std::vector<com::tessarine::core::input::SPTouch>& touches) {
    dispatchTouches(touches, "touchcancel");
}

void WebKitContext::dispatchClick(const com::tessarine::core::Point2D& point) {
    dispatchTap(point, "click");
}

void WebKitContext::dispatchDoubleClick(const com::tessarine::core::Point2D& point) {
    dispatchTap(point, "dblclick");
}

// Starts at the window, the top of the node tree, although touches are routed from the body.
void WebKitContext::forgetActiveTouches() {
    const SPWebKitNode window = getWindowNode();
    if (window) {
        window->resetTouchesRecursively();
    }
}

// change is signed, so the same method adds and takes back. anyTouchCaptured is right only while
// each addition is matched by an equal subtraction.
void WebKitContext::countCapturedTouches(int64 change) {
    capturedTouchCount += change;
}

bool WebKitContext::anyTouchCaptured() const {
    return capturedTouchCount > 0;
}

// The screen scale turns the point into pixels and the viewport scale turns pixels into page
// units. With a screen scale of 3 and a viewport scale of 1.5, x = 100 is pixel 300 and page unit
// 200.
com::tessarine::core::Point2D WebKitContext::toPageUnits(const com::tessarine::core::Point2D& point) const {
    return com::tessarine::core::Point2D(point.x * screenScale / viewportScale, point.y * screenScale / viewportScale);
}

// Empty touch pointers are skipped and the rest go to the body as one list in their given order.
// Exceptions end in the log and do not reach the caller.
void WebKitContext::dispatchTouches(const std::vector<com::tessarine::core::input::SPTouch>& touches,
                                    const char* type) {
    try {
        WebKitNode::TouchList routed;
        for (const com::tessarine::core::input::SPTouch& touch : touches) {
            if (!touch) {
                continue;
            }
            const com::tessarine::core::Point2D page = toPageUnits(touch->getPosition());
            // Writes page units into the shared touch object itself, so other holders of the touch
            // see the converted position. Sending it again without a fresh position would convert
            // it twice.
            touch->update(page.x, page.y, touch->getTapCount());
            routed.push_back(touch);
        }
        const SPWebKitNode body = getBody();
        if (!body) {
            QPLX_LOG_ERROR_MODULE("JS", "No body to send %s to", type);
            return;
        }
        body->dispatchTouchesRecursively(routed, type);
    } catch (const std::exception& failure) {
        QPLX_LOG_ERROR_MODULE("JS", "Native error dispatching %s: %s", type, failure.what());
    } catch (...) {
        QPLX_LOG_ERROR_MODULE("JS", "Native error dispatching %s", type);
    }
}

// Needs a window but no body, unlike dispatchTouches. The point is converted here, so callers pass
// it in the same units as touches.
void WebKitContext::dispatchTap(const com::tessarine::core::Point2D& point, const char* type) {
    try {
        const SPWebKitNode window = getWindowNode();
        if (!window) {
            QPLX_LOG_ERROR_MODULE("JS", "No window to send %s to", type);
            return;
        }
        window->dispatchMouseEventAt(toPageUnits(point), type);
    } catch (const std::exception& failure) {
        QPLX_LOG_ERROR_MODULE("JS", "Native error dispatching %s: %s", type, failure.what());
    } catch (...) {
        QPLX_LOG_ERROR_MODULE("JS", "Native error dispatching %s", type);
    }
}

// ---- End of the scene renderer, touches and clicks ----------------------------------------------

// ---- Native extensions under the global "ext" object --------------------------------------------

namespace {

// Runs step of the named extension; a failure is logged as "<action> extension '<name>': <text>" and answers false.
template <typename Step> bool extensionStep(const char* action, const SPJavaScriptExtension& extension, Step step) {
    // Exceptions of step stop here, so one failing extension does not keep the callers' loops from
    // the next. The extension must not be null, as its name is read for the log.
    try {
        step();
        return true;
    } catch (const std::exception& failure) {
        QPLX_LOG_ERROR_MODULE("JS", "%s extension '%s': %s", action, extension->getExtensionName(), failure.what());
    } catch (...) {
        QPLX_LOG_ERROR_MODULE("JS", "%s extension '%s': Unknown", action, extension->getExtensionName());
    }
    return false;
}

} // namespace

// Records the extension without exposing it. injectExtensions does nothing while others are
// injected, so an extension added after that waits until the context is reset.
void WebKitContext::addJavaScriptExtension(const SPJavaScriptExtension& extension) {
    if (!extension) {
        QPLX_LOG_ERROR_MODULE("JS", "An empty extension is not registered");
        return;
    }
    extensions.push_back(extension);
}

// A call while extensions are injected changes nothing; withdrawExtensions empties the list and so
// allows the next injection. If every extension fails, the list stays empty and a later call tries
// them again.
void WebKitContext::injectExtensions() {
    if (!injectedExtensions.empty() || extensions.empty()) {
        return;
    }
    if (globalContext == nullptr) {
        QPLX_LOG_ERROR_MODULE("JS", "No global context to inject the extensions into");
        return;
    }
    for (const SPJavaScriptExtension& extension : extensions) {
        const auto injected = std::make_shared<ext::JSExtensionInjected>(extension);
        const bool exposed = extensionStep("Could not expose", extension, [&] {
            // The script object is made last, so scripts cannot reach an extension before it is
            // initialized and has its delegate.
            extension->extensionInit();
            extension->addExtensionDelegate(injected);
            ext::JSExtension::makeExtensionObject(globalContext, extension->getExtensionName(), injected);
        });
        if (exposed) {
            injectedExtensions.push_back(injected);
        } else {
            // Takes the delegate back whichever of the three steps failed. The extension is not
            // listed as injected, so withdrawExtensions will pass it over.
            extensionStep("Could not withdraw", extension, [&] { extension->removeExtensionDelegate(injected); });
        }
    }
}

// Has to be called for each context after injectExtensions, since neither that method nor
// resetGlobalContext releases the queued events.
void WebKitContext::setExtensionsReady() {
    // A copy: a listener may end the context while the queued events are delivered.
    const auto injected = injectedExtensions;
    for (const auto& object : injected) {
        object->releaseQueuedEvents();
    }
}

void WebKitContext::withdrawExtensions() {
    std::vector<std::shared_ptr<ext::JSExtensionInjected>> injected;
    // The member is emptied before any extension is called, so a nested call finds nothing left to
    // withdraw. The extensions themselves stay registered in extensions and can be injected into
    // the next context.
    injected.swap(injectedExtensions);
    for (const auto& object : injected) {
        const SPJavaScriptExtension& extension = object->getExtension();
        // The delegate is removed after extensionEnd, so it is still in place while the extension
        // ends. The two steps are guarded separately, and a failure to end does not leave the
        // delegate behind.
        extensionStep("Could not end", extension, [&] { extension->extensionEnd(); });
        extensionStep("Could not withdraw", extension, [&] { extension->removeExtensionDelegate(object); });
    }
}

// ---- End of native extensions -------------------------------------------------------------------

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
