/*
 * Answers script calls by name and sends what happens afterwards back as events. makeCall finds a
 * member function in one static table and runs it; makeCallAsync takes screen captures and web
 * dialogs for itself and leaves other names to the base class. The functions reach the platform
 * through the published application and throw when a part they need is absent, while the
 * orientation pair reports its own failures through error. Dialogs, message boxes and the
 * application call back through the listener interfaces, and those callbacks become
 * notifyEventListeners. Application events arrive only between extensionInit and extensionEnd.
 */
#include "com/tessarine/service/js/ApplicationJSExtension.h"

#include "com/tessarine/core/Array.h"
#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/Exception.h"
#include "com/tessarine/core/Float32.h"
#include "com/tessarine/core/Float64.h"
#include "com/tessarine/core/Function.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/UInt32.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/ApplicationDecisionMaker.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerSetup.h"
#include "com/tessarine/core/framework/SystemInfo.h"
#include "com/tessarine/core/gui/GUICreator.h"
#include "com/tessarine/core/gui/MessageBoxEvent.h"
#include "com/tessarine/core/input/Accelerometer.h"
#include "com/tessarine/core/input/Gyroscope.h"
#include "com/tessarine/core/input/Input.h"
#include "com/tessarine/core/util/TraceLog.h"
#include "com/tessarine/core/util/WebUtils.h"
#include "com/tessarine/service/js/JavaScriptService.h"
#include "com/tessarine/service/js/WebDialogHandler.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

using core::SPError;
using core::SPObject;
using core::framework::Application;
using core::framework::SPApplication;

namespace {

// The published application; the functions need it for everything they reach.
SPApplication requireApplication() {
    // Asked for anew on each call and not stored, so the extension never owns the application
    // beyond the call it serves.
    const SPApplication application = Application::getInstance();
    if (!application) {
        QPLX_THROW(core::IllegalStateException, "There is no application to serve the call.");
    }
    return application;
}

// A platform object of the application, or IllegalStateException naming what is missing.
template <typename T> std::shared_ptr<T> require(const std::shared_ptr<T>& object, const char* what) {
    // The word in what completes the sentence the script reads: "input" gives "The application has
    // no input."
    if (!object) {
        QPLX_THROW(core::IllegalStateException, std::string("The application has no ") + what + ".");
    }
    return object;
}

// The keyboard kind of a text dialog for the script's name of it.
int32 keyboardKindOf(const std::string& name) {
    // Names must match exactly, case included: "num" gives 4, while "Num" or an unknown name gives
    // 0 like any other miss.
    static const std::map<std::string, int32> kinds = {{"text", 1}, {"num", 4}, {"phone", 5}, {"email", 7}, {"url", 3}};
    const auto found = kinds.find(name);
    return found != kinds.end() ? found->second : 0;
}

// The argument at index when it is there and not null.
SPObject presentArgument(const AbstractJavaScriptExtension::Arguments& arguments, std::size_t index) {
    // Missing and null become the same empty pointer, so callers need one test: with a single
    // argument, index 1 reads just like a null passed there.
    return index < arguments.size() ? arguments[index] : SPObject();
}

// The first argument as a Number when it is there, not null and a Number; setters do nothing otherwise.
core::SPNumber numberArgument(const AbstractJavaScriptExtension::Arguments& arguments) {
    // Nothing is converted here: the cast comes back empty for an object of any other type, as it
    // does for null.
    return std::dynamic_pointer_cast<core::Number>(presentArgument(arguments, 0));
}

// A sensor's update interval from the first argument; nothing when it is missing, null or no Number.
template <typename Sensor>
void setUpdateInterval(const std::shared_ptr<Sensor>& sensor, const char* what,
                       const AbstractJavaScriptExtension::Arguments& arguments) {
    const core::SPNumber seconds = numberArgument(arguments);
    // The sensor is demanded only once a number was found. A call without one returns quietly even
    // where the sensor is absent, although requireApplication in the callers has already thrown if
    // there is no application.
    if (seconds) {
        require(sensor, what)->setUpdateInterval(seconds->float32Value());
    }
}

SPError orientationError(const std::string& text) {
    return std::make_shared<core::Error>(0, text, SPObject());
}

// Ends in a space because each caller appends its own function name and the full stop.
const char* const NOT_A_SETUP =
    "The main ApplicationDecisionMaker is not also an ApplicationDecisionMakerSetup so cannot ";

} // namespace

core::io::FileSystem::StorageType ApplicationJSExtension::loadStorageOf(const std::string& name) {
    static const std::map<std::string, core::io::FileSystem::StorageType> kinds = {
        {"APP_STORAGE", core::io::FileSystem::APP_STORAGE},
        {"INTERNAL_STORAGE", core::io::FileSystem::INTERNAL_STORAGE},
        {"EXTERNAL_STORAGE", core::io::FileSystem::EXTERNAL_STORAGE},
        {"TEMPORARY_STORAGE", core::io::FileSystem::TEMPORARY_STORAGE}};
    const auto found = kinds.find(name);
    return found != kinds.end() ? found->second : core::io::FileSystem::APP_STORAGE;
}

bool ApplicationJSExtension::forwardAsync(const std::shared_ptr<JavaScriptService>& bridge,
                                          const std::string& functionName, const Arguments& arguments) {
    // False tells the derived class that nothing was started, so it can go on to treat the name in
    // another way.
    if (functionName != "forward" || arguments.empty() || !bridge) {
        return false;
    }
    // With one argument, back() is the script text itself. The cast then leaves callback empty
    // unless that argument is a Function, and the text still runs, with nobody told of the
    // outcome.
    const core::SPFunction callback = std::dynamic_pointer_cast<core::Function>(arguments.back());
    // The completion may run after this call has returned, so the lambda owns a copy of the
    // callback pointer and holds no reference to arguments.
    bridge->evaluateJavaScriptAsync(getCheckedDefaultValue(arguments, 0, ""),
                                    [callback](const std::string& result, const core::SPError& failure) {
                                        if (callback) {
                                            callback->invokeAsync({core::String::New(result), failure},
                                                                  core::Function::AsyncFunctionCallback());
                                        }
                                    });
    // True means the call was taken, not that the script succeeded; a failure reaches the game
    // only through the callback.
    return true;
}

void ApplicationJSExtension::listenToBridge(const std::shared_ptr<JavaScriptService>& bridge, bool listen) {
    const SPJavaScriptServiceListener self = getSPThis<JavaScriptServiceListener>();
    if (!bridge || !self) {
        return;
    }
    if (listen) {
        bridge->addServiceListener(self);
    } else {
        bridge->removeServiceListener(self);
    }
}

ApplicationJSExtension::ApplicationJSExtension() : listening(false), nextWebDialogId(0) {
}

ApplicationJSExtension::~ApplicationJSExtension() {
    // Needed besides the call in extensionEnd, which does nothing unless the extension was
    // listening: dialogs of an extension that was never initialised, or never ended, are destroyed
    // here.
    endWebDialogs();
}

const std::map<std::string, ApplicationJSExtension::Handler>& ApplicationJSExtension::handlers() {
    // Built on first use and shared by all instances. The entries are plain member pointers, so
    // makeCall must supply the object they run on. A new synchronous function needs its line here,
    // or scripts get "Unknown functionName".
    static const std::map<std::string, Handler> table = {
        {"showTextDialog", &ApplicationJSExtension::showTextDialog},
        {"openURL", &ApplicationJSExtension::openURL},
        {"forceToFinish", &ApplicationJSExtension::forceToFinish},
        {"showMessageBox", &ApplicationJSExtension::showMessageBox},
        {"enableTouchLayer", &ApplicationJSExtension::enableTouchLayer},
        {"disableTouchLayer", &ApplicationJSExtension::disableTouchLayer},
        {"getTouchLayerNames", &ApplicationJSExtension::getTouchLayerNames},
        {"profileBegin", &ApplicationJSExtension::profileBegin},
        {"profileEnd", &ApplicationJSExtension::profileEnd},
        {"setAccelerometerUpdateIntervalInSeconds", &ApplicationJSExtension::setAccelerometerUpdateInterval},
        {"setGyroscopeUpdateIntervalInSeconds", &ApplicationJSExtension::setGyroscopeUpdateInterval},
        {"getAccelerometerUpdateIntervalInSeconds", &ApplicationJSExtension::getAccelerometerUpdateInterval},
        {"getGyroscopeUpdateIntervalInSeconds", &ApplicationJSExtension::getGyroscopeUpdateInterval},
        {"captureScreen", &ApplicationJSExtension::captureScreen},
        {"getDeviceId", &ApplicationJSExtension::getDeviceId},
        {"getDeviceInfo", &ApplicationJSExtension::getDeviceInfo},
        {"setAutoLockEnabled", &ApplicationJSExtension::setAutoLockEnabled},
        {"setPreferredOrientation", &ApplicationJSExtension::setPreferredOrientation},
        {"getPreferredOrientation", &ApplicationJSExtension::getPreferredOrientation},
        {"createWebDialog", &ApplicationJSExtension::createWebDialog},
    };
    return table;
}

SPObject ApplicationJSExtension::makeCall(const std::string& functionName, const Arguments& arguments, SPError& error) {
    const auto found = handlers().find(functionName);
    if (found == handlers().end()) {
        // Does not return, so found is a valid entry in the line that calls it.
        throwUnknownFunction();
    }
    return (this->*found->second)(arguments, error);
}

void ApplicationJSExtension::throwUnknownFunction() {
    // Scripts read the message as the end of their exception text, so it carries no decoration.
    throw core::Exception("Unknown functionName");
}

void ApplicationJSExtension::makeCallAsync(const std::string& functionName, const Arguments& arguments,
                                           SPError& error) {
    // captureScreen is in the synchronous table too, so it has to be caught before the base class,
    // whose default would run it through makeCall. makeWebDialogCall answers true for the names it
    // has dealt with, and only the remaining ones go on to the base.
    if (functionName == "captureScreen") {
        captureScreenAsync(arguments);
    } else if (!makeWebDialogCall(functionName, arguments)) {
        AbstractJavaScriptExtension::makeCallAsync(functionName, arguments, error);
    }
}

std::string ApplicationJSExtension::getExtensionName() {
    return "QPLX_APP";
}

void ApplicationJSExtension::extensionInit() {
    const SPApplication application = Application::getInstance();
    // Without an application listening stays false, so a later extensionInit tries again; once it
    // is true, further calls change nothing and the listener is not added twice.
    if (!listening && application) {
        application->addApplicationListener(getSPThis<core::framework::ApplicationListener>());
        listening = true;
    }
}

void ApplicationJSExtension::extensionEnd() {
    if (listening) {
        // The application may be gone by now. The flag is cleared either way, so that a later
        // extensionInit can register with whatever application is published then.
        const SPApplication application = Application::getInstance();
        if (application) {
            application->removeApplicationListener(getSPThis<core::framework::ApplicationListener>());
        }
        listening = false;
        endWebDialogs();
    }
}

core::SPClass ApplicationJSExtension::getClass() const {
    return AbstractJavaScriptExtension::getClass();
}

// ---- Dialogs ----

SPObject ApplicationJSExtension::showTextDialog(const Arguments& arguments, SPError&) {
    const core::gui::SPTextDialog dialog =
        require(requireApplication()->getGUICreator(), "GUI creator")->createTextDialog();
    // Arguments that are missing or null leave their setting as it is.
    const auto text = [&arguments](std::size_t index, std::string& value) {
        const SPObject argument = presentArgument(arguments, index);
        if (argument) {
            value = argument->toString();
        }
        return static_cast<bool>(argument);
    };
    // One buffer serves all six settings and still holds the earlier text after a skipped
    // argument, which is why each setter depends on what text() returned. For ("Name", null,
    // "Ann") the title and the text are set and the message is not touched.
    std::string value;
    if (text(0, value)) {
        dialog->setTitle(value);
    }
    if (text(1, value)) {
        dialog->setMessage(value);
    }
    if (text(2, value)) {
        dialog->setText(value);
    }
    if (text(3, value)) {
        dialog->setKeyboardType(keyboardKindOf(value));
    }
    if (text(4, value)) {
        dialog->setCancelButtonText(value);
    }
    if (text(5, value)) {
        dialog->setAcceptButtonText(value);
    }
    // Registered before show, so that no answer can come ahead of the listener.
    dialog->addTextDialogListener(getSPThis<core::gui::TextDialogListener>());
    dialog->show();
    // The raw pointer is the key because the callbacks bring the dialog itself; several dialogs
    // can be open at once and each one finds its own entry.
    textDialogs[dialog.get()] = dialog;
    return SPObject();
}

void ApplicationJSExtension::textDialogFinished(const core::gui::SPTextDialog& dialog) {
    // Held here: letting the map go below may be the dialog's last owner, and the caller may still use it.
    const core::gui::SPTextDialog held = dialog;
    if (!held) {
        return;
    }
    // Unhooked before the script is told, so that what its event handlers do cannot bring a second
    // answer of this dialog here.
    held->removeTextDialogListener(getSPThis<core::gui::TextDialogListener>());
    // The text is read while held still owns the dialog and travels as a String of its own,
    // independent of the dialog's life.
    notifyEventListeners("ontextdialogfinish", std::make_shared<core::String>(held->getText()));
    // Erasing by key does nothing when the dialog has no entry, so a dialog from elsewhere is
    // harmless here.
    textDialogs.erase(held.get());
}

void ApplicationJSExtension::textDialogCancelled(const core::gui::SPTextDialog& dialog) {
    // Copied as in textDialogFinished: the parameter is a reference and could name the very
    // pointer that erase destroys at the end.
    const core::gui::SPTextDialog held = dialog;
    if (!held) {
        return;
    }
    held->removeTextDialogListener(getSPThis<core::gui::TextDialogListener>());
    notifyEventListeners("ontextdialogcancel", Arguments());
    textDialogs.erase(held.get());
}

SPObject ApplicationJSExtension::showMessageBox(const Arguments& arguments, SPError&) {
    const std::string title = getCheckedDefaultValue(arguments, 0, "");
    const std::string message = getCheckedDefaultValue(arguments, 1, "");
    const std::string confirm = getCheckedDefaultValue(arguments, 2, "Yes");
    const std::string deny = getCheckedDefaultValue(arguments, 3, "No");
    // If the application or its GUI creator is missing, this throws before the assignment and the
    // box held so far stays. Otherwise the new box takes its place, since there is room for one
    // only.
    messageBox = require(requireApplication()->getGUICreator(), "GUI creator")
                     ->createMessageBox(title, message, getSPThis<core::gui::MessageBoxListener>(),
                                        core::gui::MessageBox::TWO_BUTTONS, confirm, deny, "Cancel");
    // A copy: the box may be answered, and let go, while it shows.
    const core::gui::SPMessageBox shown = messageBox;
    shown->show();
    return SPObject();
}

void ApplicationJSExtension::messageBoxButtonPressed(const core::gui::SPMessageBoxEvent& event) {
    // An empty event counts as button -1, which matches neither case below: the box is let go and
    // the script hears nothing.
    const int32 button = event ? event->getButtonIndex() : -1;
    // Let go before the events are sent. A script handler may call showMessageBox again, and
    // resetting afterwards would drop the new box instead of the answered one.
    messageBox.reset();
    if (button == 1) {
        notifyEventListeners("onmessageboxdenied", Arguments());
    } else if (button == 0) {
        notifyEventListeners("onmessageboxconfirmed", Arguments());
    }
}

// ---- Application, input and sensors ----

SPObject ApplicationJSExtension::openURL(const Arguments& arguments, SPError&) {
    // Any object will do, as its toString supplies the address. Without one the application is not
    // even asked for, so the call returns quietly where it would otherwise throw for a missing
    // application.
    const SPObject address = presentArgument(arguments, 0);
    if (address) {
        require(requireApplication()->getWebUtils(), "web utilities")->openURL(address->toString());
    }
    return SPObject();
}

SPObject ApplicationJSExtension::forceToFinish(const Arguments&, SPError&) {
    requireApplication()->forceToFinish();
    return SPObject();
}

SPObject ApplicationJSExtension::enableTouchLayer(const Arguments& arguments, SPError&) {
    // As in openURL, a missing or null name ends the call before the application or its input is
    // needed.
    const SPObject layer = presentArgument(arguments, 0);
    if (layer) {
        require(requireApplication()->getInput(), "input")->enableTouchLayer(layer->toString());
    }
    return SPObject();
}

SPObject ApplicationJSExtension::disableTouchLayer(const Arguments& arguments, SPError&) {
    const SPObject layer = presentArgument(arguments, 0);
    if (layer) {
        require(requireApplication()->getInput(), "input")->disableTouchLayer(layer->toString());
    }
    return SPObject();
}

SPObject ApplicationJSExtension::getTouchLayerNames(const Arguments&, SPError&) {
    // Each call builds a new array with new strings, so the script may change it without touching
    // the input's own list. With no layers it gets an empty array, not null.
    const core::SPArray names = core::Array::New();
    for (const std::string& name : require(requireApplication()->getInput(), "input")->getTouchLayerNames()) {
        names->add(std::make_shared<core::String>(name));
    }
    return names;
}

void ApplicationJSExtension::profileMark(char phase, const Arguments& arguments) {
    // Checked even while tracing is off, so a wrong call fails the same way in both states:
    // profileBegin() and profileBegin("a", "b") both throw "Unknown functionName".
    if (arguments.size() != 1) {
        throwUnknownFunction();
    }
    // The name is read only while tracing is on, which keeps the marks cheap in a game that leaves
    // them in.
    if (core::util::TraceLog::enabled) {
        core::util::TraceLog::addEventWithString(phase, getCheckedDefaultValue(arguments, 0, "null"));
    }
}

SPObject ApplicationJSExtension::profileBegin(const Arguments& arguments, SPError&) {
    // Begin and end share all their rules and differ only in the phase letter given to the trace
    // log.
    profileMark('B', arguments);
    return SPObject();
}

SPObject ApplicationJSExtension::profileEnd(const Arguments& arguments, SPError&) {
    profileMark('E', arguments);
    return SPObject();
}

SPObject ApplicationJSExtension::setAccelerometerUpdateInterval(const Arguments& arguments, SPError&) {
    setUpdateInterval(requireApplication()->getAccelerometer(), "accelerometer", arguments);
    return SPObject();
}

SPObject ApplicationJSExtension::setGyroscopeUpdateInterval(const Arguments& arguments, SPError&) {
    setUpdateInterval(requireApplication()->getGyroscope(), "gyroscope", arguments);
    return SPObject();
}

SPObject ApplicationJSExtension::getAccelerometerUpdateInterval(const Arguments&, SPError&) {
    // Unlike the setter called without a number, the getter cannot do without the sensor and
    // throws where there is none.
    return core::Float32::New(require(requireApplication()->getAccelerometer(), "accelerometer")->getUpdateInterval());
}

SPObject ApplicationJSExtension::getGyroscopeUpdateInterval(const Arguments&, SPError&) {
    return core::Float32::New(require(requireApplication()->getGyroscope(), "gyroscope")->getUpdateInterval());
}

SPObject ApplicationJSExtension::setAutoLockEnabled(const Arguments& arguments, SPError&) {
    // Read before the application is fetched, so a wrong argument is reported ahead of a missing
    // application.
    const bool enabled = getCheckedValue<core::Boolean>(arguments, "enabled", 0)->boolValue();
    requireApplication()->setAutoLockEnabled(enabled);
    return SPObject();
}

// ---- Device facts ----

SPObject ApplicationJSExtension::getDeviceId(const Arguments&, SPError&) {
    return std::make_shared<core::String>(
        require(requireApplication()->getSystemInfo(), "system information")->getDeviceId());
}

SPObject ApplicationJSExtension::getDeviceInfo(const Arguments&, SPError&) {
    const std::shared_ptr<core::framework::SystemInfo> system =
        require(requireApplication()->getSystemInfo(), "system information");
    const core::SPDictionary info = core::Dictionary::New();
    const auto text = [](const std::string& value) { return std::make_shared<core::String>(value); };
    info->put("os", text(system->getPlatformName()));
    info->put("version", text(system->getOSVersion()));
    // The only entry that is not a String: the value of getScreenScale as a Float64.
    info->put("dpi", core::Float64::New(system->getScreenScale()));
    info->put("brand", text(system->getBrand()));
    info->put("model", text(system->getDeviceModelName()));
    info->put("imei", text(system->getIMEI()));
    info->put("platformId", text(system->getPlatformId()));
    info->put("odin", text(system->getODIN()));
    info->put("openudid", text(system->getOpenUDID()));
    return info;
}

// ---- Orientation ----

SPObject ApplicationJSExtension::setPreferredOrientation(const Arguments& arguments, SPError& error) {
    // The first check that fails fills error and ends the call, leaving the stored orientation
    // alone. The order decides which text the script sees: without a setup, even a null argument
    // gets the setup's message and not the one about numbers. A missing application still throws.
    if (arguments.empty()) {
        error = orientationError("No argument 'preferredOrientation' has been specified while calling "
                                 "'setPreferredOrientation'.");
        return SPObject();
    }
    // The cast is empty both when there is no decision maker and when it cannot be set up, so both
    // cases end in the same error and not in an exception.
    const auto setup = std::dynamic_pointer_cast<core::framework::ApplicationDecisionMakerSetup>(
        requireApplication()->getApplicationDecisionMaker());
    if (!setup) {
        error = orientationError(std::string(NOT_A_SETUP) + "setPreferredOrientation.");
        return SPObject();
    }
    const core::SPNumber orientation = numberArgument(arguments);
    if (!orientation) {
        error = orientationError("The 'preferredOrientation' argument is not a number while calling "
                                 "'setPreferredOrientation'.");
        return SPObject();
    }
    const uint32 mask = orientation->uint32Value();
    // At least one of the four lowest bits must be set: 5 (binary 101) passes, 0 and 16 (binary
    // 10000) do not. The test does not trim the value, so 17 passes and is handed on as 17.
    if ((mask & 15) == 0) {
        error = orientationError("The specified orientation is not a correct value.");
        return SPObject();
    }
    setup->setPreferredOrientation(mask);
    return SPObject();
}

SPObject ApplicationJSExtension::getPreferredOrientation(const Arguments&, SPError& error) {
    const auto setup = std::dynamic_pointer_cast<core::framework::ApplicationDecisionMakerSetup>(
        requireApplication()->getApplicationDecisionMaker());
    // The empty return goes with a filled error, so a caller has to look at error before using the
    // result.
    if (!setup) {
        error = orientationError(std::string(NOT_A_SETUP) + "getPreferredOrientation.");
        return SPObject();
    }
    // The same unsigned width the setter hands on, so a script can keep this value and pass it
    // back later to restore the orientation.
    return core::UInt32::New(setup->getPreferredOrientation());
}

// ---- Application events ----

void ApplicationJSExtension::applicationLaunched(const core::framework::SPApplicationEvent&) {
}

void ApplicationJSExtension::applicationFinished(const core::framework::SPApplicationEvent&) {
}

void ApplicationJSExtension::applicationDeactivating(const core::framework::SPApplicationEvent&) {
}

void ApplicationJSExtension::applicationSuspended(const core::framework::SPApplicationEvent&) {
    // Carries no arguments; the script learns only that the suspension happened.
    notifyEventListeners("onsuspended", Arguments());
}

void ApplicationJSExtension::applicationActivatingFromSuspension(const core::framework::SPApplicationEvent&) {
}

void ApplicationJSExtension::applicationActivated(const core::framework::SPApplicationEvent&) {
    // Sent for every activation the application reports, with no check that "onsuspended" went
    // before it, so a script must not count on the two coming in pairs.
    notifyEventListeners("onactivated", Arguments());
}

// Left empty on purpose of cost or need alike: the extension keeps no state that has to advance
// with the ticks.
void ApplicationJSExtension::applicationTick(const core::framework::SPApplicationEvent&) {
}

void ApplicationJSExtension::applicationEvent(const core::framework::SPApplicationEvent&) {
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
