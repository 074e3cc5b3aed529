/*
 * Turns a package's name, orientations and password into the property list text the system reads,
 * and checks orientation names given as text. parseOrientations fills a list that propertyList
 * later copies without a check of its own, so names have to be vetted before they are stored.
 * propertyList builds the inner dictionaries first, hangs them into their parents and hands the
 * finished tree to PListUtils. Several entries refer to each other by string, so a renamed key has
 * to change in each place that uses it.
 */
#include "tools/pevrixjs-package/PackageConfiguration.h"

#include <algorithm>

#include "com/tessarine/core/Array.h"
#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/framework/PListUtils.h"

namespace tools {

namespace {

using com::tessarine::core::Array;
using com::tessarine::core::Boolean;
using com::tessarine::core::Dictionary;
using com::tessarine::core::Int32;
using com::tessarine::core::SPDictionary;
using com::tessarine::core::String;

// A dictionary of one entry.
SPDictionary dictionaryOf(const std::string& key, const com::tessarine::core::SPObject& value) {
    const SPDictionary dictionary = Dictionary::New();
    dictionary->put(key, value);
    return dictionary;
}

// Gives the two entries that the services here have in common. Callers keep the returned pointer
// and add ServiceContext or dependencies to the same dictionary.
SPDictionary service(const std::string& className) {
    const SPDictionary element = Dictionary::New();
    element->put("serviceClassName", String::New(className));
    element->put("mandatory", Boolean::New(true));
    return element;
}

} // namespace

// Built on the first call and kept until the program ends, so the reference stays valid and
// repeated calls give iterators into one and the same vector.
const std::vector<std::string>& PackageConfiguration::orientationNames() {
    static const std::vector<std::string> names{"landscapeLeft", "landscapeRight", "portrait", "portraitUpsideDown"};
    return names;
}

// Names gather in a local list and reach orientations only when all are known, so a failure leaves
// the caller's list untouched. "landscape" counts as a shorthand only when it is the whole text;
// within a list it is an unknown name. Order and duplicates are kept.
bool PackageConfiguration::parseOrientations(const std::string& text, std::vector<std::string>& orientations,
                                             std::string& error) {
    if (text == "landscape") {
        orientations = {"landscapeLeft", "landscapeRight"};
        return true;
    }
    std::vector<std::string> names;
    std::string::size_type start = 0;
    while (true) {
        const std::string::size_type comma = text.find(',', start);
        // For "portrait,landscapeLeft" the comma is at 8: the first name is substr(0, 8), the next
        // starts at 9 and runs to the end. After a trailing comma start equals the text's length,
        // which substr allows; the empty name it gives is refused below, as is an empty text.
        const std::string name = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // The launcher takes a name it does not know for portrait: a misspelt one would turn a landscape game.
        if (std::find(orientationNames().begin(), orientationNames().end(), name) == orientationNames().end()) {
            error = "unknown orientation '" + name +
                    "' (expected landscape, or a list of landscapeLeft, landscapeRight, portrait, portraitUpsideDown)";
            return false;
        }
        names.push_back(name);
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    orientations = names;
    return true;
}

std::string PackageConfiguration::propertyList() const {
    const SPDictionary script = service("com::tessarine::service::js::JavaScriptServiceJSCore");
    // Without a password the script service gets no ServiceContext at all, rather than one with an
    // empty key.
    if (!password.empty()) {
        script->put("ServiceContext", dictionaryOf("data", dictionaryOf("decipher", String::New(password))));
    }

    const SPDictionary launcherData = Dictionary::New();
    launcherData->put("storage", Int32::New(0));
    // Has to stay the name of the folder GamePackager puts the game's files in.
    launcherData->put("folder", String::New("game"));
    const com::tessarine::core::SPArray orientationList = Array::New();
    for (const std::string& orientation : orientations) {
        orientationList->add(String::New(orientation));
    }
    launcherData->put("supportedOrientations", orientationList);
    launcherData->put("compilationCode", String::New(name));
    const SPDictionary dependencies = Dictionary::New();
    // This key is the name the script service is registered under below, while the next one is the
    // web view's class name, not its key "WebViewService".
    dependencies->put("JavaScriptService", dictionaryOf("attributeName", String::New("jsService")));
    dependencies->put("com::tessarine::service::js::JavaScriptServiceWebView",
                      dictionaryOf("attributeName", String::New("webviewService")));
    const SPDictionary launcher = service("com::tessarine::service::pevrixjsapplauncher::GameService");
    launcher->put("ServiceContext", dictionaryOf("data", launcherData));
    launcher->put("dependencies", dependencies);

    const SPDictionary services = Dictionary::New();
    services->put("JavaScriptService", script);
    services->put("WebViewService", service("com::tessarine::service::js::JavaScriptServiceWebView"));
    services->put("Launcher", launcher);

    const SPDictionary context = Dictionary::New();
    // Has to match the key the launcher is stored under in services.
    context->put("applicationDecisionMakerServiceName", String::New("Launcher"));
    context->put("logMinimumLevel", Int32::New(1));
    context->put("Modules", dictionaryOf("Game", dictionaryOf("Services", services)));
    return com::tessarine::core::framework::PListUtils::fromDictionaryToPList(
        dictionaryOf("ApplicationContext", context));
}

} // namespace tools
