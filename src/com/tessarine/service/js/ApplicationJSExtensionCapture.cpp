// The application extension's screen captures: what is on screen, saved into a file of a writable storage.

#include "com/tessarine/service/js/ApplicationJSExtension.h"

#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/Exception.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/graphics/ScreenCapture.h"
#include "com/tessarine/core/io/HostFiles.h"
#include "com/tessarine/core/util/ApplicationViewCapture.h"
#include "com/tessarine/core/util/StringUtils.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

using core::SPError;
using core::SPObject;

namespace {

// What a capture kind takes: 2 the application's view alone, 1 the GL picture alone, any other both.
enum CaptureKind : int32 { SCREEN_AND_VIEW = 0, SCREEN = 1, VIEW = 2 };

// Fails by throwing, so a returned pointer is never null and both callers below dereference it
// without a check.
std::shared_ptr<core::io::FileSystem> captureFileSystem() {
    const core::framework::SPApplication application = core::framework::Application::getInstance();
    // A missing application and an application without a file system end alike: both leave the
    // pointer null and meet the one test below.
    const std::shared_ptr<core::io::FileSystem> fileSystem =
        application ? application->getFileSystem() : std::shared_ptr<core::io::FileSystem>();
    if (!fileSystem) {
        QPLX_THROW(core::IllegalStateException, "There is no file system to write the capture into.");
    }
    return fileSystem;
}

} // namespace

// Works out the whole request before anything is captured, so an unusable storage throws straight
// to the caller of either capture method, and no picture is taken for it.
ApplicationJSExtension::CaptureTarget ApplicationJSExtension::captureTarget(const Arguments& arguments) {
    CaptureTarget target;
    target.fileName = getCheckedDefaultValue(arguments, 0, "capture.png");
    const std::string storageName = getCheckedDefaultValue(arguments, 1, "TEMPORARY_STORAGE");
    // The number is not range-checked. Anything but 1 or 2, say 7, reaches the default branch of
    // both switches and is captured as 0 is.
    target.kind = getCheckedDefaultValueNumber(arguments, 2, core::Int32::New(SCREEN_AND_VIEW))->int32Value();
    const core::io::FileSystem::StorageType storage = core::io::FileSystem::stringToStorageType(storageName);
    // Tested before the path is worked out, so a read-only storage is refused with its own message
    // whatever the file name.
    if (storage == core::io::FileSystem::APP_STORAGE) {
        throw core::Exception("APP_STORAGE is readonly.");
    }
    target.storage = storage;
    target.path = core::io::HostFiles::gameWritePath(*captureFileSystem(), storage, target.fileName);
    return target;
}

// Returning means the file was written; each failure leaves as an exception. The synchronous
// capture lets it through to its caller, while the asynchronous one turns it into the callback's
// error.
void ApplicationJSExtension::saveCapture(const core::SPImage& image, const CaptureTarget& target, bool dropAlpha) {
    // An empty picture or a file not written is no capture: the caller hears so instead of a path to nothing.
    if (!image || image->getPixels() == nullptr) {
        throw core::Exception("Invalid image");
    }
    // Decided again by the file as it is now: an asynchronous capture is saved a while after it was asked for.
    core::io::HostFiles::gameWritePath(*captureFileSystem(), target.storage, target.fileName);
    // The message names the file as the script gave it, not the resolved path on the host.
    if (!image->saveToFile(target.path, dropAlpha)) {
        throw core::Exception(
            core::util::StringUtils::format("Could not write the capture file '%s'", target.fileName.c_str()));
    }
}

// Captures, saves and answers within the one call. The error parameter stays unused: failures are
// thrown.
SPObject ApplicationJSExtension::captureScreen(const Arguments& arguments, SPError&) {
    const CaptureTarget target = captureTarget(arguments);
    core::SPImage image;
    switch (target.kind) {
    case VIEW:
        image = core::util::captureApplicationView();
        break;
    case SCREEN:
        image = core::graphics::captureScreen();
        break;
    default:
        image = core::graphics::captureScreenAndView();
        break;
    }
    // The alpha channel is kept here, whereas the asynchronous capture asks for it to be dropped.
    saveCapture(image, target, false);
    return std::make_shared<core::String>("file://" + target.path);
}

// Failures take two routes: bad arguments throw from this call, before the callback is even looked
// up, while a failed save is reported later through the callback.
void ApplicationJSExtension::captureScreenAsync(const Arguments& arguments) {
    const CaptureTarget target = captureTarget(arguments);
    // The callback is whatever comes last, at any position. The cast leaves it null when that
    // argument is not a function, and the empty test must come first because back() needs an
    // element.
    const core::SPFunction callback =
        arguments.empty() ? core::SPFunction() : std::dynamic_pointer_cast<core::Function>(arguments.back());
    // Target and callback are captured by value because the picture may arrive after this call has
    // returned and its locals are gone.
    const core::graphics::CaptureCallback deliver = [target, callback](const core::SPImage& image) {
        core::Function::Arguments answer;
        try {
            saveCapture(image, target, true);
            answer.push_back(std::make_shared<core::String>(target.path));
        } catch (const std::exception& e) {
            // With a callback the script hears of the failure itself, so it is logged only when
            // nobody else would learn of it.
            if (!callback) {
                QPLX_LOG_ERROR_MODULE("JS", "The asynchronous screen capture failed: %s", e.what());
            }
            // Replaces the whole list, so a failure is told by a null first argument and an Error
            // second, and a success by the path alone.
            answer = {SPObject(), std::make_shared<core::Error>(0, e.what(), SPObject())};
        }
        if (callback) {
            callback->invokeAsync(answer, core::Function::AsyncFunctionCallback());
        }
    };
    // Kinds must map here as they do in captureScreen, or the same number would capture different
    // things in the two calls.
    switch (target.kind) {
    case VIEW:
        core::util::captureApplicationViewAsync(deliver);
        break;
    case SCREEN:
        core::graphics::captureScreenAsync(deliver);
        break;
    default:
        core::graphics::captureScreenAsyncWithView(deliver);
        break;
    }
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
