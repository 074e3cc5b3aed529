// The application extension's web dialogs: pages shown over the game and driven from its script by id.

#include "com/tessarine/service/js/ApplicationJSExtension.h"

#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/util/WebUtils.h"
#include "com/tessarine/service/js/WebDialogHandler.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

const std::size_t ApplicationJSExtension::MOST_SHOWN_WEB_DIALOGS;
const int32 ApplicationJSExtension::TOO_MANY_WEB_DIALOGS_CODE;

core::SPObject ApplicationJSExtension::createWebDialog(const Arguments&, core::SPError&) {
    const SPWebDialogHandler dialog = std::make_shared<WebDialogHandler>(nextWebDialogId, *this);
    dialog->init();
    webDialogs[nextWebDialogId] = dialog;
    // Ids are never given twice while the extension lives, even once their dialogs have gone.
    return core::Int32::New(nextWebDialogId++);
}

bool ApplicationJSExtension::makeWebDialogCall(const std::string& functionName, const Arguments& arguments) {
    if (functionName == "showWebDialog") {
        const SPWebDialogHandler dialog = findWebDialog(arguments);
        const std::string address = getCheckedValueString(arguments, "url", 1);
        dialog->setCloseCallback(std::dynamic_pointer_cast<core::Function>(arguments.back()));
        if (!dialog->isShown() && shownWebDialogs() >= MOST_SHOWN_WEB_DIALOGS) {
            const std::string refusal = "There are " + std::to_string(MOST_SHOWN_WEB_DIALOGS) +
                                        " web dialogs open already, the most a game may have open at once: close "
                                        "one before showing another.";
            QPLX_LOG_WARNING_MODULE("JS", "showWebDialog refused '%s': %s", address, refusal);
            dialog->refuse(refusal, TOO_MANY_WEB_DIALOGS_CODE);
            return true;
        }
        // An address of a scheme of its own ("data:", "javascript:") is no file of the game's: the web view decides
        // on it as on any address.
        if (core::util::WebUtils::hasScheme(address) && !core::util::WebUtils::isValidURL(address)) {
            dialog->show(core::io::FileSystem::EXTERNAL_STORAGE, address);
            return true;
        }
        core::io::FileSystem::StorageType storage = core::io::FileSystem::APP_STORAGE;
        std::string path;
        try {
            resolveWebDialogPath(address, storage, path);
        } catch (const std::exception& refused) {
            // Refused as the view refuses an address: the close callback hears of it, the script goes on.
            dialog->refuse(refused.what());
            return true;
        }
        dialog->show(storage, path);
    } else if (functionName == "closeWebDialog") {
        findWebDialog(arguments)->close();
    } else if (functionName == "evalWebDialog") {
        const SPWebDialogHandler dialog = findWebDialog(arguments);
        dialog->evaluate(getCheckedValueString(arguments, "jsCode", 1));
    } else {
        return false;
    }
    return true;
}

std::size_t ApplicationJSExtension::shownWebDialogs() const {
    std::size_t shown = 0;
    for (const auto& dialog : webDialogs) {
        shown += dialog.second->isShown() ? 1 : 0;
    }
    return shown;
}

SPWebDialogHandler ApplicationJSExtension::findWebDialog(const Arguments& arguments) const {
    const int32 id = getCheckedValue<core::Number>(arguments, "WebDialogID", 0)->int32Value();
    const auto found = webDialogs.find(id);
    if (found == webDialogs.end()) {
        // Scripts read the message as the end of their exception text, so it carries no decoration.
        throw core::IllegalArgumentException("Invalid WebDialogID");
    }
    return found->second;
}

void ApplicationJSExtension::removeWebDialog(int32 id) {
    const auto found = webDialogs.find(id);
    if (found == webDialogs.end()) {
        return;
    }
    // Held while it leaves: the caller may be the dialog itself.
    const SPWebDialogHandler dialog = found->second;
    webDialogs.erase(found);
    dialog->detach();
}

void ApplicationJSExtension::endWebDialogs() {
    // The dialogs go without their close callbacks: the game that gave them is ending.
    std::map<int32, SPWebDialogHandler> ending;
    ending.swap(webDialogs);
    for (const auto& dialog : ending) {
        dialog.second->detach();
    }
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
