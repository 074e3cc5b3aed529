/*
 * Fetches a web page as text, finds its script elements and hands the caller an ordered list of
 * script sources for a page that runs scripts only. A read starts with the page itself; its text
 * is tidied to XHTML and parsed, and the scripts are then taken strictly one after another, so
 * their order in the document is kept. Page and src scripts share one text reader, which confines
 * files through IOSWebViewAddressRule and sends the rest over an asynchronous request. A page that
 * cannot be read fails the whole read, while a script that cannot be read is only logged and left
 * out.
 */
#include "ios/com/tessarine/core/gui/IOSWebViewPageReader.h"

#include "ios/com/tessarine/core/gui/IOSWebViewAddressRule.h"

#include <boost/filesystem.hpp>
#include <tinyxml.h>

#include <cctype>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/io/StorageConfinement.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/net/XMLHttpRequest.h"
#include "com/tessarine/core/util/WebUtils.h"
#include "com/tessarine/core/util/XMLTextParser.h"
#include "com/tessarine/service/js/utils/HTMLTidy.h"
#include "platform/MainLoop.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

namespace {

using ::com::tessarine::core::framework::Application;
using platform::ScriptWebPage;

// The request cache policy that ignores locally cached data.
const int32 RELOAD_IGNORING_CACHE = 1;

// The receiver must judge by ok, not by code: some failures, such as a missing application, arrive
// with ok false and code 0. The text counts only when ok is true.
typedef std::function<void(bool ok, const std::string& text, int32 code, const std::string& message)> TextCallback;

void post(const std::function<void()>& task) {
    platform::MainLoop::getMain().post(task);
}

// Reads url's text, for the page at page (null: the page itself, which the game loads), and calls back on a later
// pass. The page and its scripts come only from where the view's pages may: the game's storage roots, each file
// decided by where the file opened lies and read only for a page of the game's own, or over http or https.
void readText(const std::string& url, const std::string* page, const TextCallback& done) {
    if (::com::tessarine::core::io::StorageConfinement::isFileURL(url)) {
        platform::OpenedFile file;
        std::string message;
        std::string read;
        // With a page given, the page's own address is tested before the file is opened, so a
        // script at a "file:" URL named by an http page ends here with REFUSED_CODE. The page's
        // own load has no such test.
        int32 code = page != nullptr ? IOSWebViewAddressRule::tryOpenForPage(*page, url, file, message)
                                     : IOSWebViewAddressRule::tryOpen(url, file, message);
        std::string why;
        // The rest is read only after a successful open, so the code and message of a refusal or
        // failed open stay as they were set.
        if (code == 0 && !file.readRest(read, why)) {
            code = IOSWebViewAddressRule::UNREADABLE_CODE;
            message = "Cannot read the file " + url + ": " + why;
        }
        // The results are captured by value because these locals are gone when the task runs.
        post([done, read, code, message]() { done(code == 0, read, code, message); });
        return;
    }
    try {
        IOSWebViewAddressRule::check(url);
    } catch (const std::exception& refused) {
        const std::string message = refused.what();
        post([done, message]() { done(false, std::string(), IOSWebViewAddressRule::REFUSED_CODE, message); });
        return;
    }
    const auto application = Application::getInstance();
    const auto webUtils = application ? application->getWebUtils() : nullptr;
    if (!webUtils) {
        post([done]() { done(false, std::string(), 0, "No application to make requests"); });
        return;
    }
    try {
        const auto request = application->createXMLHttpRequest();
        request->setCachePolicy(RELOAD_IGNORING_CACHE);
        request->open("GET", url, true, std::string(), std::string());
        webUtils->readContentsOfURLAsync(
            request,
            [done](const ::com::tessarine::core::net::SPXMLHttpRequest& answered) {
                const ::com::tessarine::core::SPError error = answered->getResponseError();
                if (error) {
                    done(false, std::string(), error->getCode(), error->getMessage());
                } else {
                    done(true, answered->getResponseText(nullptr, true), 0, std::string());
                }
            },
            ::com::tessarine::core::util::WebUtils::RequestCallback());
    } catch (const std::exception& failure) {
        // A request that throws while being made or opened is reported through the same callback
        // as one that fails later, so callers need no handler of their own.
        const std::string message = failure.what();
        post([done, message]() { done(false, std::string(), 0, message); });
    }
}

// A script element of the page: its resolved src, or its inline text.
struct ScriptElement {
    // The attribute as written; PageRead::next resolves it against the page's URL. Empty marks the
    // element as inline, which is how next tells the two kinds apart.
    std::string src;
    std::string text;
};

// Walks depth first, which gives the scripts in document order. A script element is taken whole
// and not searched for nested ones.
void collectScripts(const TiXmlElement& element, std::vector<ScriptElement>& scripts) {
    for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        std::string name = child->ValueStr();
        // Lowercasing makes SCRIPT and script match alike. The cast to unsigned char is needed
        // because tolower is undefined for negative char values other than EOF.
        for (char& letter : name) {
            letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
        }
        if (name != "script") {
            collectScripts(*child, scripts);
            continue;
        }
        ScriptElement script;
        // A src attribute wins: inline text beside it is ignored.
        if (const char* src = child->Attribute("src")) {
            script.src = src;
        } else {
            // The text may be split over several nodes, for example around a CDATA section, so the
            // pieces are joined in order.
            for (const TiXmlNode* node = child->FirstChild(); node != nullptr; node = node->NextSibling()) {
                if (const TiXmlText* text = node->ToText()) {
                    script.text += text->ValueStr();
                }
            }
        }
        scripts.push_back(script);
    }
}

// One page read: the page, then its src scripts one after another.
class PageRead : public std::enable_shared_from_this<PageRead> {
public:
    PageRead(const std::string& url, const ScriptWebPage::ReadCallback& done) : url(url), done(done) {}

    // The object must already be owned by a shared_ptr, or shared_from_this fails. The callback's
    // copy of self keeps the read alive until the text arrives.
    void start() {
        const auto self = shared_from_this();
        readText(url, nullptr, [self](bool ok, const std::string& text, int32 code, const std::string& message) {
            if (!ok) {
                self->done(false, std::vector<ScriptWebPage::PageScript>(), code, message);
            } else {
                self->parse(text);
                self->next();
            }
        });
    }

private:
    // A parse error does not fail the read: scripts are collected from whatever root element the
    // document has. Without a root, elements stays empty and next reports success with no scripts.
    void parse(const std::string& html) {
        TiXmlDocument document;
        std::string error;
        try {
            ::com::tessarine::core::util::XMLTextParser::parseMarkup(
                document, ::com::tessarine::service::js::utils::HTMLTidy::toXHTML(html), error);
        } catch (const std::exception& refused) {
            error = refused.what();
        }
        if (!error.empty()) {
            QPLX_LOG_ERROR_MODULE("WebView", "Error parsing the page %s: %s", url, error);
        }
        if (const TiXmlElement* root = document.RootElement()) {
            collectScripts(*root, elements);
        }
    }

    // Takes the inline scripts up to the next src, then reads that one.
    void next() {
        // For an inline A, a src b.js and an inline C, the first call takes A and starts reading
        // b.js with position at 2; the second, made from that read's callback, takes C, reaches
        // position 3 and reports A, b.js, C.
        while (position < elements.size() && elements[position].src.empty()) {
            scripts.push_back({url, elements[position].text});
            ++position;
        }
        if (position == elements.size()) {
            done(true, scripts, 0, std::string());
            return;
        }
        const auto application = Application::getInstance();
        const auto webUtils = application ? application->getWebUtils() : nullptr;
        const std::string src = elements[position].src;
        const std::string resolved = webUtils ? webUtils->resolveURL(url, src) : src;
        // Moved on before the read starts, so that the next call from the callback continues
        // behind this script whether or not it could be read.
        ++position;
        const auto self = shared_from_this();
        readText(resolved, &url, [self, resolved](bool ok, const std::string& text, int32, const std::string& message) {
            if (ok) {
                self->scripts.push_back({resolved, text});
            } else {
                QPLX_LOG_ERROR_MODULE("WebView", "Could not load the script %s: %s", resolved, message);
            }
            self->next();
        });
    }

    // Serves as the base for resolving src, as the address given to inline scripts, and as the
    // page whose right to read files is tested.
    const std::string url;
    const ScriptWebPage::ReadCallback done;
    std::vector<ScriptElement> elements;
    std::size_t position = 0;
    std::vector<ScriptWebPage::PageScript> scripts;
};

} // namespace

// Nothing here keeps the PageRead: only the pending callbacks own it, so it goes away once the
// last of them is released.
void IOSWebViewPageReader::read(const std::string& url, const ScriptWebPage::ReadCallback& done) {
    std::make_shared<PageRead>(url, done)->start();
}

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
