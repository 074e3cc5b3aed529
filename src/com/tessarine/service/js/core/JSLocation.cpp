/*
 * Answers script's questions about the page address from two layers. What script assigned to host,
 * hostname or port is kept in two static overrides and wins for those three; otherwise the answer
 * comes from the page origin in WebKitContext, or from a fixed host and port when the page is not
 * from a URL. href and pathname never look at the overrides. Creating a Location object clears
 * them.
 */
#include "com/tessarine/service/js/core/JSLocation.h"

#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/core/BindingCall.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using utils::JSUtilities;

namespace {

const char* const defaultPort = "80";

bool isPageFromURL() {
    return WebKitContext::getInstance()->getBaseLocationType() == 1;
}

// The page origin without its scheme: everything up to and including the first "//" removed.
std::string pageAuthority() {
    const std::string origin = WebKitContext::getInstance()->getLocationOrigin();
    // An origin ending in "//play:8080" gives "play:8080"; one without "//" is returned whole.
    const std::string::size_type slashes = origin.find("//");
    return slashes != std::string::npos ? origin.substr(slashes + 2) : origin;
}

// Taking the reader as a template argument makes a separate callback for each property, so init
// can list them in a static table.
template <std::string (*read)()> JSValueRef getText(const BindingCall& call) {
    return call.makeString(read());
}

template <void (*write)(const std::string&)> void setText(const BindingCall& call) {
    write(call.string(0));
}

std::string getPathname() {
    return WebKitContext::getInstance()->getLocationPathname();
}

JSValueRef toString(const BindingCall& call) {
    return call.makeString(JSLocation::getHref());
}

void initialize(JSContextRef ctx, JSObjectRef object) {
    // The overrides are static and outlive the object that set them, so a new Location must drop
    // them to start from the page's own address.
    JSLocation::clearOverrides();
    JSUtilities::setPropertyAsString(ctx, object, "protocol", "http:", true);
    JSUtilities::setPropertyAsString(ctx, object, "search", "", false);
}

void finalize(JSObjectRef) {
}

} // namespace

const char* const JSLocation::localHost = "rodudedudiradoziz";

// Empty means not overridden, in both strings.
std::string JSLocation::hostOverride;
std::string JSLocation::portOverride;

void JSLocation::init() {
    const JSPropertyAttributes none = kJSPropertyAttributeNone;
    const JSPropertyAttributes readOnly = kJSPropertyAttributeReadOnly;
    static const JSStaticValue values[] = {
        {"host", bindingGetter<getText<getHost>>, bindingSetter<setText<setHost>>, none},
        {"port", bindingGetter<getText<getPort>>, bindingSetter<setText<setPort>>, none},
        {"hostname", bindingGetter<getText<getHostname>>, bindingSetter<setText<setHostname>>, none},
        {"href", bindingGetter<getText<getHref>>, nullptr, readOnly},
        {"pathname", bindingGetter<getText<getPathname>>, nullptr, readOnly},
        {nullptr, nullptr, nullptr, 0},
    };
    static const JSStaticFunction functions[] = {
        {"toString", bindingFunction<toString>, readOnly},
        {nullptr, nullptr, 0},
    };
    defineClass("Location", values, functions, initialize, finalize);
}

// Built from the overrides alone, without falling back to the page.
std::string JSLocation::getHostAndPort() {
    return hostOverride + ":" + portOverride;
}

std::string JSLocation::getHost() {
    if (!hostOverride.empty()) {
        return hostOverride;
    }
    return isPageFromURL() ? pageAuthority() : localHost;
}

std::string JSLocation::getHostname() {
    if (!hostOverride.empty()) {
        return hostOverride;
    }
    // For "play:8080" this gives "play"; with no colon, find returns npos and substr keeps the
    // whole text.
    return isPageFromURL() ? pageAuthority().substr(0, pageAuthority().find(':')) : localHost;
}

std::string JSLocation::getPort() {
    if (!portOverride.empty()) {
        return portOverride;
    }
    if (!isPageFromURL()) {
        return defaultPort;
    }
    const std::string authority = pageAuthority();
    const std::string::size_type colon = authority.find(':');
    // "play:8080" gives "8080", and plain "play" gives the default port.
    return colon != std::string::npos ? authority.substr(colon + 1) : defaultPort;
}

std::string JSLocation::getHref() {
    return isPageFromURL() ? WebKitContext::getInstance()->getLocationURL()
                           : std::string("http://") + localHost + "/";
}

// Splits at the last colon: "play:8080/x" sets the host to "play" and the port to "8080", cutting
// the port at the slash. Plain "play" also sets the port override, to the default, so the page's
// own port no longer shows through.
void JSLocation::setHost(const std::string& host) {
    const std::string::size_type colon = host.rfind(':');
    if (colon == std::string::npos || colon + 1 == host.size()) {
        hostOverride = host;
        portOverride = defaultPort;
        return;
    }
    hostOverride = host.substr(0, colon);
    const std::string port = host.substr(colon + 1);
    portOverride = port.substr(0, port.find('/'));
}

// Splits at the first colon. Unlike setHost, a name without a port empties the port override, so
// getPort answers from the page again.
void JSLocation::setHostname(const std::string& hostname) {
    const std::string::size_type colon = hostname.find(':');
    hostOverride = hostname.substr(0, colon);
    portOverride = colon != std::string::npos ? hostname.substr(colon + 1) : std::string();
}

// Stored as given; an empty text removes the override.
void JSLocation::setPort(const std::string& port) {
    portOverride = port;
}

void JSLocation::clearOverrides() {
    hostOverride.clear();
    portOverride.clear();
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
