#include "com/tessarine/service/js/core/JSWebGLRenderingContext.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/NumberCast.h"
#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/GLContext.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/core/BindingCall.h"
#include "com/tessarine/service/js/core/CanvasContextRecord.h"
#include "com/tessarine/service/js/core/JSCanvas.h"
#include "com/tessarine/service/js/core/JSImage.h"
#include "com/tessarine/service/js/core/JSImageData.h"
#include "com/tessarine/service/js/core/JSWebGLDefinitionsHelper.h"
#include "com/tessarine/service/js/core/WebGLConstants.h"
#include "com/tessarine/service/js/core/WebGLDrawRanges.h"
#include "com/tessarine/service/js/core/WebGLFrameFlags.h"
#include "com/tessarine/service/js/core/WebGLImageSource.h"
#include "com/tessarine/service/js/core/WebGLPixelTransfer.h"
#include "com/tessarine/service/js/core/WebGLStateDefender.h"
#include "com/tessarine/service/js/core/WebGLStorage.h"
#include "com/tessarine/service/js/engine/TypedArrays.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "com/tessarine/service/js/utils/TypedArrayOrSequence.h"
#include "com/tessarine/service/js/utils/TypedArrayUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::IllegalArgumentException;
using com::tessarine::core::IllegalStateException;
using com::tessarine::core::numberCast;
using com::tessarine::core::Rectangle;
using com::tessarine::core::graphics::GraphicsContext;
using com::tessarine::core::graphics::SPGraphicsContext;
using utils::JSUtilities;

namespace {

/*
 The record of one context object: the graphics context it draws into (the
 base), the unpack flags of image uploads, and the error that a refused call
 leaves for getError, reported before GL's own as GL keeps its first error.
*/
class WebGLRenderingContext : public CanvasContextRecord {
public:
    explicit WebGLRenderingContext(const SPGraphicsContext& graphicsContext)
        : CanvasContextRecord(graphicsContext), unpackFlipY(false), unpackPremultiplyAlpha(false),
          syntheticError(GL_NO_ERROR) {}

    // A resized canvas draws into a new framebuffer: WebGL follows it when it was drawing into the old one.
    void setGraphicsContext(const SPGraphicsContext& newGraphicsContext) override {
        const SPGraphicsContext& old = getGraphicsContext();
        const uint32 oldFramebuffer = old ? old->getFramebufferName() : 0;
        const bool hadGraphics = static_cast<bool>(old);
        CanvasContextRecord::setGraphicsContext(newGraphicsContext);
        if (hadGraphics && newGraphicsContext && !isDestroyed()) {
            webGLStateDefender.retargetFramebuffer(oldFramebuffer, newGraphicsContext->getFramebufferName());
        }
    }

    void recordError(GLenum error) {
        if (syntheticError == GL_NO_ERROR) {
            syntheticError = error;
        }
    }

    uint32 framebufferName() const {
        const SPGraphicsContext& graphics = getGraphicsContext();
        return graphics ? graphics->getFramebufferName() : 0;
    }

    bool unpackFlipY;
    bool unpackPremultiplyAlpha;
    GLenum syntheticError;
};

// Process-wide state of the binding, main thread only.
bool webGLStateDefenderReset = false;

const uint32 clearBuffersMask = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;

WebGLRenderingContext* recordOf(JSContextRef ctx, JSValueRef value) {
    return static_cast<WebGLRenderingContext*>(JSWebGLRenderingContext::getRecord(ctx, value));
}

// Where a WebGL object argument keeps its GL name. Wrapper kinds may be mixed: any GL wrapper gives its name.
struct Held {
    uint32* value = nullptr;
    bool owning = true;
};

template <typename Wrapper> bool findHeld(JSContextRef ctx, JSValueRef value, Held& held) {
    typename Wrapper::PrivateData* data = Wrapper::getPrivateData(ctx, value);
    if (data == nullptr) {
        return false;
    }
    held.value = &data->value;
    held.owning = data->owning;
    return true;
}

Held heldObject(JSContextRef ctx, JSValueRef value) {
    Held held;
    if (value == nullptr || !JSValueIsObject(ctx, value)) {
        return held;
    }
    findHeld<JSWebGLProgram>(ctx, value, held) || findHeld<JSWebGLShader>(ctx, value, held) ||
        findHeld<JSWebGLBuffer>(ctx, value, held) || findHeld<JSWebGLTexture>(ctx, value, held) ||
        findHeld<JSWebGLFramebuffer>(ctx, value, held) || findHeld<JSWebGLRenderbuffer>(ctx, value, held);
    return held;
}

// The wrapper a binding call was given, which the binding then keeps alive; null for anything that is no GL object.
JSObjectRef boundWrapper(JSContextRef ctx, JSValueRef value) {
    return heldObject(ctx, value).value != nullptr ? JSValueToObject(ctx, value, nullptr) : nullptr;
}

// A binding call with WebGL's readings: GL numbers, WebGL objects as their GL names, arrays of numbers.
struct Call : BindingCall {
    GLenum e(size_t index) const { return numberCast<GLenum>(number(index)); }
    GLint i(size_t index) const { return numberCast<GLint>(number(index)); }
    GLfloat f(size_t index) const { return static_cast<GLfloat>(number(index)); }
    GLboolean b(size_t index) const { return boolean(index) ? GL_TRUE : GL_FALSE; }
    std::string str(size_t index) const { return string(index); }
    // Whether the argument is a WebGL object whose GL object is deleted: it names nothing any more.
    bool deleted(size_t index) const {
        const Held held = heldObject(ctx, at(index));
        return held.value != nullptr && *held.value == 0;
    }
    // The GL name of a WebGL object; 0 for null, undefined and objects that are no WebGL object.
    GLuint obj(size_t index) const {
        const Held held = heldObject(ctx, at(index));
        if (held.value != nullptr) {
            return *held.value;
        }
        const JSWebGLUniformLocation::PrivateData* location = JSWebGLUniformLocation::getPrivateData(ctx, at(index));
        return location != nullptr ? static_cast<GLuint>(location->value) : 0;
    }
    // A uniform location; -1 (which GL ignores) for null, undefined and objects that are no location.
    GLint loc(size_t index) const {
        const JSWebGLUniformLocation::PrivateData* location = JSWebGLUniformLocation::getPrivateData(ctx, at(index));
        if (location != nullptr) {
            return location->value;
        }
        const Held held = heldObject(ctx, at(index));
        return held.value != nullptr ? static_cast<GLint>(*held.value) : -1;
    }
    utils::TypedArrayOrSequence<float32> floats(size_t index) const {
        return utils::TypedArrayOrSequence<float32>::FromJSValue(ctx, at(index));
    }
    utils::TypedArrayOrSequence<int32> ints(size_t index) const {
        return utils::TypedArrayOrSequence<int32>::FromJSValue(ctx, at(index));
    }
    WebGLRenderingContext* record() const { return recordOf(ctx, self); }

    // A refused call: GL's error code for getError, no GL call.
    JSValueRef refuse(GLenum error) const {
        WebGLRenderingContext* const context = record();
        if (context != nullptr) {
            context->recordError(error);
        }
        return nullptr;
    }
};

// Raised where the count decides the form (texImage2D, texSubImage2D): the script gets the bare TypeError text.
struct WrongArgumentCount : std::exception {
    const char* what() const noexcept override { return BindingCall::notEnoughArgumentsText; }
};

enum class Shortfall {
    THROWS, // too few arguments raise "TypeError: Not enough arguments"
    SILENT, // too few arguments return undefined quietly
};

/*
 What every function does around its own work: put WebGL's GL state back
 after 2D drawing, check the argument count, run body and turn a failure
 into the script string "<name> <reason>". body answers its result, or null
 for undefined.
*/
template <typename Body>
JSValueRef frame(const char* name, size_t minimum, Shortfall shortfall, JSContextRef ctx, JSObjectRef self,
                 size_t count, const JSValueRef args[], JSValueRef* exception, Body body) {
    if (!GraphicsContext::isExternalRendererActive()) {
        webGLStateDefender.restoreWebGLState();
    }
    const Call call{{ctx, self, count, args, exception}};
    if (count < minimum) {
        return shortfall == Shortfall::THROWS ? call.failNotEnoughArguments() : call.undefined();
    }
    try {
        const JSValueRef result = body(call);
        return result != nullptr ? result : call.undefined();
    } catch (const WrongArgumentCount& failure) {
        return call.fail(failure.what());
    } catch (const std::exception& failure) {
        return call.fail((std::string(name) + " " + failure.what()).c_str());
    }
}

// The attribute count of the GL context, asked once.
uint32 maxVertexAttribs() {
    static GLint count = 0;
    if (count <= 0) {
        glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &count);
    }
    return count > 0 ? static_cast<uint32>(count) : WebGLStateDefender::maxAttribs;
}

// The texture units of the GL context, asked once.
uint32 textureUnitCount() {
    static GLint count = 0;
    if (count <= 0) {
        glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &count);
    }
    return count > 0 ? static_cast<uint32>(count) : 8;
}

void defineConstants(JSContextRef ctx, JSObjectRef object) {
    for (const WebGLConstants::Entry* entry = WebGLConstants::begin(); entry != WebGLConstants::end(); ++entry) {
        JSUtilities::setPropertyAsValue(ctx, object, entry->name, JSValueMakeNumber(ctx, entry->value), false);
    }
}

// The create pattern: a new wrapper of the generated name, null for 0.
template <typename Wrapper> JSValueRef wrapName(const Call& call, GLuint name) {
    if (name == 0) {
        return call.makeNull();
    }
    return Wrapper::JSClass()->makeObjectWithTypedData(call.ctx, name);
}

// The create pattern for an object whose wrapper holds what it owns beside its name (made by makeHeld).
template <typename Wrapper, typename Make> JSValueRef wrapOwning(const Call& call, GLuint name, const Make& makeHeld) {
    const JSValueRef wrapper = wrapName<Wrapper>(call, name);
    typename Wrapper::PrivateData* const data = Wrapper::getPrivateData(call.ctx, wrapper);
    if (data != nullptr) {
        data->holds = makeHeld();
    }
    return wrapper;
}

// A buffer's, texture's or renderbuffer's wrapper: it holds its storage's budget.
template <typename Wrapper> JSValueRef wrapWithStorage(const Call& call, GLuint name) {
    return wrapOwning<Wrapper>(call, name, [] { return std::make_shared<WebGLStorage>(); });
}

// What an argument of Wrapper's kind holds beside its name; nothing for null, undefined and objects of other kinds.
template <typename Wrapper> decltype(Wrapper::PrivateData::holds) heldBy(const Call& call, size_t index) {
    const typename Wrapper::PrivateData* const data = Wrapper::getPrivateData(call.ctx, call.at(index));
    return data != nullptr ? data->holds : decltype(Wrapper::PrivateData::holds)();
}

WebGLObjectHolders& holders() {
    return webGLStateDefender.objectHolders();
}

WebGLPipelineState& pipeline() {
    return webGLStateDefender.pipelineState();
}

// The object a binding or attachment point takes from the argument at index: its GL name, its wrapper (that of any
// GL object, which the point keeps alive) and the storage a wrapper of Wrapper's kind holds.
template <typename Wrapper> WebGLObjectHolders::Object holdable(const Call& call, size_t index) {
    WebGLObjectHolders::Object object;
    object.name = call.obj(index);
    object.wrapper = boundWrapper(call.ctx, call.at(index));
    object.storage = heldBy<Wrapper>(call, index);
    return object;
}

// createShader and createProgram: name 0 with a GL error raises it.
JSValueRef wrapCreated(const Call& call, GLuint name, bool shader) {
    if (name == 0) {
        const GLenum error = glGetError();
        if (error != GL_NO_ERROR) {
            QPLX_LOG_ERROR("OpenGL error 0x%04X", error);
            throw IllegalStateException("OpenGL error '" + std::to_string(error) + "'");
        }
        return call.makeNull();
    }
    return shader ? JSWebGLShader::JSClass()->makeObjectWithTypedData(call.ctx, name)
                  : JSWebGLProgram::JSClass()->makeObjectWithTypedData(call.ctx, name);
}

// The delete pattern: the GL delete of an owned, live name of Wrapper's kind (glDelete, given the name, the context and
// the wrapper), after which the wrapper lets go of all it held. An object of another kind deletes nothing: its name
// means another object here. The answer is the name deleted; 0 when nothing was.
template <typename Wrapper, typename Delete> GLuint deleteHeld(const Call& call, Delete glDelete) {
    typename Wrapper::PrivateData* const data = Wrapper::getPrivateData(call.ctx, call.at(0));
    if (data == nullptr || data->value == 0) {
        return 0;
    }
    if (!data->owning) {
        // A copy from getAttachedShaders: the object the script made owns the name.
        QPLX_LOG_DEBUG_MODULE("JS", "Not deleting %u through an object that does not own it", data->value);
        return 0;
    }
    const GLuint name = data->value;
    const JSObjectRef wrapper = JSValueToObject(call.ctx, call.at(0), nullptr);
    glDelete(name, call.ctx, wrapper);
    Wrapper::releaseData(wrapper);
    return name;
}

// Binds the framebuffer of the canvas the context draws into, the screen's or its own target's, as
// bindFramebuffer(null) does.
void bindCanvasFramebuffer(const Call& call) {
    const WebGLRenderingContext* record = call.record();
    WebGLObjectHolders::Object own;
    own.name = record != nullptr ? record->framebufferName() : 0;
    glBindFramebuffer(GL_FRAMEBUFFER, own.name);
    webGLStateDefender.setFramebuffer(own.name);
    holders().bind(call.ctx, WebGLObjectHolders::FRAMEBUFFER, own);
}

std::string shaderInfoLogText(GLuint shader);
std::string programInfoLogText(GLuint program);

// What the enabled arrays of the current program can feed a draw.
const WebGLDrawRanges::Arrays& feedingArrays() {
    return webGLStateDefender.drawRanges().arrays(webGLStateDefender, maxVertexAttribs());
}

// The modes of drawArrays and drawElements: POINTS to TRIANGLE_FAN.
bool isDrawMode(GLenum mode) {
    return mode <= GL_TRIANGLE_FAN;
}

// The attribute locations program reads: a matrix takes one per column.
std::vector<uint32> activeAttributeLocations(GLuint program) {
    std::vector<uint32> locations;
    GLint active = 0;
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &active);
    for (GLint index = 0; index < active; ++index) {
        char name[500] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(program, static_cast<GLuint>(index), sizeof(name), nullptr, &size, &type, name);
        const GLint location = glGetAttribLocation(program, name);
        if (location < 0) {
            continue; // a built-in input
        }
        const GLint columns = type == GL_FLOAT_MAT2 ? 2 : type == GL_FLOAT_MAT3 ? 3 : type == GL_FLOAT_MAT4 ? 4 : 1;
        for (GLint slot = 0; slot < columns * std::max<GLint>(size, 1); ++slot) {
            locations.push_back(static_cast<uint32>(location + slot));
        }
    }
    return locations;
}

// The holder of the buffer bound to target (ARRAY_BUFFER or ELEMENT_ARRAY_BUFFER).
size_t bufferSlot(GLenum target) {
    return target == GL_ARRAY_BUFFER ? WebGLObjectHolders::ARRAY_BUFFER : WebGLObjectHolders::ELEMENT_ARRAY_BUFFER;
}

// The buffer bound to target (ARRAY_BUFFER or ELEMENT_ARRAY_BUFFER).
GLuint boundBuffer(GLenum target) {
    return target == GL_ARRAY_BUFFER ? webGLStateDefender.getArrayBuffer() : webGLStateDefender.getElementArrayBuffer();
}

com::tessarine::core::util::MemoryBudget& memoryBudget() {
    return WebKitContext::getInstance()->getMemoryBudget();
}

// The storage of an object GL is about to allocate for; null when no wrapper owns the object GL has bound (a name
// bound through an object of another kind, or name 0). Then nothing could hold its charge and the call is refused
// before GL allocates anything, with INVALID_OPERATION as for any object of the wrong kind: the budget's room has
// nothing to do with it.
SPWebGLStorage owned(SPWebGLStorage storage, GLuint name, bool& ownerMissing) {
    ownerMissing = !storage;
    if (!storage) {
        QPLX_LOG_DEBUG_MODULE("JS", "No WebGL object owns the bound name %u: nothing is allocated for it", name);
    }
    return storage;
}

// The error refusing an allocation: no owner for its charge, or no room in the budget.
GLenum refusalOf(bool ownerMissing) {
    return ownerMissing ? GL_INVALID_OPERATION : GL_OUT_OF_MEMORY;
}

// allocate(), tried once more after the engine collected the game's garbage when the budget had no room
// (WebKitContext::retryAfterCollection); allocate looks up what it charges each time, as finalizers may delete GL
// objects. Should a finalizer have drawn with the 2D renderer, WebGL's GL state is put back before the call goes on.
bool withCollection(const std::function<bool()>& allocate) {
    WebKitContext* const context = WebKitContext::getInstance();
    const uint64 collections = context->getForcedCollectionCount();
    const bool allocated = context->retryAfterCollection(allocate);
    if (context->getForcedCollectionCount() != collections && !GraphicsContext::isExternalRendererActive()) {
        webGLStateDefender.restoreWebGLState();
    }
    return allocated;
}

/*
 What the GL takes, for the length of a draw, for each vertex it runs: llvmpipe shades vertices in batches and keeps
 the primitives binned for their tiles until it draws them, whatever the program's varyings. The figure is above the
 peaks measured (bench/webgl_bench.cpp prints them beside this charge): about 110 bytes a vertex at a million points,
 less for larger draws and for indexed meshes.
*/
const uint64 bytesPerDrawnVertex = 128;

/*
 The game's memory budget taken, for the length of a draw, by what the GL allocates to run count vertices; empty, for
 a refusal with OUT_OF_MEMORY before GL is called, when the budget has no room for it. A draw that could not fit even
 an empty budget (a count no array bounds, 1e9 and up) is refused without collecting garbage first, which could not
 make room for it: it would hold the frame for minutes and take more memory than the game was given.
*/
bool chargeDraw(GLint count, com::tessarine::core::util::MemoryBudget::Charge& work) {
    const uint64 bytes = JSWebGLRenderingContext::drawCharge(count);
    if (bytes > memoryBudget().getLimit()) {
        return false;
    }
    return count == 0 || withCollection([&] { return memoryBudget().take(bytes, work); });
}

// The name GL has bound at binding (a texture or renderbuffer binding point).
GLuint boundName(GLenum binding) {
    GLint texture = 0;
    glGetIntegerv(binding, &texture);
    return static_cast<GLuint>(texture);
}

// The texture target whose binding an image target (TEXTURE_2D or a cube map face) writes; 0 for any other value.
GLenum textureTargetOf(GLenum target) {
    if (target == GL_TEXTURE_2D) {
        return GL_TEXTURE_2D;
    }
    return target >= GL_TEXTURE_CUBE_MAP_POSITIVE_X && target <= GL_TEXTURE_CUBE_MAP_NEGATIVE_Z ? GL_TEXTURE_CUBE_MAP
                                                                                                : 0;
}

// The binding of textureTarget (TEXTURE_2D or TEXTURE_CUBE_MAP).
GLenum textureBindingOf(GLenum textureTarget) {
    return textureTarget == GL_TEXTURE_2D ? GL_TEXTURE_BINDING_2D : GL_TEXTURE_BINDING_CUBE_MAP;
}

// The storage of the texture GL has bound to textureTarget (TEXTURE_2D or TEXTURE_CUBE_MAP) of its active unit; null,
// with ownerMissing, when nothing is bound there: GL's default texture is no game's, and nothing could give back a
// charge made on it.
SPWebGLStorage boundTexture(GLenum textureTarget, bool& ownerMissing) {
    GLint unit = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    const GLuint name = boundName(textureBindingOf(textureTarget));
    return owned(holders().storageAt(
                     WebGLObjectHolders::textureSlot(static_cast<uint32>(unit - GL_TEXTURE0), textureTarget), name),
                 name, ownerMissing);
}

// Charges the image at target and level of the texture bound there with width × height pixels of pixelBytes each:
// the error refusing it, or NO_ERROR. A request GL refuses by itself (a bad target, level, size or format) allocates
// nothing and is let through to GL.
GLenum chargeTextureImage(GLenum target, GLint level, GLint width, GLint height, uint64 pixelBytes) {
    const GLenum textureTarget = textureTargetOf(target);
    if (textureTarget == 0 || level < 0 || width < 0 || height < 0 || pixelBytes == 0) {
        return GL_NO_ERROR;
    }
    bool ownerMissing = false;
    const bool charged = withCollection([&] {
        const SPWebGLStorage storage = boundTexture(textureTarget, ownerMissing);
        // No collection gives the bound name an owner: nothing to retry.
        return !storage || storage->chargeImage(memoryBudget(), target, level, static_cast<uint32>(width),
                                                static_cast<uint32>(height), pixelBytes);
    });
    return ownerMissing || !charged ? refusalOf(ownerMissing) : GL_NO_ERROR;
}

} // namespace

JSWebGLRenderingContext::JSWebGLRenderingContext() : JSBindingClass(false) {
    constructorName = "WebGLRenderingContext";
}

uint64 JSWebGLRenderingContext::drawCharge(int32 count) {
    return static_cast<uint64>(std::max<int32>(count, 0)) * bytesPerDrawnVertex;
}

bool JSWebGLRenderingContext::isAvailable() {
    if (!JSCanvas::isWebGLEnabled()) {
        return false;
    }
    const auto application = com::tessarine::core::framework::Application::getInstance();
    const auto glContext = application ? application->getGLContext() : nullptr;
    return glContext && glContext->isOpenGLES2();
}

bool JSWebGLRenderingContext::drawsOnScreen(int32 mode, const std::string& attribute) {
    const bool on = attribute == "true" || attribute == "1";
    switch (mode) {
    case 0:
        return on || attribute.empty();
    case 2:
        return true;
    case 3:
        return false;
    default: // 1, and anything above 3
        return on;
    }
}

void JSWebGLRenderingContext::readAttributes(JSContextRef ctx, JSValueRef attributes,
                                             GraphicsContext::InitializationOptions& options, float32& renderQuality) {
    options.depth = true;
    options.stencil = true;
    options.preserveDrawingBuffer = false;
    renderQuality = GraphicsContext::getDefaultRenderQuality();
    if (attributes == nullptr || !JSValueIsObject(ctx, attributes)) {
        return;
    }
    const JSObjectRef object = JSValueToObject(ctx, attributes, nullptr);
    options.depth = JSUtilities::getPropertyAsBool(ctx, object, "depth", true);
    options.stencil = JSUtilities::getPropertyAsBool(ctx, object, "stencil", true);
    options.preserveDrawingBuffer = JSUtilities::getPropertyAsBool(ctx, object, "preserveDrawingBuffer", false);
    renderQuality = static_cast<float32>(JSUtilities::getPropertyAsDouble(ctx, object, "renderquality", renderQuality));
}

CanvasContextRecord* JSWebGLRenderingContext::getRecord(JSContextRef ctx, JSValueRef value) {
    const JSWebGLRenderingContext* instance = madeInstance();
    if (instance == nullptr || instance->classRef == nullptr || value == nullptr ||
        !JSValueIsObjectOfClass(ctx, value, instance->classRef)) {
        return nullptr;
    }
    return static_cast<CanvasContextRecord*>(JSObjectGetPrivate(JSValueToObject(ctx, value, nullptr)));
}

JSObjectRef JSWebGLRenderingContext::makeObject(JSContextRef ctx, const SPGraphicsContext& graphicsContext) {
    WebGLRenderingContext* record = nullptr;
    try {
        record = new WebGLRenderingContext(graphicsContext);
    } catch (const std::exception& failure) {
        QPLX_LOG_ERROR_MODULE("JS", "Could not make a WebGL context: %s", failure.what());
        return nullptr;
    }
    const JSObjectRef object = makeObjectWithPrivate(ctx, static_cast<CanvasContextRecord*>(record));
    if (object == nullptr) {
        QPLX_LOG_ERROR_MODULE("JS", "Could not make a WebGL context object");
        delete record; // ends it, releasing the graphics context
    }
    return object;
}

void JSWebGLRenderingContext::initialize(JSContextRef ctx, JSObjectRef object) {
    const CanvasContextRecord* record = getRecord(ctx, object);
    const SPGraphicsContext graphics = record != nullptr ? record->getGraphicsContext() : SPGraphicsContext();
    if (graphics) {
        const Rectangle viewport(0.0f, 0.0f, static_cast<float32>(graphics->getWidth()),
                                 static_cast<float32>(graphics->getHeight()));
        if (!webGLStateDefenderReset) {
            webGLStateDefenderReset = true;
            webGLStateDefender.reset(graphics->getFramebufferName(), viewport);
        } else {
            webGLStateDefender.setRenderTarget(graphics->getFramebufferName(), viewport);
        }
        const GraphicsContext::InitializationOptions options = graphics->getInitializationOptions();
        webGLStateDefender.clearMask =
            options.preserveDrawingBuffer && (options.depth || options.stencil) ? clearBuffersMask : 0;
    }
    WebGLFrameFlags::drewThisFrame = false;
    defineConstants(ctx, object);
}

void JSWebGLRenderingContext::finalize(JSObjectRef object) {
    // A collected context lets go of its render target now, not when the game ends.
    CanvasContextRecord* record = static_cast<CanvasContextRecord*>(JSObjectGetPrivate(object));
    if (record != nullptr) {
        record->end();
        delete record;
    }
}

void JSWebGLRenderingContext::exportConstructor(JSContextRef ctx) {
    const JSObjectRef constructor = makeConstructor(ctx, illegalConstructor);
    if (constructor == nullptr) {
        return;
    }
    JSUtilities::setPropertyAsValue(ctx, JSContextGetGlobalObject(ctx), constructorName.c_str(), constructor, false);
    defineConstants(ctx, constructor);
}

void JSWebGLRenderingContext::releaseClass() {
    webGLStateDefenderReset = false;
    // The next game may run on another GL context.
    const auto application = com::tessarine::core::framework::Application::getInstance();
    const auto glContext = application ? application->getGLContext() : nullptr;
    webGLStateDefender.endDeletedProgram(glContext && glContext->isCurrent());
    // The objects end with the global context, whether or not their names could still be deleted. The engine still
    // runs: the held objects' wrappers, finalized already, go with the context.
    holders().clear(WebKitContext::getInstance()->getGlobalContext());
    JSAbstractObject::releaseClass();
}

#define WEBGL_FUNCTION(name)                                                                                           \
    JSValueRef JSWebGLRenderingContext::name(JSContextRef ctx, JSObjectRef, JSObjectRef self, size_t count,            \
                                             const JSValueRef args[], JSValueRef* exception)

// One function: its script name, minimum argument count, what too few arguments do, and its body on a Call c.
#define WEBGL(name, minimum, shortfall, ...)                                                                           \
    WEBGL_FUNCTION(name) {                                                                                             \
        return frame(#name, minimum, Shortfall::shortfall, ctx, self, count, args, exception,                          \
                     []([[maybe_unused]] const Call& c) -> JSValueRef __VA_ARGS__);                                    \
    }

// Capability, buffer binding and blending.

// A unit GL refuses (activeTexture(0) for TEXTURE0 is a common slip) leaves GL's unit selected, and so the shadow:
// what is bound next is noted on the unit GL binds it to.
WEBGL(activeTexture, 1, THROWS, {
    const GLenum unit = c.e(0);
    glActiveTexture(unit);
    if (unit >= GL_TEXTURE0 && unit - GL_TEXTURE0 < textureUnitCount()) {
        webGLStateDefender.setActiveTexture(unit);
    }
    return nullptr;
})

// Only WebGL's capabilities: OpenGL ES 3's (RASTERIZER_DISCARD would drop every triangle) are refused as WebGL
// refuses them, and could not be put back for the 2D drawing.
WEBGL(enable, 1, THROWS, {
    if (!pipeline().setEnabled(c.e(0), true)) {
        return c.refuse(GL_INVALID_ENUM);
    }
    glEnable(c.e(0));
    return nullptr;
})

WEBGL(disable, 1, THROWS, {
    if (!pipeline().setEnabled(c.e(0), false)) {
        return c.refuse(GL_INVALID_ENUM);
    }
    glDisable(c.e(0));
    return nullptr;
})

WEBGL(isEnabled, 1, THROWS, { return c.makeBoolean(glIsEnabled(c.e(0)) != GL_FALSE); })

WEBGL(bindBuffer, 2, THROWS, {
    const GLenum target = c.e(0);
    // OpenGL ES 3 targets change what later pointers mean (a pixel-pack buffer makes them offsets).
    if (target != GL_ARRAY_BUFFER && target != GL_ELEMENT_ARRAY_BUFFER) {
        return c.refuse(GL_INVALID_ENUM);
    }
    const GLuint buffer = c.obj(1);
    // A name that is no live buffer of createBuffer's could be refused by GL (OpenGL ES 3 binds only generated
    // names), which would leave the sizes known here speaking of a buffer GL does not have bound.
    if (buffer != 0 && !webGLStateDefender.drawRanges().isBuffer(buffer)) {
        return c.refuse(GL_INVALID_OPERATION);
    }
    glBindBuffer(target, buffer);
    webGLStateDefender.setBuffer(target, buffer);
    holders().bind(c.ctx, bufferSlot(target), holdable<JSWebGLBuffer>(c, 1));
    return nullptr;
})

WEBGL(bindFramebuffer, 2, THROWS, {
    // OpenGL ES 3's read and draw targets bind one side only: what is noted of the bound framebuffer would be wrong.
    if (c.e(0) != GL_FRAMEBUFFER) {
        return c.refuse(GL_INVALID_ENUM);
    }
    // null is the canvas's own framebuffer; undefined is 0.
    if (JSValueIsNull(c.ctx, c.at(1))) {
        bindCanvasFramebuffer(c);
        return nullptr;
    }
    const GLuint framebuffer = c.obj(1);
    glBindFramebuffer(c.e(0), framebuffer);
    webGLStateDefender.setFramebuffer(framebuffer);
    WebGLObjectHolders::Object bound = holdable<JSWebGLFramebuffer>(c, 1);
    bound.name = framebuffer;
    holders().bind(c.ctx, WebGLObjectHolders::FRAMEBUFFER, bound);
    return nullptr;
})

WEBGL(bindRenderbuffer, 2, THROWS, {
    const GLenum target = c.e(0);
    const GLuint renderbuffer = c.obj(1);
    glBindRenderbuffer(target, renderbuffer);
    // GL binds nothing for another target, and keeps what it had bound.
    if (target == GL_RENDERBUFFER) {
        holders().bind(c.ctx, WebGLObjectHolders::RENDERBUFFER, holdable<JSWebGLRenderbuffer>(c, 1));
    }
    return nullptr;
})

// GL refuses a texture first bound to the other target, and a target it does not have: then what it had bound stays,
// and so does what is noted of it. A deleted texture is refused the same way, as GL would bind its default texture
// in its place, which no game can see or delete.
WEBGL(bindTexture, 2, THROWS, {
    const GLenum target = c.e(0);
    if (c.deleted(1)) {
        return c.refuse(GL_INVALID_OPERATION);
    }
    const GLuint texture = c.obj(1);
    glBindTexture(target, texture);
    if ((target == GL_TEXTURE_2D || target == GL_TEXTURE_CUBE_MAP) && boundName(textureBindingOf(target)) == texture) {
        const uint32 unit = webGLStateDefender.getActiveTexture() - GL_TEXTURE0;
        webGLStateDefender.setTexture(target, texture);
        holders().bind(c.ctx, WebGLObjectHolders::textureSlot(unit, target), holdable<JSWebGLTexture>(c, 1));
    }
    return nullptr;
})

WEBGL(blendColor, 4, THROWS, {
    glBlendColor(c.f(0), c.f(1), c.f(2), c.f(3));
    return nullptr;
})

// The state the 2D drawing shares is noted in the keeper's pipeline state, which takes only what GL takes (and, for
// the blend equations, WebGL 1's three: OpenGL ES 3's MIN and MAX are refused): a refused value reaches neither.

WEBGL(blendEquation, 1, THROWS, {
    if (!pipeline().setBlendEquation(c.e(0), c.e(0))) {
        return c.refuse(GL_INVALID_ENUM);
    }
    glBlendEquation(c.e(0));
    return nullptr;
})

WEBGL(blendEquationSeparate, 2, THROWS, {
    if (!pipeline().setBlendEquation(c.e(0), c.e(1))) {
        return c.refuse(GL_INVALID_ENUM);
    }
    glBlendEquationSeparate(c.e(0), c.e(1));
    return nullptr;
})

WEBGL(blendFunc, 2, THROWS, {
    if (!pipeline().setBlendFunc(c.e(0), c.e(1), c.e(0), c.e(1))) {
        return c.refuse(GL_INVALID_ENUM);
    }
    glBlendFunc(c.e(0), c.e(1));
    return nullptr;
})

WEBGL(blendFuncSeparate, 4, THROWS, {
    if (!pipeline().setBlendFunc(c.e(0), c.e(1), c.e(2), c.e(3))) {
        return c.refuse(GL_INVALID_ENUM);
    }
    glBlendFuncSeparate(c.e(0), c.e(1), c.e(2), c.e(3));
    return nullptr;
})

// Buffers.

namespace {

bool isBufferTarget(GLenum target) {
    return target == GL_ARRAY_BUFFER || target == GL_ELEMENT_ARRAY_BUFFER;
}

bool isBufferUsage(GLenum usage) {
    return usage == GL_STREAM_DRAW || usage == GL_STATIC_DRAW || usage == GL_DYNAMIC_DRAW;
}

} // namespace

// What GL would refuse is refused here, in GL's order, so that the sizes and indices draws are checked against
// are those GL holds.
WEBGL(bufferData, 3, SILENT, {
    const GLenum target = c.e(0);
    const GLenum usage = c.e(2);
    void* data = nullptr;
    // A size is read whole (1e12 stays 1e12), so that what no budget holds is refused rather than cut down; one that
    // is no finite number is 0, as a script's sizes convert.
    double length = 0;
    if (JSValueIsNumber(c.ctx, c.at(1))) {
        const double size = c.number(1);
        length = std::isfinite(size) ? std::trunc(size) : 0.0;
    } else {
        uint32 bytes = 0;
        WebGLPixelTransfer::getArrayBufferData(c.ctx, c.at(1), &data, &bytes);
        length = bytes;
    }
    if (!isBufferTarget(target)) {
        return c.refuse(GL_INVALID_ENUM);
    }
    if (length < 0) {
        return c.refuse(GL_INVALID_VALUE);
    }
    if (!isBufferUsage(usage)) {
        return c.refuse(GL_INVALID_ENUM);
    }
    if (boundBuffer(target) == 0) {
        return c.refuse(GL_INVALID_OPERATION);
    }
    // GL's sizes are 32-bit here; past them, or past the budget, nothing is allocated, the old store stays.
    if (length > std::numeric_limits<int32>::max()) {
        return c.refuse(GL_OUT_OF_MEMORY);
    }
    bool ownerMissing = false;
    const bool charged = withCollection([&] {
        const GLuint bound = boundBuffer(target);
        if (bound == 0) {
            return false;
        }
        const SPWebGLStorage storage = owned(holders().storageAt(bufferSlot(target), bound), bound, ownerMissing);
        return !storage || storage->charge(memoryBudget(), 0, 0, static_cast<uint64>(length));
    });
    // A collection may have deleted the bound buffer (its object was garbage): then there is none to fill.
    const GLuint buffer = boundBuffer(target);
    if (buffer == 0) {
        return c.refuse(GL_INVALID_OPERATION);
    }
    if (ownerMissing || !charged) {
        return c.refuse(refusalOf(ownerMissing));
    }
    // Indices are read from a copy; GL gets the copy's bytes (zeros for a size) so that both hold the same.
    const void* bytes = webGLStateDefender.drawRanges().setData(buffer, static_cast<uint32>(length), data,
                                                                target == GL_ELEMENT_ARRAY_BUFFER);
    glBufferData(target, static_cast<GLsizeiptr>(length), bytes, usage);
    // Out of memory GL keeps another size, and its error for getError.
    GLint held = 0;
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &held);
    if (held != length) {
        webGLStateDefender.drawRanges().setDataRefused(buffer, static_cast<uint32>(std::max<GLint>(held, 0)));
        const SPWebGLStorage storage = holders().storageAt(bufferSlot(target), buffer);
        if (storage) {
            storage->charge(memoryBudget(), 0, 0, static_cast<uint64>(std::max<GLint>(held, 0)));
        }
    }
    return nullptr;
})

WEBGL(bufferSubData, 3, SILENT, {
    const GLenum target = c.e(0);
    const GLint offset = c.i(1);
    void* data = nullptr;
    uint32 length = 0;
    WebGLPixelTransfer::getArrayBufferData(c.ctx, c.at(2), &data, &length);
    if (!isBufferTarget(target)) {
        return c.refuse(GL_INVALID_ENUM);
    }
    const GLuint buffer = boundBuffer(target);
    if (buffer == 0) {
        return c.refuse(GL_INVALID_OPERATION);
    }
    if (!webGLStateDefender.drawRanges().holds(buffer, offset, length)) {
        return c.refuse(GL_INVALID_VALUE);
    }
    webGLStateDefender.drawRanges().setSubData(buffer, static_cast<uint32>(offset), data, length);
    glBufferSubData(target, offset, static_cast<GLsizeiptr>(length), data);
    return nullptr;
})

WEBGL(checkFramebufferStatus, 1, THROWS, { return c.makeNumber(glCheckFramebufferStatus(c.e(0))); })

// Clearing and fixed state.

WEBGL(clear, 1, THROWS, {
    glClear(c.e(0));
    WebGLFrameFlags::drewThisFrame = true;
    return nullptr;
})

WEBGL(clearColor, 4, THROWS, {
    glClearColor(c.f(0), c.f(1), c.f(2), c.f(3));
    pipeline().setClearColor(c.f(0), c.f(1), c.f(2), c.f(3));
    return nullptr;
})

WEBGL(clearDepth, 1, THROWS, {
    glClearDepthf(c.f(0));
    pipeline().setClearDepth(c.f(0));
    return nullptr;
})

WEBGL(clearStencil, 1, THROWS, {
    glClearStencil(c.i(0));
    pipeline().setClearStencil(c.i(0));
    return nullptr;
})

WEBGL(colorMask, 4, THROWS, {
    glColorMask(c.b(0), c.b(1), c.b(2), c.b(3));
    pipeline().setColorMask(c.boolean(0), c.boolean(1), c.boolean(2), c.boolean(3));
    return nullptr;
})

WEBGL(cullFace, 1, THROWS, {
    glCullFace(c.e(0));
    return nullptr;
})

WEBGL(depthFunc, 1, THROWS, {
    glDepthFunc(c.e(0));
    return nullptr;
})

WEBGL(depthMask, 1, THROWS, {
    glDepthMask(c.b(0));
    pipeline().setDepthMask(c.boolean(0));
    return nullptr;
})

WEBGL(depthRange, 2, THROWS, {
    glDepthRangef(c.f(0), c.f(1));
    return nullptr;
})

WEBGL(finish, 0, THROWS, {
    glFinish();
    return nullptr;
})

WEBGL(flush, 0, THROWS, {
    glFlush();
    return nullptr;
})

WEBGL(frontFace, 1, THROWS, {
    glFrontFace(c.e(0));
    return nullptr;
})

WEBGL(hint, 2, THROWS, {
    glHint(c.e(0), c.e(1));
    return nullptr;
})

WEBGL(lineWidth, 1, THROWS, {
    glLineWidth(c.f(0));
    return nullptr;
})

WEBGL(polygonOffset, 2, THROWS, {
    glPolygonOffset(c.f(0), c.f(1));
    return nullptr;
})

WEBGL(sampleCoverage, 2, THROWS, {
    glSampleCoverage(c.f(0), c.b(1));
    return nullptr;
})

WEBGL(scissor, 4, THROWS, {
    if (!pipeline().setScissor(c.i(0), c.i(1), c.i(2), c.i(3))) {
        return c.refuse(GL_INVALID_VALUE);
    }
    glScissor(c.i(0), c.i(1), c.i(2), c.i(3));
    return nullptr;
})

WEBGL(stencilFunc, 3, THROWS, {
    if (!pipeline().setStencilFunc(GL_FRONT_AND_BACK, c.e(0), c.i(1), c.e(2))) {
        return c.refuse(GL_INVALID_ENUM);
    }
    glStencilFunc(c.e(0), c.i(1), c.e(2));
    return nullptr;
})

WEBGL(stencilFuncSeparate, 4, THROWS, {
    if (!pipeline().setStencilFunc(c.e(0), c.e(1), c.i(2), c.e(3))) {
        return c.refuse(GL_INVALID_ENUM);
    }
    glStencilFuncSeparate(c.e(0), c.e(1), c.i(2), c.e(3));
    return nullptr;
})

WEBGL(stencilMask, 1, THROWS, {
    pipeline().setStencilMask(GL_FRONT_AND_BACK, c.e(0));
    glStencilMask(c.e(0));
    return nullptr;
})

WEBGL(stencilMaskSeparate, 2, THROWS, {
    if (!pipeline().setStencilMask(c.e(0), c.e(1))) {
        return c.refuse(GL_INVALID_ENUM);
    }
    glStencilMaskSeparate(c.e(0), c.e(1));
    return nullptr;
})

WEBGL(stencilOp, 3, THROWS, {
    if (!pipeline().setStencilOp(GL_FRONT_AND_BACK, c.e(0), c.e(1), c.e(2))) {
        return c.refuse(GL_INVALID_ENUM);
    }
    glStencilOp(c.e(0), c.e(1), c.e(2));
    return nullptr;
})

WEBGL(stencilOpSeparate, 4, THROWS, {
    if (!pipeline().setStencilOp(c.e(0), c.e(1), c.e(2), c.e(3))) {
        return c.refuse(GL_INVALID_ENUM);
    }
    glStencilOpSeparate(c.e(0), c.e(1), c.e(2), c.e(3));
    return nullptr;
})

WEBGL(viewport, 4, THROWS, {
    const GLint x = c.i(0);
    const GLint y = c.i(1);
    const GLint width = c.i(2);
    const GLint height = c.i(3);
    glViewport(x, y, width, height);
    webGLStateDefender.setViewport(Rectangle(static_cast<float32>(x), static_cast<float32>(y),
                                             static_cast<float32>(width), static_cast<float32>(height)));
    return nullptr;
})

// Objects: create, delete, is.

WEBGL(createBuffer, 0, THROWS, {
    GLuint name = 0;
    glGenBuffers(1, &name);
    webGLStateDefender.drawRanges().bufferCreated(name);
    return wrapWithStorage<JSWebGLBuffer>(c, name);
})

WEBGL(createFramebuffer, 0, THROWS, {
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    return wrapName<JSWebGLFramebuffer>(c, name);
})

WEBGL(createRenderbuffer, 0, THROWS, {
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    return wrapWithStorage<JSWebGLRenderbuffer>(c, name);
})

WEBGL(createTexture, 0, THROWS, {
    GLuint name = 0;
    glGenTextures(1, &name);
    return wrapWithStorage<JSWebGLTexture>(c, name);
})

WEBGL(createProgram, 0, THROWS, {
    const GLuint program = glCreateProgram();
    webGLStateDefender.drawRanges().forgetProgram(program); // a name GL gives anew knows no attributes yet
    return wrapCreated(c, program, false);
})

WEBGL_FUNCTION(createShader) {
    const JSValueRef result =
        frame("createShader", 1, Shortfall::THROWS, ctx, self, count, args, exception,
              [](const Call& c) -> JSValueRef { return wrapCreated(c, glCreateShader(c.e(0)), true); });
    // Too few arguments answer null here.
    return count < 1 ? JSValueMakeNull(ctx) : result;
}

WEBGL(deleteBuffer, 1, THROWS, {
    deleteHeld<JSWebGLBuffer>(c, JSWebGLDefinitionsHelper::deleteBuffer);
    return nullptr;
})

// GL binds framebuffer 0 in place of the deleted one it had bound, which is no canvas's: WebGL draws into its canvas's
// own again.
WEBGL(deleteFramebuffer, 1, THROWS, {
    const GLuint bound = webGLStateDefender.getFramebuffer();
    const GLuint deleted = deleteHeld<JSWebGLFramebuffer>(c, JSWebGLDefinitionsHelper::deleteFramebuffer);
    if (deleted != 0 && deleted == bound) {
        bindCanvasFramebuffer(c);
    }
    return nullptr;
})

WEBGL(deleteProgram, 1, THROWS, {
    deleteHeld<JSWebGLProgram>(c, JSWebGLDefinitionsHelper::deleteProgram);
    return nullptr;
})

WEBGL(deleteRenderbuffer, 1, THROWS, {
    deleteHeld<JSWebGLRenderbuffer>(c, JSWebGLDefinitionsHelper::deleteRenderbuffer);
    return nullptr;
})

WEBGL(deleteShader, 1, THROWS, {
    deleteHeld<JSWebGLShader>(c, [](GLuint name, JSContextRef, JSObjectRef) { glDeleteShader(name); });
    return nullptr;
})

WEBGL(deleteTexture, 1, THROWS, {
    deleteHeld<JSWebGLTexture>(c, JSWebGLDefinitionsHelper::deleteTexture);
    return nullptr;
})

WEBGL(isBuffer, 1, THROWS, { return c.makeBoolean(glIsBuffer(c.obj(0)) != GL_FALSE); })
WEBGL(isFramebuffer, 1, THROWS, { return c.makeBoolean(glIsFramebuffer(c.obj(0)) != GL_FALSE); })
WEBGL(isProgram, 1, THROWS, { return c.makeBoolean(glIsProgram(c.obj(0)) != GL_FALSE); })
WEBGL(isRenderbuffer, 1, THROWS, { return c.makeBoolean(glIsRenderbuffer(c.obj(0)) != GL_FALSE); })
WEBGL(isShader, 1, THROWS, { return c.makeBoolean(glIsShader(c.obj(0)) != GL_FALSE); })
WEBGL(isTexture, 1, THROWS, { return c.makeBoolean(glIsTexture(c.obj(0)) != GL_FALSE); })

// Framebuffers and renderbuffers.

namespace {

// WebGL's attachment point of a depth and stencil object, which stands for both points.
const GLenum depthStencilAttachment = 0x821A;

bool isAttachmentPoint(GLenum attachment) {
    return attachment == GL_COLOR_ATTACHMENT0 || attachment == GL_DEPTH_ATTACHMENT ||
           attachment == GL_STENCIL_ATTACHMENT || attachment == depthStencilAttachment;
}

/*
 Attaches an object (a texture when type is TEXTURE, a renderbuffer when RENDERBUFFER) at attachment of the bound
 framebuffer with attachGL, and has that framebuffer hold it: its wrapper lives, and its storage stays charged, for as
 long as it stays attached, as GL keeps it. Only a framebuffer the script made takes attachments, as in WebGL: GL would
 keep what is attached to the canvas's own for as long as the canvas lives. An object of another kind is refused. What
 GL then holds at each point is read back, so that a call GL refused changes nothing here either.
*/
template <typename Wrapper, typename Attach>
JSValueRef attach(const Call& c, GLenum type, size_t objectIndex, const Attach& attachGL) {
    const GLenum target = c.e(0);
    const GLenum attachment = c.e(1);
    const JSValueRef object = c.at(objectIndex);
    const bool none = JSValueIsNull(c.ctx, object) || JSValueIsUndefined(c.ctx, object);
    if (target != GL_FRAMEBUFFER || !isAttachmentPoint(attachment)) {
        return c.refuse(GL_INVALID_ENUM);
    }
    const GLuint framebuffer = boundName(GL_FRAMEBUFFER_BINDING);
    const WebGLObjectHolders::Object& bound = holders().at(WebGLObjectHolders::FRAMEBUFFER);
    const bool gameMade =
        bound.name == framebuffer && JSWebGLFramebuffer::getPrivateData(c.ctx, bound.wrapper) != nullptr;
    if (!gameMade || (!none && Wrapper::getPrivateData(c.ctx, object) == nullptr)) {
        return c.refuse(GL_INVALID_OPERATION);
    }
    const WebGLObjectHolders::Object attached = holdable<Wrapper>(c, objectIndex);
    attachGL(attached.name);
    const bool both = attachment == depthStencilAttachment;
    const GLenum points[] = {both ? GL_DEPTH_ATTACHMENT : attachment, GL_STENCIL_ATTACHMENT};
    for (size_t index = 0; index < (both ? 2u : 1u); ++index) {
        const GLenum point = points[index];
        GLint attachedType = GL_NONE;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, point, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                              &attachedType);
        GLint attachedName = 0;
        if (attachedType != GL_NONE) {
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, point, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME,
                                                  &attachedName);
        }
        if (attachedType == GL_NONE) {
            holders().attach(c.ctx, framebuffer, point, WebGLObjectHolders::Object());
        } else if (static_cast<GLenum>(attachedType) == type && static_cast<GLuint>(attachedName) == attached.name) {
            holders().attach(c.ctx, framebuffer, point, attached);
        }
    }
    return nullptr;
}

} // namespace

WEBGL(framebufferRenderbuffer, 4, THROWS, {
    return attach<JSWebGLRenderbuffer>(c, GL_RENDERBUFFER, 3, [&c](GLuint renderbuffer) {
        glFramebufferRenderbuffer(c.e(0), c.e(1), c.e(2), renderbuffer);
    });
})

WEBGL(framebufferTexture2D, 5, THROWS, {
    return attach<JSWebGLTexture>(
        c, GL_TEXTURE, 3, [&c](GLuint texture) { glFramebufferTexture2D(c.e(0), c.e(1), c.e(2), texture, c.i(4)); });
})

WEBGL(renderbufferStorage, 4, THROWS, {
    const GLint width = c.i(2);
    const GLint height = c.i(3);
    // Without a bound renderbuffer GL allocates nothing. Every renderable format of OpenGL ES 2 takes at most 4 bytes
    // a pixel.
    bool ownerMissing = false;
    const bool charged = c.e(0) != GL_RENDERBUFFER || width < 0 || height < 0 || withCollection([&] {
        const GLuint renderbuffer = boundName(GL_RENDERBUFFER_BINDING);
        if (renderbuffer == 0) {
            return true;
        }
        const SPWebGLStorage storage =
            owned(holders().storageAt(WebGLObjectHolders::RENDERBUFFER, renderbuffer), renderbuffer, ownerMissing);
        return !storage ||
               storage->charge(memoryBudget(), 0, 0, static_cast<uint64>(width) * static_cast<uint64>(height) * 4);
    });
    if (ownerMissing || !charged) {
        return c.refuse(refusalOf(ownerMissing));
    }
    glRenderbufferStorage(c.e(0), c.e(1), width, height);
    return nullptr;
})

// Shaders and programs.

WEBGL(attachShader, 2, THROWS, {
    glAttachShader(c.obj(0), c.obj(1));
    return nullptr;
})

WEBGL(detachShader, 2, THROWS, {
    glDetachShader(c.obj(0), c.obj(1));
    return nullptr;
})

WEBGL(bindAttribLocation, 3, THROWS, {
    const std::string name = c.str(2);
    glBindAttribLocation(c.obj(0), c.e(1), name.c_str());
    return nullptr;
})

WEBGL(shaderSource, 2, THROWS, {
    const std::string source = c.str(1);
    const GLchar* text = source.c_str();
    glShaderSource(c.obj(0), 1, &text, nullptr);
    return nullptr;
})

WEBGL(compileShader, 1, THROWS, {
    const GLuint shader = c.obj(0);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_FALSE) {
        QPLX_LOG_ERROR_MODULE("JS", "Found an error when compiling a GLSL shader: %s",
                              shaderInfoLogText(shader).c_str());
    }
    return nullptr;
})

WEBGL(linkProgram, 1, THROWS, {
    const GLuint program = c.obj(0);
    glLinkProgram(program);
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == GL_FALSE) {
        // A program in use keeps its previous executable until replaced: which arrays it reads is unknown.
        webGLStateDefender.drawRanges().forgetProgram(program);
        QPLX_LOG_ERROR_MODULE("JS", "Found an error when linking a GLSL program: %s",
                              programInfoLogText(program).c_str());
    } else {
        webGLStateDefender.drawRanges().programLinked(program, activeAttributeLocations(program));
    }
    return nullptr;
})

// GL keeps the program in use when it refuses another (one that failed to link, a name of no program). A deleted
// program is refused the same way: its object names nothing any more, and GL would take it for null and use none.
WEBGL(useProgram, 1, THROWS, {
    if (c.deleted(0)) {
        return c.refuse(GL_INVALID_OPERATION);
    }
    const GLuint program = c.obj(0);
    glUseProgram(program);
    if (boundName(GL_CURRENT_PROGRAM) == program) {
        webGLStateDefender.setProgram(program);
        holders().bind(c.ctx, WebGLObjectHolders::PROGRAM, holdable<JSWebGLProgram>(c, 0));
    }
    return nullptr;
})

WEBGL(validateProgram, 1, THROWS, {
    glValidateProgram(c.obj(0));
    return nullptr;
})

WEBGL(getAttribLocation, 2, THROWS, {
    const std::string name = c.str(1);
    return c.makeNumber(glGetAttribLocation(c.obj(0), name.c_str()));
})

WEBGL(getUniformLocation, 2, THROWS, {
    const std::string name = c.str(1);
    const GLint location = glGetUniformLocation(c.obj(0), name.c_str());
    if (location == -1) {
        return c.makeNull();
    }
    return JSWebGLUniformLocation::JSClass()->makeObjectWithTypedData(c.ctx, location);
})

// Drawing.

// GL reads whatever follows a buffer's end: a draw is refused unless every array it reads holds the vertices it
// draws. A draw of nothing reads nothing. Without a program in use there is nothing to draw with: the GL would run the
// vertices through what the 2D renderer left, at great cost for a large count.
WEBGL(drawArrays, 3, THROWS, {
    const GLenum mode = c.e(0);
    const GLint first = c.i(1);
    const GLint count = c.i(2);
    if (!isDrawMode(mode)) {
        return c.refuse(GL_INVALID_ENUM);
    }
    if (first < 0 || count < 0) {
        return c.refuse(GL_INVALID_VALUE);
    }
    if (webGLStateDefender.getProgram() == 0) {
        return c.refuse(GL_INVALID_OPERATION);
    }
    const WebGLDrawRanges::Arrays& arrays = feedingArrays();
    if (arrays.readClientMemory ||
        (count > 0 && static_cast<uint64>(first) + static_cast<uint64>(count) > arrays.vertexCount)) {
        return c.refuse(GL_INVALID_OPERATION);
    }
    com::tessarine::core::util::MemoryBudget::Charge work;
    if (!chargeDraw(count, work)) {
        return c.refuse(GL_OUT_OF_MEMORY);
    }
    glDrawArrays(mode, first, count);
    WebGLFrameFlags::drewThisFrame = true;
    return nullptr;
})

WEBGL(drawElements, 4, THROWS, {
    const GLenum mode = c.e(0);
    const GLint count = c.i(1);
    const GLenum type = c.e(2);
    const GLint offset = c.i(3);
    // GL's order; UNSIGNED_INT needs an extension WebGL does not offer.
    if (!isDrawMode(mode)) {
        return c.refuse(GL_INVALID_ENUM);
    }
    if (count < 0) {
        return c.refuse(GL_INVALID_VALUE);
    }
    if (type != GL_UNSIGNED_BYTE && type != GL_UNSIGNED_SHORT) {
        return c.refuse(GL_INVALID_ENUM);
    }
    if (offset < 0) {
        return c.refuse(GL_INVALID_VALUE);
    }
    if (webGLStateDefender.getProgram() == 0) {
        return c.refuse(GL_INVALID_OPERATION);
    }
    // The offset is a pointer to GL: without an element buffer it would read client memory. Indices are read
    // from the buffer as GL reads them, whole and aligned to their size.
    const GLuint elements = webGLStateDefender.getElementArrayBuffer();
    const WebGLDrawRanges::Arrays& arrays = feedingArrays();
    if (elements == 0 || arrays.readClientMemory || (type == GL_UNSIGNED_SHORT && offset % 2 != 0) ||
        (count > 0 && !webGLStateDefender.drawRanges().elementsFit(elements, type, static_cast<uint32>(offset),
                                                                   static_cast<uint32>(count), arrays.vertexCount))) {
        return c.refuse(GL_INVALID_OPERATION);
    }
    com::tessarine::core::util::MemoryBudget::Charge work;
    if (!chargeDraw(count, work)) {
        return c.refuse(GL_OUT_OF_MEMORY);
    }
    glDrawElements(mode, count, type, reinterpret_cast<const void*>(static_cast<intptr_t>(offset)));
    WebGLFrameFlags::drewThisFrame = true;
    return nullptr;
})

WEBGL(enableVertexAttribArray, 1, THROWS, {
    glEnableVertexAttribArray(c.e(0));
    webGLStateDefender.setVertexAttribArrayEnabled(c.e(0), true);
    return nullptr;
})

WEBGL(disableVertexAttribArray, 1, THROWS, {
    glDisableVertexAttribArray(c.e(0));
    webGLStateDefender.setVertexAttribArrayEnabled(c.e(0), false);
    return nullptr;
})

namespace {

// The component types of WebGL's arrays, whose sizes the draw checks know.
bool isAttribType(GLenum type) {
    return type == GL_BYTE || type == GL_UNSIGNED_BYTE || type == GL_SHORT || type == GL_UNSIGNED_SHORT ||
           type == GL_FLOAT;
}

} // namespace

WEBGL(vertexAttribPointer, 6, THROWS, {
    const GLuint index = c.e(0);
    const GLint size = c.i(1);
    const GLenum type = c.e(2);
    const GLboolean normalized = c.b(3);
    const GLsizei stride = c.i(4);
    const GLint offset = c.i(5);
    // What GL would refuse is refused here, in GL's order, before the state keeper takes the pointer as set; a
    // negative offset would point before the buffer.
    if (index >= maxVertexAttribs() || size < 1 || size > 4) {
        return c.refuse(GL_INVALID_VALUE);
    }
    if (!isAttribType(type)) {
        return c.refuse(GL_INVALID_ENUM);
    }
    if (stride < 0 || offset < 0) {
        return c.refuse(GL_INVALID_VALUE);
    }
    // The offset is a pointer to GL: without an array buffer it would point into client memory.
    if (webGLStateDefender.getArrayBuffer() == 0) {
        return c.refuse(GL_INVALID_OPERATION);
    }
    glVertexAttribPointer(index, size, type, normalized, stride,
                          reinterpret_cast<const void*>(static_cast<intptr_t>(offset)));
    webGLStateDefender.setVertexAttribPointer(index, size, type, normalized != GL_FALSE, stride, offset);
    holders().bind(c.ctx, WebGLObjectHolders::attribSlot(index), holders().at(WebGLObjectHolders::ARRAY_BUFFER));
    return nullptr;
})

WEBGL(vertexAttrib1f, 2, THROWS, {
    glVertexAttrib1f(c.e(0), c.f(1));
    return nullptr;
})

WEBGL(vertexAttrib2f, 3, THROWS, {
    glVertexAttrib2f(c.e(0), c.f(1), c.f(2));
    return nullptr;
})

WEBGL(vertexAttrib3f, 4, THROWS, {
    glVertexAttrib3f(c.e(0), c.f(1), c.f(2), c.f(3));
    return nullptr;
})

WEBGL(vertexAttrib4f, 5, THROWS, {
    glVertexAttrib4f(c.e(0), c.f(1), c.f(2), c.f(3), c.f(4));
    return nullptr;
})

namespace {

// GL reads exactly size values from a vertexAttrib list: a shorter list is refused.
const GLfloat* attribValues(const utils::TypedArrayOrSequence<float32>& list, uint32 size) {
    if (list.getCount() < size) {
        throw IllegalArgumentException("INVALID_VALUE");
    }
    return list.getData();
}

} // namespace

WEBGL(vertexAttrib1fv, 2, SILENT, {
    const auto list = c.floats(1);
    glVertexAttrib1fv(c.e(0), attribValues(list, 1));
    return nullptr;
})

WEBGL(vertexAttrib2fv, 2, SILENT, {
    const auto list = c.floats(1);
    glVertexAttrib2fv(c.e(0), attribValues(list, 2));
    return nullptr;
})

WEBGL(vertexAttrib3fv, 2, SILENT, {
    const auto list = c.floats(1);
    glVertexAttrib3fv(c.e(0), attribValues(list, 3));
    return nullptr;
})

WEBGL(vertexAttrib4fv, 2, SILENT, {
    const auto list = c.floats(1);
    glVertexAttrib4fv(c.e(0), attribValues(list, 4));
    return nullptr;
})

// Uniforms.

WEBGL(uniform1f, 2, THROWS, {
    glUniform1f(c.loc(0), c.f(1));
    return nullptr;
})

WEBGL(uniform2f, 3, THROWS, {
    glUniform2f(c.loc(0), c.f(1), c.f(2));
    return nullptr;
})

WEBGL(uniform3f, 4, THROWS, {
    glUniform3f(c.loc(0), c.f(1), c.f(2), c.f(3));
    return nullptr;
})

WEBGL(uniform4f, 5, THROWS, {
    glUniform4f(c.loc(0), c.f(1), c.f(2), c.f(3), c.f(4));
    return nullptr;
})

WEBGL(uniform1i, 2, THROWS, {
    glUniform1i(c.loc(0), c.i(1));
    return nullptr;
})

WEBGL(uniform2i, 3, THROWS, {
    glUniform2i(c.loc(0), c.i(1), c.i(2));
    return nullptr;
})

WEBGL(uniform3i, 4, THROWS, {
    glUniform3i(c.loc(0), c.i(1), c.i(2), c.i(3));
    return nullptr;
})

WEBGL(uniform4i, 5, THROWS, {
    glUniform4i(c.loc(0), c.i(1), c.i(2), c.i(3), c.i(4));
    return nullptr;
})

WEBGL(uniform1fv, 2, SILENT, {
    const auto list = c.floats(1);
    glUniform1fv(c.loc(0), static_cast<GLsizei>(list.getCount()), list.getData());
    return nullptr;
})

WEBGL(uniform2fv, 2, SILENT, {
    const auto list = c.floats(1);
    glUniform2fv(c.loc(0), list.getArrayCount(2), list.getData());
    return nullptr;
})

WEBGL(uniform3fv, 2, SILENT, {
    const auto list = c.floats(1);
    glUniform3fv(c.loc(0), list.getArrayCount(3), list.getData());
    return nullptr;
})

WEBGL(uniform4fv, 2, SILENT, {
    const auto list = c.floats(1);
    glUniform4fv(c.loc(0), list.getArrayCount(4), list.getData());
    return nullptr;
})

WEBGL(uniform1iv, 2, SILENT, {
    const auto list = c.ints(1);
    glUniform1iv(c.loc(0), static_cast<GLsizei>(list.getCount()), list.getData());
    return nullptr;
})

WEBGL(uniform2iv, 2, SILENT, {
    const auto list = c.ints(1);
    glUniform2iv(c.loc(0), list.getArrayCount(2), list.getData());
    return nullptr;
})

WEBGL(uniform3iv, 2, SILENT, {
    const auto list = c.ints(1);
    glUniform3iv(c.loc(0), list.getArrayCount(3), list.getData());
    return nullptr;
})

WEBGL(uniform4iv, 2, SILENT, {
    const auto list = c.ints(1);
    glUniform4iv(c.loc(0), list.getArrayCount(4), list.getData());
    return nullptr;
})

WEBGL(uniformMatrix2fv, 3, SILENT, {
    const auto list = c.floats(2);
    glUniformMatrix2fv(c.loc(0), list.getArrayCount(4), c.b(1), list.getData());
    return nullptr;
})

WEBGL(uniformMatrix3fv, 3, SILENT, {
    const auto list = c.floats(2);
    glUniformMatrix3fv(c.loc(0), list.getArrayCount(9), c.b(1), list.getData());
    return nullptr;
})

WEBGL(uniformMatrix4fv, 3, SILENT, {
    const auto list = c.floats(2);
    glUniformMatrix4fv(c.loc(0), list.getArrayCount(16), c.b(1), list.getData());
    return nullptr;
})

// Textures.

WEBGL(copyTexImage2D, 8, THROWS, {
    if (const GLenum refused = chargeTextureImage(c.e(0), c.i(1), c.i(5), c.i(6), 4)) {
        return c.refuse(refused);
    }
    glCopyTexImage2D(c.e(0), c.i(1), c.e(2), c.i(3), c.i(4), c.i(5), c.i(6), c.i(7));
    return nullptr;
})

WEBGL(copyTexSubImage2D, 8, THROWS, {
    glCopyTexSubImage2D(c.e(0), c.i(1), c.i(2), c.i(3), c.i(4), c.i(5), c.i(6), c.i(7));
    return nullptr;
})

WEBGL(compressedTexImage2D, 7, THROWS, {
    void* data = nullptr;
    uint32 length = 0;
    WebGLPixelTransfer::getArrayBufferData(c.ctx, c.at(6), &data, &length);
    if (const GLenum refused = chargeTextureImage(c.e(0), c.i(1), 1, 1, length)) {
        return c.refuse(refused);
    }
    glCompressedTexImage2D(c.e(0), c.i(1), c.e(2), c.i(3), c.i(4), c.i(5), static_cast<GLsizei>(length), data);
    return nullptr;
})

WEBGL(compressedTexSubImage2D, 8, THROWS, {
    void* data = nullptr;
    uint32 length = 0;
    WebGLPixelTransfer::getArrayBufferData(c.ctx, c.at(7), &data, &length);
    glCompressedTexSubImage2D(c.e(0), c.i(1), c.i(2), c.i(3), c.i(4), c.i(5), c.e(6), static_cast<GLsizei>(length),
                              data);
    return nullptr;
})

// The smaller levels GL makes take a third more than the picture: they are charged as one, before GL makes them.
WEBGL(generateMipmap, 1, THROWS, {
    const GLenum target = c.e(0);
    if (target == GL_TEXTURE_2D || target == GL_TEXTURE_CUBE_MAP) {
        bool ownerMissing = false;
        const bool charged = withCollection([&] {
            const SPWebGLStorage storage = boundTexture(target, ownerMissing);
            return !storage || storage->chargeMipmaps(memoryBudget(), target);
        });
        if (ownerMissing || !charged) {
            return c.refuse(refusalOf(ownerMissing));
        }
    }
    glGenerateMipmap(target);
    return nullptr;
})

WEBGL(texParameterf, 3, THROWS, {
    glTexParameterf(c.e(0), c.e(1), c.f(2));
    return nullptr;
})

WEBGL(texParameteri, 3, THROWS, {
    glTexParameteri(c.e(0), c.e(1), c.i(2));
    return nullptr;
})

// Pixel transfer.

namespace {

// A transfer of width × height pixels to or from a buffer of length bytes: the GL error that refuses it, or 0.
GLenum checkTransfer(GLint width, GLint height, GLenum format, GLenum type, int32 alignment, uint32 length) {
    uint64 bytes = 0;
    const GLenum error = WebGLPixelTransfer::imageByteCount(width, height, format, type, alignment, &bytes);
    if (error != GL_NO_ERROR) {
        return error;
    }
    return bytes > length ? GL_INVALID_OPERATION : GL_NO_ERROR;
}

// The bytes of a raw upload, checked against what GL reads; null data when refused (error set).
struct Upload {
    void* data = nullptr;
    GLenum error = GL_NO_ERROR;
};

Upload rawUpload(const Call& call, size_t index, GLint width, GLint height, GLenum format, GLenum type) {
    Upload upload;
    uint32 length = 0;
    WebGLPixelTransfer::getArrayBufferData(call.ctx, call.at(index), &upload.data, &length);
    upload.error = checkTransfer(width, height, format, type, webGLStateDefender.unpackAlignment, length);
    // The 2D renderer sets its own alignment: GL walks the rows the way the check did.
    glPixelStorei(GL_UNPACK_ALIGNMENT, webGLStateDefender.unpackAlignment);
    return upload;
}

// The pixel block of an ImageData argument; empty for any other value.
com::tessarine::core::graphics::SPImageData imageDataArgument(const Call& call, size_t index) {
    const JSValueRef source = call.at(index);
    return source != nullptr ? JSImageData::getNativeImageData(call.ctx, source)
                             : com::tessarine::core::graphics::SPImageData();
}

// Hands an ImageData's bytes as they are to glUpload (the unpack flags are for elements), once they are known
// to hold what GL reads for the script's format and type; refused otherwise. The block holds width × height
// RGBA pixels in rows without padding, so GL walks them unpadded whatever UNPACK_ALIGNMENT the script set.
template <typename GLUpload>
JSValueRef uploadImageData(const Call& call, const com::tessarine::core::graphics::ImageData& block, GLenum format,
                           GLenum type, GLUpload glUpload) {
    const uint64 length = static_cast<uint64>(block.width) * block.height * 4;
    const GLenum error =
        checkTransfer(static_cast<GLint>(block.width), static_cast<GLint>(block.height), format, type, 1,
                      static_cast<uint32>(std::min<uint64>(length, std::numeric_limits<uint32>::max())));
    if (error != GL_NO_ERROR) {
        return call.refuse(error);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glUpload(static_cast<GLint>(block.width), static_cast<GLint>(block.height), block.pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, webGLStateDefender.unpackAlignment);
    return nullptr;
}

// The pixels of an image or canvas element argument, ready for GL in format (changed to what they are); error the GL
// error refusing them (no pixels then). A canvas nothing drew into yet stands for its transparent pixels: a canvas of
// no pixels is refused as a browser refuses it, one larger than a texture as GL would refuse it, and the pixels of any
// other are charged to the game's memory budget before they are allocated, so that the largest canvas (a GiB of
// pixels, which costs nothing until drawn into) is refused first. texImage2D charges them as the texture image they
// become (textureImage, its target and level), which holds their bytes once they are uploaded: they are charged once;
// texSubImage2D, whose texture image is charged already, takes them from the budget (work) while they exist.
struct ElementPixels {
    com::tessarine::core::SPImage image;
    GLenum error = GL_NO_ERROR;
    com::tessarine::core::util::MemoryBudget::Charge work;
    bool textureImageCharged = false;
};

struct TextureImage {
    GLenum target;
    GLint level;
};

void elementPixels(const Call& call, size_t index, GLenum& format, ElementPixels& pixels,
                   const TextureImage* textureImage) {
    const JSValueRef source = call.at(index);
    const SPWebKitTexture node =
        source != nullptr && JSValueIsObjectOfClass(call.ctx, source, JSImage::JSClass()->getClassRef())
            ? JSImage::getTextureNode(call.ctx, source)
            : SPWebKitTexture();
    if (!node) {
        throw IllegalArgumentException("Invalid Image or Canvas or ImageData in texImage2D");
    }
    if (WebGLImageSource::isBlankCanvas(*node)) {
        uint32 width = 0;
        uint32 height = 0;
        const uint64 count = WebGLImageSource::blankCanvasPixels(*node, width, height);
        GLint largest = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
        if (count == 0 || width > static_cast<uint32>(largest) || height > static_cast<uint32>(largest)) {
            pixels.error = GL_INVALID_VALUE;
            return;
        }
        if (textureImage != nullptr) {
            // Any format but RGB is uploaded as RGBA.
            pixels.error = chargeTextureImage(textureImage->target, textureImage->level, static_cast<GLint>(width),
                                              static_cast<GLint>(height), format == GL_RGB ? 3 : 4);
            pixels.textureImageCharged = true;
        } else if (!withCollection([&] { return memoryBudget().take(count * 4, pixels.work); })) {
            pixels.error = GL_OUT_OF_MEMORY;
        }
        if (pixels.error != GL_NO_ERROR) {
            return;
        }
    }
    const WebGLRenderingContext* record = call.record();
    const bool flipY = record != nullptr && record->unpackFlipY;
    const bool premultiply = record != nullptr && record->unpackPremultiplyAlpha;
    pixels.image = WebGLImageSource::getImageForTexImage2D(node, flipY, premultiply, format);
    // RGB rows are packed without padding: GL must not look for it past the last row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

// An upload to target writes the texture bound on the active unit to its texture target (TEXTURE_CUBE_MAP for a face).
// With none bound there GL would write its default texture, which no game can see: the upload fails. A target GL does
// not have is left for GL to refuse.
void requireBoundTexture(GLenum target) {
    const GLenum textureTarget = textureTargetOf(target);
    if (textureTarget != 0 && boundName(textureBindingOf(textureTarget)) == 0) {
        throw IllegalArgumentException("No binded Texture!");
    }
}

} // namespace

WEBGL(pixelStorei, 2, THROWS, {
    const GLenum name = c.e(0);
    WebGLRenderingContext* record = c.record();
    switch (name) {
    case 0x9240: // UNPACK_FLIP_Y_WEBGL
        if (record != nullptr) {
            record->unpackFlipY = c.b(1) != GL_FALSE;
        }
        return nullptr;
    case 0x9241: // UNPACK_PREMULTIPLY_ALPHA_WEBGL
        if (record != nullptr) {
            record->unpackPremultiplyAlpha = c.b(1) != GL_FALSE;
        }
        return nullptr;
    case 0x9243: // UNPACK_COLORSPACE_CONVERSION_WEBGL
        return nullptr;
    case GL_PACK_ALIGNMENT:
    case GL_UNPACK_ALIGNMENT: {
        const GLint alignment = c.i(1);
        glPixelStorei(name, alignment);
        if (alignment == 1 || alignment == 2 || alignment == 4 || alignment == 8) {
            (name == GL_PACK_ALIGNMENT ? webGLStateDefender.packAlignment : webGLStateDefender.unpackAlignment) =
                alignment;
        }
        return nullptr;
    }
    default:
        // OpenGL ES 3's row length and skips change how GL walks a script's buffer.
        return c.refuse(GL_INVALID_ENUM);
    }
})

WEBGL(texImage2D, 0, THROWS, {
    const GLenum target = c.e(0);
    const GLint level = c.i(1);
    const GLenum internalformat = c.e(2);
    requireBoundTexture(target);
    if (c.count == 9) {
        const GLint width = c.i(3);
        const GLint height = c.i(4);
        const GLint border = c.i(5);
        const GLenum format = c.e(6);
        const GLenum type = c.e(7);
        const uint32 pixelBytes = WebGLPixelTransfer::bytesPerPixel(format, type);
        if (JSValueIsNull(c.ctx, c.at(8))) {
            if (const GLenum refused = chargeTextureImage(target, level, width, height, pixelBytes)) {
                return c.refuse(refused);
            }
            glTexImage2D(target, level, internalformat, width, height, border, format, type, nullptr);
            return nullptr;
        }
        const Upload upload = rawUpload(c, 8, width, height, format, type);
        if (upload.error != GL_NO_ERROR) {
            return c.refuse(upload.error);
        }
        if (const GLenum refused = chargeTextureImage(target, level, width, height, pixelBytes)) {
            return c.refuse(refused);
        }
        glTexImage2D(target, level, internalformat, width, height, border, format, type, upload.data);
        return nullptr;
    }
    if (c.count == 6) {
        if (const auto block = imageDataArgument(c, 5)) {
            const GLenum format = c.e(3);
            const GLenum type = c.e(4);
            if (const GLenum refused = chargeTextureImage(target, level, static_cast<GLint>(block->width), static_cast<GLint>(block->height),
                                    WebGLPixelTransfer::bytesPerPixel(format, type))) {
                return c.refuse(refused);
            }
            return uploadImageData(c, *block, format, type, [&](GLint width, GLint height, const void* pixels) {
                glTexImage2D(target, level, static_cast<GLint>(internalformat), width, height, 0, format, type, pixels);
            });
        }
        GLenum format = internalformat;
        ElementPixels pixels;
        const TextureImage textureImage{target, level};
        elementPixels(c, 5, format, pixels, &textureImage);
        if (pixels.error != GL_NO_ERROR) {
            return c.refuse(pixels.error);
        }
        const com::tessarine::core::SPImage& image = pixels.image;
        const GLenum refused =
            pixels.textureImageCharged
                ? GL_NO_ERROR
                : chargeTextureImage(target, level, image->getWidth(), image->getHeight(), format == GL_RGB ? 3 : 4);
        if (refused != GL_NO_ERROR) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, webGLStateDefender.unpackAlignment);
            return c.refuse(refused);
        }
        glTexImage2D(target, level, static_cast<GLint>(format), image->getWidth(), image->getHeight(), 0, format,
                     GL_UNSIGNED_BYTE, image->getPixels());
        glPixelStorei(GL_UNPACK_ALIGNMENT, webGLStateDefender.unpackAlignment);
        return nullptr;
    }
    throw WrongArgumentCount();
})

WEBGL(texSubImage2D, 0, THROWS, {
    const GLenum target = c.e(0);
    const GLint level = c.i(1);
    const GLint xoffset = c.i(2);
    const GLint yoffset = c.i(3);
    requireBoundTexture(target);
    if (c.count == 9) {
        const GLint width = c.i(4);
        const GLint height = c.i(5);
        const GLenum format = c.e(6);
        const GLenum type = c.e(7);
        const Upload upload = rawUpload(c, 8, width, height, format, type);
        if (upload.error != GL_NO_ERROR) {
            return c.refuse(upload.error);
        }
        glTexSubImage2D(target, level, xoffset, yoffset, width, height, format, type, upload.data);
        return nullptr;
    }
    if (c.count == 7) {
        if (const auto block = imageDataArgument(c, 6)) {
            const GLenum format = c.e(4);
            const GLenum type = c.e(5);
            return uploadImageData(c, *block, format, type, [&](GLint width, GLint height, const void* pixels) {
                glTexSubImage2D(target, level, xoffset, yoffset, width, height, format, type, pixels);
            });
        }
        GLenum format = c.e(4);
        ElementPixels pixels;
        elementPixels(c, 6, format, pixels, nullptr);
        if (pixels.error != GL_NO_ERROR) {
            return c.refuse(pixels.error);
        }
        const com::tessarine::core::SPImage& image = pixels.image;
        glTexSubImage2D(target, level, xoffset, yoffset, image->getWidth(), image->getHeight(), format,
                        GL_UNSIGNED_BYTE, image->getPixels());
        glPixelStorei(GL_UNPACK_ALIGNMENT, webGLStateDefender.unpackAlignment);
        return nullptr;
    }
    throw WrongArgumentCount();
})

WEBGL(readPixels, 7, THROWS, {
    const GLint x = c.i(0);
    const GLint y = c.i(1);
    const GLint width = c.i(2);
    const GLint height = c.i(3);
    const GLenum format = c.e(4);
    const GLenum type = c.e(5);
    void* data = nullptr;
    uint32 length = 0;
    WebGLPixelTransfer::getArrayBufferData(c.ctx, c.at(6), &data, &length);
    const GLenum error = checkTransfer(width, height, format, type, webGLStateDefender.packAlignment, length);
    if (error != GL_NO_ERROR) {
        return c.refuse(error);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, webGLStateDefender.packAlignment);
    glReadPixels(x, y, width, height, format, type, data);
    return nullptr;
})

// Queries.

namespace {

std::string shaderInfoLogText(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0) {
        return std::string();
    }
    std::string text(static_cast<size_t>(length), '\0');
    glGetShaderInfoLog(shader, length, nullptr, &text[0]);
    return text;
}

std::string programInfoLogText(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0) {
        return std::string();
    }
    std::string text(static_cast<size_t>(length), '\0');
    glGetProgramInfoLog(program, length, nullptr, &text[0]);
    return text;
}

// A new typed array of count elements for an answer that GL writes into its storage (data).
template <typename T> struct Answer {
    JSObjectRef array;
    T* data;
};

template <typename T>
Answer<T> newAnswer(const Call& call, uint32 count, JSObjectRef (*make)(JSContextRef, uint32),
                    bool (*storage)(JSContextRef, JSObjectRef, uint32*, T**)) {
    Answer<T> answer{make(call.ctx, count), nullptr};
    uint32 length = 0;
    if (answer.array == nullptr || !storage(call.ctx, answer.array, &length, &answer.data) || length < count) {
        throw IllegalStateException("No typed array for the answer");
    }
    return answer;
}

Answer<float32> floatAnswer(const Call& call, uint32 count) {
    return newAnswer<float32>(call, count, utils::makeFloat32Array, utils::getFloat32ArrayData);
}

Answer<int32> intAnswer(const Call& call, uint32 count) {
    return newAnswer<int32>(call, count, utils::makeInt32Array, utils::getInt32ArrayData);
}

JSValueRef floatArray(const Call& call, GLenum name, uint32 count) {
    const Answer<float32> answer = floatAnswer(call, count);
    glGetFloatv(name, answer.data);
    return answer.array;
}

JSValueRef intArray(const Call& call, GLenum name, uint32 count) {
    const Answer<int32> answer = intAnswer(call, count);
    if (count > 0) {
        glGetIntegerv(name, answer.data);
    }
    return answer.array;
}

// An Int32Array of as many values as countName says GL has.
JSValueRef countedIntArray(const Call& call, GLenum countName, GLenum name) {
    GLint count = 0;
    glGetIntegerv(countName, &count);
    return intArray(call, name, count > 0 ? static_cast<uint32>(count) : 0);
}

} // namespace

WEBGL(getParameter, 1, THROWS, {
    const GLenum name = c.e(0);
    switch (name) {
    case GL_BLEND:
    case GL_CULL_FACE:
    case GL_DEPTH_TEST:
    case GL_DEPTH_WRITEMASK:
    case GL_DITHER:
    case GL_POLYGON_OFFSET_FILL:
    case GL_SAMPLE_ALPHA_TO_COVERAGE:
    case GL_SAMPLE_COVERAGE:
    case GL_SAMPLE_COVERAGE_INVERT:
    case GL_SCISSOR_TEST:
    case GL_STENCIL_TEST:
    case GL_SHADER_COMPILER: {
        GLboolean value = GL_FALSE;
        glGetBooleanv(name, &value);
        return c.makeBoolean(value != GL_FALSE);
    }
    case GL_LINE_WIDTH:
    case GL_DEPTH_CLEAR_VALUE:
    case GL_POLYGON_OFFSET_UNITS:
    case GL_POLYGON_OFFSET_FACTOR:
    case GL_SAMPLE_COVERAGE_VALUE: {
        GLfloat value = 0;
        glGetFloatv(name, &value);
        return c.makeNumber(value);
    }
    case GL_CULL_FACE_MODE:
    case GL_FRONT_FACE:
    case GL_DEPTH_FUNC:
    case GL_STENCIL_CLEAR_VALUE:
    case GL_STENCIL_FUNC:
    case GL_STENCIL_FAIL:
    case GL_STENCIL_PASS_DEPTH_FAIL:
    case GL_STENCIL_PASS_DEPTH_PASS:
    case GL_STENCIL_REF:
    case GL_STENCIL_BACK_FUNC:
    case GL_STENCIL_BACK_FAIL:
    case GL_STENCIL_BACK_PASS_DEPTH_FAIL:
    case GL_STENCIL_BACK_PASS_DEPTH_PASS:
    case GL_STENCIL_BACK_REF:
    case GL_UNPACK_ALIGNMENT:
    case GL_PACK_ALIGNMENT:
    case GL_MAX_TEXTURE_SIZE:
    case GL_MAX_CUBE_MAP_TEXTURE_SIZE:
    case GL_MAX_RENDERBUFFER_SIZE:
    case GL_MAX_VERTEX_ATTRIBS:
    case GL_MAX_TEXTURE_IMAGE_UNITS:
    case GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS:
    case GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS:
    case GL_MAX_VERTEX_UNIFORM_VECTORS:
    case GL_MAX_VARYING_VECTORS:
    case GL_MAX_FRAGMENT_UNIFORM_VECTORS:
    case GL_SUBPIXEL_BITS:
    case GL_RED_BITS:
    case GL_GREEN_BITS:
    case GL_BLUE_BITS:
    case GL_ALPHA_BITS:
    case GL_DEPTH_BITS:
    case GL_STENCIL_BITS:
    case GL_BLEND_EQUATION:
    case GL_BLEND_EQUATION_ALPHA:
    case GL_BLEND_SRC_RGB:
    case GL_BLEND_DST_RGB:
    case GL_BLEND_SRC_ALPHA:
    case GL_BLEND_DST_ALPHA:
    case GL_GENERATE_MIPMAP_HINT:
    case GL_ACTIVE_TEXTURE:
    case GL_SAMPLE_BUFFERS:
    case GL_SAMPLES:
    case GL_TEXTURE_BINDING_2D:
    case GL_TEXTURE_BINDING_CUBE_MAP:
    case GL_ARRAY_BUFFER_BINDING:
    case GL_ELEMENT_ARRAY_BUFFER_BINDING:
    case GL_CURRENT_PROGRAM:
    case GL_FRAMEBUFFER_BINDING:
    case GL_RENDERBUFFER_BINDING:
    case GL_IMPLEMENTATION_COLOR_READ_TYPE:
    case GL_IMPLEMENTATION_COLOR_READ_FORMAT:
    case GL_NUM_COMPRESSED_TEXTURE_FORMATS:
    case GL_NUM_SHADER_BINARY_FORMATS: {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return c.makeNumber(value);
    }
    // Unsigned: GL reads a mask of 0xFFFFFFFF as the largest int; WebGL's own record has it whole.
    case GL_STENCIL_VALUE_MASK:
        return c.makeNumber(pipeline().getStencilFront().valueMask);
    case GL_STENCIL_WRITEMASK:
        return c.makeNumber(pipeline().getStencilFront().writeMask);
    case GL_STENCIL_BACK_VALUE_MASK:
        return c.makeNumber(pipeline().getStencilBack().valueMask);
    case GL_STENCIL_BACK_WRITEMASK:
        return c.makeNumber(pipeline().getStencilBack().writeMask);
    case GL_DEPTH_RANGE:
    case GL_ALIASED_POINT_SIZE_RANGE:
    case GL_ALIASED_LINE_WIDTH_RANGE:
        return floatArray(c, name, 2);
    case GL_COLOR_CLEAR_VALUE:
    case GL_BLEND_COLOR:
        return floatArray(c, name, 4);
    case GL_MAX_VIEWPORT_DIMS:
        return intArray(c, name, 2);
    case GL_VIEWPORT:
    case GL_SCISSOR_BOX:
        return intArray(c, name, 4);
    case GL_COLOR_WRITEMASK: {
        const Answer<uint8> answer = newAnswer<uint8>(c, 4, utils::makeUint8Array, utils::getUint8ArrayData);
        glGetBooleanv(name, answer.data);
        return answer.array;
    }
    case GL_COMPRESSED_TEXTURE_FORMATS:
        return countedIntArray(c, GL_NUM_COMPRESSED_TEXTURE_FORMATS, name);
    case GL_SHADER_BINARY_FORMATS:
        return countedIntArray(c, GL_NUM_SHADER_BINARY_FORMATS, name);
    default:
        QPLX_LOG_WARNING("Unhandled WebGL enum in getParameter: %i", static_cast<int>(name));
        return nullptr;
    }
})

namespace {

// The type of the active uniform of program at location; false when none is there.
bool findUniformType(GLuint program, GLint location, GLenum* type) {
    if (location == -1) {
        return false;
    }
    GLint active = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &active);
    for (GLint index = 0; index < active; ++index) {
        char name[500] = {};
        GLint size = 0;
        GLenum uniformType = 0;
        glGetActiveUniform(program, static_cast<GLuint>(index), sizeof(name), nullptr, &size, &uniformType, name);
        std::string base(name);
        const std::string::size_type bracket = base.rfind("[0]");
        if (bracket != std::string::npos && bracket + 3 == base.size()) {
            base.resize(bracket);
        }
        for (GLint element = 0; element < size; ++element) {
            const std::string elementName =
                element == 0 ? std::string(name) : base + "[" + std::to_string(element) + "]";
            if (glGetUniformLocation(program, elementName.c_str()) == location) {
                *type = uniformType;
                return true;
            }
        }
    }
    return false;
}

} // namespace

WEBGL(getUniform, 2, THROWS, {
    const GLuint program = c.obj(0);
    const GLint location = c.loc(1);
    GLenum type = 0;
    if (!findUniformType(program, location, &type)) {
        return c.makeNull();
    }
    switch (type) {
    case GL_FLOAT: {
        GLfloat value = 0;
        glGetUniformfv(program, location, &value);
        return c.makeNumber(value);
    }
    case GL_INT:
    case GL_SAMPLER_2D:
    case GL_SAMPLER_CUBE:
    case GL_BOOL: {
        GLint value = 0;
        glGetUniformiv(program, location, &value);
        return type == GL_BOOL ? c.makeBoolean(value != 0) : c.makeNumber(value);
    }
    case GL_FLOAT_VEC2:
    case GL_FLOAT_VEC3:
    case GL_FLOAT_VEC4:
    case GL_FLOAT_MAT2:
    case GL_FLOAT_MAT3:
    case GL_FLOAT_MAT4: {
        const uint32 sizes[] = {2, 3, 4};
        const uint32 count = type <= GL_FLOAT_VEC4 ? sizes[type - GL_FLOAT_VEC2]
                                                   : (type - GL_FLOAT_MAT2 + 2) * (type - GL_FLOAT_MAT2 + 2);
        const Answer<float32> answer = floatAnswer(c, count);
        glGetUniformfv(program, location, answer.data);
        return answer.array;
    }
    case GL_INT_VEC2:
    case GL_INT_VEC3:
    case GL_INT_VEC4: {
        const uint32 count = type - GL_INT_VEC2 + 2;
        const Answer<int32> answer = intAnswer(c, count);
        glGetUniformiv(program, location, answer.data);
        return answer.array;
    }
    case GL_BOOL_VEC2:
    case GL_BOOL_VEC3:
    case GL_BOOL_VEC4: {
        GLint values[4] = {};
        glGetUniformiv(program, location, values);
        std::vector<JSValueRef> booleans;
        for (GLenum index = 0; index < type - GL_BOOL_VEC2 + 2; ++index) {
            booleans.push_back(c.makeBoolean(values[index] != 0));
        }
        return JSUtilities::createJSArrayFromVector(c.ctx, booleans);
    }
    default:
        return nullptr;
    }
})

namespace {

// Where an array the 2D renderer points too reads from, as WebGL pointed it or as a new context has it: GL holds the
// renderer's pointer (an address in its memory) until WebGL points the array itself. False for what GL answers
// alike for both (whether the array is enabled, its generic value) and for names GL refuses.
bool rendererArrayAnswer(GLuint index, GLenum name, double& answer) {
    if (!WebGLStateDefender::isRendererArray(index)) {
        return false;
    }
    const WebGLStateDefender::AttribPointer& pointer = *webGLStateDefender.getAttribPointer(index);
    const WebGLStateDefender::AttribPointer unset{false, 0, 4, GL_FLOAT, false, 0, 0};
    const WebGLStateDefender::AttribPointer& set = pointer.set ? pointer : unset;
    switch (name) {
    case GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING:
        answer = pointer.buffer;
        return true;
    case GL_VERTEX_ATTRIB_ARRAY_SIZE:
        answer = set.size;
        return true;
    case GL_VERTEX_ATTRIB_ARRAY_TYPE:
        answer = set.type;
        return true;
    case GL_VERTEX_ATTRIB_ARRAY_NORMALIZED:
        answer = set.normalized ? 1 : 0;
        return true;
    case GL_VERTEX_ATTRIB_ARRAY_STRIDE:
        answer = set.stride;
        return true;
    case GL_VERTEX_ATTRIB_ARRAY_POINTER:
        answer = set.offset;
        return true;
    default:
        return false;
    }
}

} // namespace

WEBGL(getVertexAttrib, 2, THROWS, {
    const GLuint index = c.e(0);
    const GLenum name = c.e(1);
    if (name == GL_CURRENT_VERTEX_ATTRIB) {
        const Answer<float32> answer = floatAnswer(c, 4);
        glGetVertexAttribfv(index, name, answer.data);
        return answer.array;
    }
    double kept = 0;
    if (name != GL_VERTEX_ATTRIB_ARRAY_POINTER && rendererArrayAnswer(index, name, kept)) {
        return c.makeNumber(kept);
    }
    GLint value = 0;
    glGetVertexAttribiv(index, name, &value);
    return c.makeNumber(value);
})

WEBGL(getVertexAttribOffset, 2, THROWS, {
    double kept = 0;
    if (c.e(1) == GL_VERTEX_ATTRIB_ARRAY_POINTER && rendererArrayAnswer(c.e(0), c.e(1), kept)) {
        return c.makeNumber(kept);
    }
    void* pointer = nullptr;
    glGetVertexAttribPointerv(c.e(0), c.e(1), &pointer);
    return c.makeNumber(static_cast<double>(reinterpret_cast<uintptr_t>(pointer)));
})

namespace {

// getActiveAttrib and getActiveUniform: null for an index GL has no entry at (GL would write nothing).
template <typename Query> JSValueRef activeInfo(const Call& call, GLenum countName, Query query) {
    const GLuint program = call.obj(0);
    const GLuint index = call.e(1);
    GLint active = 0;
    glGetProgramiv(program, countName, &active);
    if (active <= 0 || index >= static_cast<GLuint>(active)) {
        return call.makeNull();
    }
    char name[500] = {};
    GLint size = 0;
    GLenum type = 0;
    query(program, index, static_cast<GLsizei>(sizeof(name)), nullptr, &size, &type, name);
    name[sizeof(name) - 1] = '\0';
    const JSObjectRef info = JSWebGLActiveInfo::JSClass()->makeObject(call.ctx);
    JSUtilities::setPropertyAsValue(call.ctx, info, "size", call.makeNumber(size), false);
    JSUtilities::setPropertyAsValue(call.ctx, info, "type", call.makeNumber(type), false);
    JSUtilities::setPropertyAsValue(call.ctx, info, "name", call.makeString(name), false);
    return info;
}

} // namespace

WEBGL(getActiveAttrib, 2, THROWS, { return activeInfo(c, GL_ACTIVE_ATTRIBUTES, glGetActiveAttrib); })

WEBGL(getActiveUniform, 2, THROWS, { return activeInfo(c, GL_ACTIVE_UNIFORMS, glGetActiveUniform); })

WEBGL(getShaderPrecisionFormat, 2, THROWS, {
    GLint range[2] = {0, 0};
    GLint precision = 0;
    glGetShaderPrecisionFormat(c.e(0), c.e(1), range, &precision);
    const JSObjectRef format = JSWebGLShaderPrecisionFormat::JSClass()->makeObject(c.ctx);
    JSUtilities::setPropertyAsValue(c.ctx, format, "rangeMin", c.makeNumber(range[0]), false);
    JSUtilities::setPropertyAsValue(c.ctx, format, "rangeMax", c.makeNumber(range[1]), false);
    JSUtilities::setPropertyAsValue(c.ctx, format, "precision", c.makeNumber(precision), false);
    return format;
})

WEBGL(getAttachedShaders, 1, THROWS, {
    GLuint names[1000] = {};
    GLsizei count = 0;
    glGetAttachedShaders(c.obj(0), 1000, &count, names);
    count = std::max<GLsizei>(0, std::min<GLsizei>(count, 1000));
    std::vector<JSValueRef> shaders;
    for (GLsizei index = 0; index < count; ++index) {
        // Copies: the objects createShader made own the names.
        shaders.push_back(JSWebGLShader::JSClass()->makeObjectWithTypedData(c.ctx, names[index], false));
    }
    return JSUtilities::createJSArrayFromVector(c.ctx, shaders);
})

WEBGL(getShaderSource, 1, THROWS, {
    const GLuint shader = c.obj(0);
    GLint length = 0;
    glGetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &length);
    if (length <= 0) {
        return c.makeString(std::string());
    }
    std::string source(static_cast<size_t>(length), '\0');
    GLsizei written = 0;
    glGetShaderSource(shader, length, &written, &source[0]);
    source.resize(static_cast<size_t>(std::max<GLsizei>(0, std::min<GLsizei>(written, length))));
    return c.makeString(source);
})

WEBGL(getShaderInfoLog, 1, THROWS, { return c.makeString(shaderInfoLogText(c.obj(0))); })

WEBGL(getProgramInfoLog, 1, THROWS, { return c.makeString(programInfoLogText(c.obj(0))); })

WEBGL(getProgramParameter, 2, THROWS, {
    GLint value = 0;
    glGetProgramiv(c.obj(0), c.e(1), &value);
    return c.makeNumber(value);
})

WEBGL(getShaderParameter, 2, THROWS, {
    GLint value = 0;
    glGetShaderiv(c.obj(0), c.e(1), &value);
    return c.makeNumber(value);
})

WEBGL(getBufferParameter, 2, THROWS, {
    GLint value = 0;
    glGetBufferParameteriv(c.e(0), c.e(1), &value);
    return c.makeNumber(value);
})

WEBGL(getRenderbufferParameter, 2, THROWS, {
    GLint value = 0;
    glGetRenderbufferParameteriv(c.e(0), c.e(1), &value);
    return c.makeNumber(value);
})

WEBGL(getTexParameter, 2, THROWS, {
    GLint value = 0;
    glGetTexParameteriv(c.e(0), c.e(1), &value);
    return c.makeNumber(value);
})

WEBGL(getFramebufferAttachmentParameter, 3, THROWS, {
    GLint value = 0;
    glGetFramebufferAttachmentParameteriv(c.e(0), c.e(1), c.e(2), &value);
    return c.makeNumber(value);
})

WEBGL(getError, 0, THROWS, {
    // A refused call's error comes first, as GL keeps its first error.
    WebGLRenderingContext* record = c.record();
    if (record != nullptr && record->syntheticError != GL_NO_ERROR) {
        const GLenum error = record->syntheticError;
        record->syntheticError = GL_NO_ERROR;
        return c.makeNumber(error);
    }
    return c.makeNumber(glGetError());
})

// Fixed answers: one context that is never lost, no extensions.

WEBGL(getContextAttributes, 0, THROWS, { return nullptr; })

WEBGL(getExtension, 1, THROWS, {
    c.str(0);
    return nullptr;
})

WEBGL(getSupportedExtensions, 0, THROWS,
      { return JSUtilities::createJSArrayFromStrings(c.ctx, std::vector<std::string>()); })

WEBGL(isContextLost, 0, THROWS, { return c.makeBoolean(false); })

#undef WEBGL
#undef WEBGL_FUNCTION

namespace {

#define WEBGL_ENTRY(name)                                                                                              \
    { #name, JSWebGLRenderingContext::name, kJSPropertyAttributeReadOnly }

const JSStaticFunction functions[] = {
    WEBGL_ENTRY(activeTexture),
    WEBGL_ENTRY(attachShader),
    WEBGL_ENTRY(bindAttribLocation),
    WEBGL_ENTRY(bindBuffer),
    WEBGL_ENTRY(bindFramebuffer),
    WEBGL_ENTRY(bindRenderbuffer),
    WEBGL_ENTRY(bindTexture),
    WEBGL_ENTRY(blendColor),
    WEBGL_ENTRY(blendEquation),
    WEBGL_ENTRY(blendEquationSeparate),
    WEBGL_ENTRY(blendFunc),
    WEBGL_ENTRY(blendFuncSeparate),
    WEBGL_ENTRY(bufferData),
    WEBGL_ENTRY(bufferSubData),
    WEBGL_ENTRY(checkFramebufferStatus),
    WEBGL_ENTRY(clear),
    WEBGL_ENTRY(clearColor),
    WEBGL_ENTRY(clearDepth),
    WEBGL_ENTRY(clearStencil),
    WEBGL_ENTRY(colorMask),
    WEBGL_ENTRY(compileShader),
    WEBGL_ENTRY(compressedTexImage2D),
    WEBGL_ENTRY(compressedTexSubImage2D),
    WEBGL_ENTRY(copyTexImage2D),
    WEBGL_ENTRY(copyTexSubImage2D),
    WEBGL_ENTRY(createBuffer),
    WEBGL_ENTRY(createFramebuffer),
    WEBGL_ENTRY(createProgram),
    WEBGL_ENTRY(createRenderbuffer),
    WEBGL_ENTRY(createShader),
    WEBGL_ENTRY(createTexture),
    WEBGL_ENTRY(cullFace),
    WEBGL_ENTRY(deleteBuffer),
    WEBGL_ENTRY(deleteFramebuffer),
    WEBGL_ENTRY(deleteProgram),
    WEBGL_ENTRY(deleteRenderbuffer),
    WEBGL_ENTRY(deleteShader),
    WEBGL_ENTRY(deleteTexture),
    WEBGL_ENTRY(depthFunc),
    WEBGL_ENTRY(depthMask),
    WEBGL_ENTRY(depthRange),
    WEBGL_ENTRY(detachShader),
    WEBGL_ENTRY(disable),
    WEBGL_ENTRY(disableVertexAttribArray),
    WEBGL_ENTRY(drawArrays),
    WEBGL_ENTRY(drawElements),
    WEBGL_ENTRY(enable),
    WEBGL_ENTRY(enableVertexAttribArray),
    WEBGL_ENTRY(finish),
    WEBGL_ENTRY(flush),
    WEBGL_ENTRY(framebufferRenderbuffer),
    WEBGL_ENTRY(framebufferTexture2D),
    WEBGL_ENTRY(frontFace),
    WEBGL_ENTRY(generateMipmap),
    WEBGL_ENTRY(getActiveAttrib),
    WEBGL_ENTRY(getActiveUniform),
    WEBGL_ENTRY(getAttachedShaders),
    WEBGL_ENTRY(getAttribLocation),
    WEBGL_ENTRY(getBufferParameter),
    WEBGL_ENTRY(getContextAttributes),
    WEBGL_ENTRY(getError),
    WEBGL_ENTRY(getExtension),
    WEBGL_ENTRY(getFramebufferAttachmentParameter),
    WEBGL_ENTRY(getParameter),
    WEBGL_ENTRY(getProgramInfoLog),
    WEBGL_ENTRY(getProgramParameter),
    WEBGL_ENTRY(getRenderbufferParameter),
    WEBGL_ENTRY(getShaderInfoLog),
    WEBGL_ENTRY(getShaderParameter),
    WEBGL_ENTRY(getShaderPrecisionFormat),
    WEBGL_ENTRY(getShaderSource),
    WEBGL_ENTRY(getSupportedExtensions),
    WEBGL_ENTRY(getTexParameter),
    WEBGL_ENTRY(getUniform),
    WEBGL_ENTRY(getUniformLocation),
    WEBGL_ENTRY(getVertexAttrib),
    WEBGL_ENTRY(getVertexAttribOffset),
    WEBGL_ENTRY(hint),
    WEBGL_ENTRY(isBuffer),
    WEBGL_ENTRY(isContextLost),
    WEBGL_ENTRY(isEnabled),
    WEBGL_ENTRY(isFramebuffer),
    WEBGL_ENTRY(isProgram),
    WEBGL_ENTRY(isRenderbuffer),
    WEBGL_ENTRY(isShader),
    WEBGL_ENTRY(isTexture),
    WEBGL_ENTRY(lineWidth),
    WEBGL_ENTRY(linkProgram),
    WEBGL_ENTRY(pixelStorei),
    WEBGL_ENTRY(polygonOffset),
    WEBGL_ENTRY(readPixels),
    WEBGL_ENTRY(renderbufferStorage),
    WEBGL_ENTRY(sampleCoverage),
    WEBGL_ENTRY(scissor),
    WEBGL_ENTRY(shaderSource),
    WEBGL_ENTRY(stencilFunc),
    WEBGL_ENTRY(stencilFuncSeparate),
    WEBGL_ENTRY(stencilMask),
    WEBGL_ENTRY(stencilMaskSeparate),
    WEBGL_ENTRY(stencilOp),
    WEBGL_ENTRY(stencilOpSeparate),
    WEBGL_ENTRY(texImage2D),
    WEBGL_ENTRY(texParameterf),
    WEBGL_ENTRY(texParameteri),
    WEBGL_ENTRY(texSubImage2D),
    WEBGL_ENTRY(uniform1f),
    WEBGL_ENTRY(uniform1fv),
    WEBGL_ENTRY(uniform1i),
    WEBGL_ENTRY(uniform1iv),
    WEBGL_ENTRY(uniform2f),
    WEBGL_ENTRY(uniform2fv),
    WEBGL_ENTRY(uniform2i),
    WEBGL_ENTRY(uniform2iv),
    WEBGL_ENTRY(uniform3f),
    WEBGL_ENTRY(uniform3fv),
    WEBGL_ENTRY(uniform3i),
    WEBGL_ENTRY(uniform3iv),
    WEBGL_ENTRY(uniform4f),
    WEBGL_ENTRY(uniform4fv),
    WEBGL_ENTRY(uniform4i),
    WEBGL_ENTRY(uniform4iv),
    WEBGL_ENTRY(uniformMatrix2fv),
    WEBGL_ENTRY(uniformMatrix3fv),
    WEBGL_ENTRY(uniformMatrix4fv),
    WEBGL_ENTRY(useProgram),
    WEBGL_ENTRY(validateProgram),
    WEBGL_ENTRY(vertexAttrib1f),
    WEBGL_ENTRY(vertexAttrib1fv),
    WEBGL_ENTRY(vertexAttrib2f),
    WEBGL_ENTRY(vertexAttrib2fv),
    WEBGL_ENTRY(vertexAttrib3f),
    WEBGL_ENTRY(vertexAttrib3fv),
    WEBGL_ENTRY(vertexAttrib4f),
    WEBGL_ENTRY(vertexAttrib4fv),
    WEBGL_ENTRY(vertexAttribPointer),
    WEBGL_ENTRY(viewport),
    {nullptr, nullptr, 0},
};

#undef WEBGL_ENTRY

} // namespace

void JSWebGLRenderingContext::init() {
    defineClass("WebGLRenderingContext", nullptr, functions, initialize, finalize);
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
