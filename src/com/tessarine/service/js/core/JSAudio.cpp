/*
 * Connects script audio objects to their JSAudioData nodes. The two static tables tie property
 * names to callbacks, and each callback finds the node anew from the object it was called on:
 * volume, rate, time, loop and duration go on to the node's sound, while src, preload, the state
 * flags and the playing functions stay with the node. A missing node or sound makes a getter
 * answer a default and a setter do nothing. init hands the tables to defineClass, and
 * exportConstructor publishes the constructor.
 */
#include "com/tessarine/service/js/core/JSAudio.h"

#include <memory>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/service/js/core/BindingCall.h"
#include "com/tessarine/service/js/core/JSAudioData.h"
#include "com/tessarine/service/js/core/JSNode.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "vantro/audio/AudioSystem.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using utils::JSUtilities;
using vantro::audio::SPAudio;

namespace {

// The dynamic cast gives an empty pointer when the object's node is of another kind, so callers
// test the result before use.
SPJSAudioData nodeOf(JSContextRef ctx, JSObjectRef object) {
    return std::dynamic_pointer_cast<JSAudioData>(JSNode::getNativeNode(ctx, object));
}

// The node's sound; empty when the object has no node or the application no audio system.
SPAudio soundOf(JSContextRef ctx, JSObjectRef object) {
    // The result is a counted copy, which keeps the sound alive for the whole call even if the
    // node changes to another sound meanwhile.
    const SPJSAudioData node = nodeOf(ctx, object);
    return node ? node->getAudio() : nullptr;
}

// One getter and setter pair of a float of the sound.
template <float32 (vantro::audio::Audio::*get)(), void (vantro::audio::Audio::*set)(float32), int fallback>
struct SoundFloat {
    // The accessors are template arguments, so each property gets plain functions that fit the
    // static table. fallback is what a script reads when there is no sound.
    static JSValueRef read(const BindingCall& call) {
        const SPAudio sound = soundOf(call.ctx, call.self);
        return call.makeNumber(sound ? ((*sound).*get)() : fallback);
    }
    static void write(const BindingCall& call) {
        if (const SPAudio sound = soundOf(call.ctx, call.self)) {
            // A number written by a script, without conversion, as the sound keeps it.
            ((*sound).*set)(static_cast<float32>(call.number(0)));
        }
    }
};

// Without a sound, volume and playbackRate read as 1 and currentTime as 0.
typedef SoundFloat<&vantro::audio::Audio::getVolume, &vantro::audio::Audio::setVolume, 1> Volume;
typedef SoundFloat<&vantro::audio::Audio::getPitch, &vantro::audio::Audio::setPitch, 1> PlaybackRate;
typedef SoundFloat<&vantro::audio::Audio::getCurrentTime, &vantro::audio::Audio::setCurrentTime, 0> CurrentTime;

// Stands in as the setter of duration, ended and paused: JavaScriptCore allows a null setter only
// for a value marked read-only, and these carry no attributes.
void ignoreWrite(const BindingCall&) {
}

JSValueRef getLoop(const BindingCall& call) {
    const SPAudio sound = soundOf(call.ctx, call.self);
    return call.makeBoolean(sound && sound->isLooping());
}

// The flag is kept by the sound, not by the node; when a later load brings a new sound,
// JSAudioData::adoptSound copies it over.
void setLoop(const BindingCall& call) {
    if (const SPAudio sound = soundOf(call.ctx, call.self)) {
        sound->setLooping(call.boolean(0));
    }
}

JSValueRef getSrc(const BindingCall& call) {
    const SPJSAudioData node = nodeOf(call.ctx, call.self);
    return call.makeString(node ? node->getSrc() : std::string());
}

// Cuts at the last question mark: "a.mp3?v=2" becomes "a.mp3", and "a?b?c" becomes "a?b". The node
// compares the cut text with its current src, so writing "a.mp3?v=3" after "a.mp3?v=2" starts no
// new load.
void setSrc(const BindingCall& call) {
    if (const SPJSAudioData node = nodeOf(call.ctx, call.self)) {
        std::string text = call.string(0);
        const std::string::size_type query = text.rfind('?');
        if (query != std::string::npos) {
            text.erase(query);
        }
        node->setSrc(text);
    }
}

JSValueRef getDuration(const BindingCall& call) {
    const SPAudio sound = soundOf(call.ctx, call.self);
    return call.makeNumber(sound ? sound->getDuration() : 0.0);
}

JSValueRef getPreload(const BindingCall& call) {
    const SPJSAudioData node = nodeOf(call.ctx, call.self);
    return call.makeString(node ? node->getPreload() : std::string());
}

void setPreload(const BindingCall& call) {
    if (const SPJSAudioData node = nodeOf(call.ctx, call.self)) {
        node->setPreload(call.string(0));
    }
}

// Holds only while the node's state is ENDED; a play() that starts the sound again moves the state
// to PLAYING and this back to false.
JSValueRef getEnded(const BindingCall& call) {
    const SPJSAudioData node = nodeOf(call.ctx, call.self);
    return call.makeBoolean(node && node->getState() == JSAudioData::ENDED);
}

// The node's pause() enters PAUSED only from PLAYING, so this is false for a node that has not
// played yet.
JSValueRef getPaused(const BindingCall& call) {
    const SPJSAudioData node = nodeOf(call.ctx, call.self);
    return call.makeBoolean(node && node->getState() == JSAudioData::PAUSED);
}

// A function of the node that takes nothing and answers undefined.
template <void (JSAudioData::*operation)()> JSValueRef nodeCall(const BindingCall& call) {
    if (const SPJSAudioData node = nodeOf(call.ctx, call.self)) {
        ((*node).*operation)();
    }
    return call.undefined();
}

// Of the three answers HTML defines, "maybe" is not used. Without an application or an audio
// system each type gets the empty string.
JSValueRef canPlayType(const BindingCall& call) {
    if (call.count < 1) {
        return call.makeString("");
    }
    const auto application = com::tessarine::core::framework::Application::getInstance();
    const auto system = application ? application->getMusicAndSound() : nullptr;
    const bool playable = system && system->canPlayType(call.string(0));
    return call.makeString(playable ? "probably" : "");
}

// Sets the src on the node directly and not through the property setter, so a query part stays in:
// new Audio("a.mp3?v=2") asks for exactly that text. The node starts loading inside this call,
// before the script can add a listener to the new object.
JSObjectRef construct(JSContextRef ctx, JSObjectRef, size_t argumentCount, const JSValueRef arguments[],
                      JSValueRef*) {
    QPLX_LOG_DEBUG_MODULE("JS", "Creating Audio Object");
    const JSObjectRef object = JSAudio::JSClass()->makeObject(ctx);
    if (argumentCount >= 1) {
        if (const SPJSAudioData node = nodeOf(ctx, object)) {
            node->setSrc(JSUtilities::valueToString(ctx, arguments[0]));
        }
    }
    return object;
}

// The list ends at the entry of nulls, which must stay last. One pair of JSNode callbacks serves
// all five handlers, because JavaScriptCore passes the property name to the callback.
const JSStaticValue audioValues[] = {
    {"volume", bindingGetter<Volume::read>, bindingSetter<Volume::write>, kJSPropertyAttributeNone},
    {"playbackRate", bindingGetter<PlaybackRate::read>, bindingSetter<PlaybackRate::write>, kJSPropertyAttributeNone},
    {"loop", bindingGetter<getLoop>, bindingSetter<setLoop>, kJSPropertyAttributeNone},
    {"currentTime", bindingGetter<CurrentTime::read>, bindingSetter<CurrentTime::write>, kJSPropertyAttributeNone},
    {"src", bindingGetter<getSrc>, bindingSetter<setSrc>, kJSPropertyAttributeNone},
    {"duration", bindingGetter<getDuration>, bindingSetter<ignoreWrite>, kJSPropertyAttributeNone},
    {"preload", bindingGetter<getPreload>, bindingSetter<setPreload>, kJSPropertyAttributeNone},
    {"ended", bindingGetter<getEnded>, bindingSetter<ignoreWrite>, kJSPropertyAttributeNone},
    {"paused", bindingGetter<getPaused>, bindingSetter<ignoreWrite>, kJSPropertyAttributeNone},
    {"oncanplay", JSNode::getEventHandlerProperty, JSNode::setEventHandlerProperty, kJSPropertyAttributeNone},
    {"onended", JSNode::getEventHandlerProperty, JSNode::setEventHandlerProperty, kJSPropertyAttributeNone},
    {"onloadedmetadata", JSNode::getEventHandlerProperty, JSNode::setEventHandlerProperty, kJSPropertyAttributeNone},
    {"oncanplaythrough", JSNode::getEventHandlerProperty, JSNode::setEventHandlerProperty, kJSPropertyAttributeNone},
    {"onerror", JSNode::getEventHandlerProperty, JSNode::setEventHandlerProperty, kJSPropertyAttributeNone},
    {nullptr, nullptr, nullptr, 0},
};

// Read-only entries, so an assignment by a script does not replace them. This list too needs its
// closing null entry.
const JSStaticFunction audioFunctions[] = {
    {"play", bindingFunction<nodeCall<&JSAudioData::play>>, kJSPropertyAttributeReadOnly},
    {"load", bindingFunction<nodeCall<&JSAudioData::load>>, kJSPropertyAttributeReadOnly},
    {"canPlayType", bindingFunction<canPlayType>, kJSPropertyAttributeReadOnly},
    {"pause", bindingFunction<nodeCall<&JSAudioData::pause>>, kJSPropertyAttributeReadOnly},
    {"dispose", bindingFunction<nodeCall<&JSAudioData::dispose>>, kJSPropertyAttributeReadOnly},
    {nullptr, nullptr, 0},
};

} // namespace

void JSAudio::addForceMusic(const std::string&) {
}

// The Node class's handle is read here, so that class has to be made already. No finalizer is
// given, but JavaScriptCore also runs those of parent classes when an object is collected.
void JSAudio::init() {
    defineClass("Audio", audioValues, audioFunctions, nullptr, nullptr, JSNode::JSClass()->getClassRef());
}

// The private data is a heap-held SPWebKitNode, the base pointer type, not a pointer to
// JSAudioData; nodeOf narrows it again. Changing the stored type would break code that reads the
// private data as a base pointer.
JSObjectRef JSAudio::makeObject(JSContextRef ctx) {
    const SPWebKitNode node = std::make_shared<JSAudioData>();
    return makeObjectWithPrivate(ctx, new SPWebKitNode(node));
}

std::string JSAudio::getTagName() {
    return "audio";
}

// Replaces the base version, so exposeConstructor is not consulted. constructorName is set first
// because makeConstructor names it in its log messages.
void JSAudio::exportConstructor(JSContextRef ctx) {
    constructorName = "Audio";
    const JSObjectRef constructor = makeConstructor(ctx, construct);
    if (constructor == nullptr) {
        return;
    }
    const JSObjectRef global = JSContextGetGlobalObject(ctx);
    // Both globals hold the same object, so Audio === HTMLAudioElement in scripts and instanceof
    // answers alike for either name.
    JSUtilities::setPropertyAsValue(ctx, global, "Audio", constructor, false);
    JSUtilities::setPropertyAsValue(ctx, global, "HTMLAudioElement", constructor, false);
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
