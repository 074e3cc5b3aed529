// WebKitGTK's pages, built as a module of their own (GtkWebPageToolkit): only runs that show pages load it.

#include "platform/GtkWebPageToolkit.h"

#include <gio/gunixinputstream.h>
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <exception>
#include <functional>

namespace platform {

namespace {

// How long evaluate waits for the page: its first use may start WebKit's page process, slow on a busy machine.
const guint EVALUATION_TIME_LIMIT_MILLISECONDS = 30000;

// The page's hooks ask prompt with one of these as the default text, so that the dialog handler knows them
// from the page's own prompts.
const char* const HOOK_MARKER = "pevrixjs-page-hook:";
const char* const ALERT_HOOK = "alert";
const char* const CONSOLE_HOOK = "console:";
const char* const ERROR_HOOK = "error:";

// Run in every page before its own scripts. alert asks the native side through prompt, whose answer holds the
// statements native code evaluated meanwhile; they run before alert returns. prompt and eval are taken now,
// before the page can replace them. console and uncaught exceptions go the same way.
const char* const PAGE_HOOKS =
    "(function () {\n"
    "  var ask = window.prompt, run = window.eval, marker = 'pevrixjs-page-hook:';\n"
    "  var text = function (value) { try { return String(value); } catch (e) { return ''; } };\n"
    "  var report = function (error, line, file) {\n"
    "    ask.call(window, text(error), marker + 'error:' + (line || 0) + ':' + (file || ''));\n"
    "  };\n"
    "  var hook = function alert(message) {\n"
    "    var statements = ask.call(window, arguments.length ? text(message) : '', marker + 'alert');\n"
    "    if (statements) {\n"
    "      try { run(statements); } catch (e) { report(e, e && e.line, e && e.sourceURL); }\n"
    "    }\n"
    "  };\n"
    "  Object.defineProperty(window, 'alert', {value: hook, writable: true, configurable: true});\n"
    "  var levels = {debug: 0, log: 1, info: 1, warn: 2, error: 3};\n"
    "  Object.keys(levels).forEach(function (name) {\n"
    "    window.console[name] = function () {\n"
    "      ask.call(window, Array.prototype.map.call(arguments, text).join(' '), marker + 'console:' + levels[name]);\n"
    "    };\n"
    "  });\n"
    "  window.addEventListener('error', function (event) {\n"
    "    report(event.error != null ? event.error : event.message, event.lineno, event.filename);\n"
    "  });\n"
    "})();\n";

// Evaluates s in the page's global scope and answers the string conversion of its value, undefined staying
// undefined: the answer is always something WebKit can hand over.
const char* const EVALUATION_BODY = "var value = (0, eval)(s); return value === undefined ? undefined : String(value);";

struct View;
void showTheGameWhereThePageShowsNothing(GtkWidget* window, WebKitWebView* webView);

// The open pages, for their pictures, and whether what is to be shown of them changed. Loop thread only.
std::vector<View*> openPages;
bool picturesChanged = false;

struct Evaluation {
    bool done = false;
    bool failed = false;
    std::string text;
    // Called once the page answered, for an evaluation that nobody waits for.
    std::function<void(const Evaluation&)> answered;
};

std::string validUTF8(const std::string& text) {
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
        return text;
    }
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string made = valid;
    g_free(valid);
    return made;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// ---- How a page reads the game's files ----
//
// WebKit would read a "file:" page's images, scripts, styles and requests itself, wherever their links lead. So a
// page never reads by "file:": the game's files come to it through a scheme of the program's own, each file opened
// by the delegate when the page asks for it, and decided there by where the file opened really lies and by which
// page asks: that handler is the one door of every page's read. The page's address keeps its path, so that its
// relative addresses, queries and fragments resolve as they did. Only pages of the scheme itself may show what it
// serves (WebKit's display isolation): a page of another scheme, one from elsewhere that the game shows, loads no
// script, image or style of it, and its requests, which WebKit lets through, the handler refuses. The scheme is not
// local, so that its pages are held to WebKit's rule that no page of a scheme other than a local one loads "file:"
// (nor is each of its pages an origin of its own file, as local pages are); every "file:" navigation is refused.

const char* const GAME_FILE_SCHEME = "pevrixjs-file";

bool startsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && g_ascii_strncasecmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
}

// The address WebKit loads for url: a "file:" URL becomes the same URL on the game's scheme.
std::string pageAddress(const std::string& url) {
    return startsWithIgnoringCase(url, "file:") ? GAME_FILE_SCHEME + url.substr(4) : url;
}

// The address the program knows for WebKit's uri: the game's scheme is its "file:" URL again.
std::string programAddress(const std::string& uri) {
    const std::string scheme = std::string(GAME_FILE_SCHEME) + ":";
    return startsWithIgnoringCase(uri, scheme) ? "file:" + uri.substr(scheme.size()) : uri;
}

// The value of a request's header name; empty when it has none.
std::string header(SoupMessageHeaders* headers, const char* name) {
    const char* value = headers != nullptr ? soup_message_headers_get_one(headers, name) : nullptr;
    return value != nullptr ? value : "";
}

GQuark gameFileErrorDomain() {
    return g_quark_from_static_string("pevrixjs-game-file");
}

typedef WebPage::Delegate Delegate;

// The steps of the pages that cost WebKit a while on the loop's thread (a load may start a page process), taken
// one on each pass of the main loop: many pages loaded together leave the frames between them. Loop thread only.
class SlowSteps {
public:
    typedef GtkWebPageToolkit::Post Post;

    static SlowSteps& instance() {
        static SlowSteps steps;
        return steps;
    }

    // Runs step on a later pass, after the steps added before it, each on a pass of its own.
    void add(const Post& post, const std::function<void()>& step) {
        waiting.push_back(Waiting{post, step});
        if (!scheduled) {
            schedule();
        }
    }

private:
    struct Waiting {
        Post post;
        std::function<void()> step;
    };

    void schedule() {
        while (!waiting.empty()) {
            scheduled = waiting.front().post([]() { instance().runNext(); });
            if (scheduled) {
                return;
            }
            // The loop has finished: nothing of the page will run any more.
            waiting.pop_front();
        }
    }

    void runNext() {
        scheduled = false;
        if (waiting.empty()) {
            return;
        }
        const std::function<void()> step = waiting.front().step;
        waiting.pop_front();
        try {
            step();
        } catch (...) {
            // A step is WebKit's call for one page; the others still run.
        }
        if (!scheduled) {
            schedule();
        }
    }

    std::deque<Waiting> waiting;
    bool scheduled = false;
};

// The page's native state, shared with WebKit's callbacks and the loop's tasks.
struct View {
    View(const GtkWebPageToolkit::Post& post, Delegate& delegate) : post(post), delegate(&delegate) {}

    bool isOpen() const { return delegate != nullptr; }

    // A load report goes to the delegate on a later pass: never inside an evaluation's wait, nor inside
    // WebKit's own emission.
    void report(const std::shared_ptr<View>& self, const std::function<void(Delegate&)>& tell) {
        const std::weak_ptr<View> weak = self;
        const uint64 current = generation;
        post([weak, current, tell]() {
            const std::shared_ptr<View> alive = weak.lock();
            if (alive && alive->isOpen() && alive->generation == current) {
                tell(*alive->delegate);
            }
        });
    }

    static void loadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
        View* view = static_cast<View*>(data);
        if (!view->isOpen()) {
            return;
        }
        const std::shared_ptr<View> self = view->self.lock();
        if (!self) {
            return;
        }
        if (event == WEBKIT_LOAD_STARTED) {
            view->failedLoad = false;
            view->report(self, [](Delegate& delegate) { delegate.pageLoadStarted(); });
        } else if (event == WEBKIT_LOAD_FINISHED && !view->failedLoad) {
            view->report(self, [](Delegate& delegate) { delegate.pageLoadFinished(); });
        }
    }

    static gboolean loadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer data) {
        View* view = static_cast<View*>(data);
        view->failedLoad = true;
        const std::shared_ptr<View> self = view->self.lock();
        // A load that a newer one replaced tells nobody.
        const bool cancelled = error != nullptr && error->domain == WEBKIT_NETWORK_ERROR &&
                               error->code == WEBKIT_NETWORK_ERROR_CANCELLED;
        if (self && view->isOpen() && !cancelled) {
            const int32 code = error != nullptr ? error->code : 0;
            const std::string message = error != nullptr && error->message != nullptr ? error->message : "";
            view->report(self, [code, message](Delegate& delegate) { delegate.pageLoadFailed(code, message); });
        }
        return TRUE;
    }

    // Every navigation of the page and its frames goes where the delegate allows, or nowhere.
    static gboolean decidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer data) {
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
            type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            return FALSE;
        }
        View* view = static_cast<View*>(data);
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        WebKitURIRequest* request = action != nullptr ? webkit_navigation_action_get_request(action) : nullptr;
        const gchar* uri = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
        bool refused = true;
        // A page goes to the game's files only by the game's scheme, which opens each as the delegate decides.
        if (uri != nullptr && view->isOpen() && !startsWithIgnoringCase(uri, "file:")) {
            try {
                refused = !view->delegate->pageRefusal(programAddress(uri)).empty();
            } catch (...) {
                // Nothing may unwind through WebKit's frames; an unanswered question is a refusal.
            }
        }
        if (!refused) {
            return FALSE;
        }
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }

    // Every dialog of the page is answered here, and none is shown.
    static gboolean scriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
        View* view = static_cast<View*>(data);
        const char* rawMessage = webkit_script_dialog_get_message(dialog);
        const std::string message = rawMessage != nullptr ? rawMessage : "";
        switch (webkit_script_dialog_get_dialog_type(dialog)) {
        case WEBKIT_SCRIPT_DIALOG_PROMPT: {
            const char* rawDefault = webkit_script_dialog_prompt_get_default_text(dialog);
            const std::string hook = rawDefault != nullptr ? rawDefault : "";
            if (startsWith(hook, HOOK_MARKER)) {
                const std::string statements = view->hook(hook.substr(std::string(HOOK_MARKER).size()), message);
                webkit_script_dialog_prompt_set_text(dialog, statements.c_str());
            }
            break;
        }
        case WEBKIT_SCRIPT_DIALOG_ALERT:
            // An alert the hooks did not see (a frame's own): to the delegate, without results.
            view->hook(ALERT_HOOK, message);
            break;
        case WEBKIT_SCRIPT_DIALOG_CONFIRM:
            webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
            break;
        case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
            webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
            break;
        }
        return TRUE;
    }

    // One call of the page's hooks: answers the statements the page is to run before its call returns.
    std::string hook(const std::string& kind, const std::string& message) {
        if (!isOpen()) {
            return std::string();
        }
        // Held for the call: the delegate may close this page meanwhile, never destroy it.
        const std::shared_ptr<View> alive = self.lock();
        if (kind == ALERT_HOOK) {
            std::string statements;
            std::swap(statements, heldStatements);
            ++alertDepth;
            try {
                delegate->pageAlert(message);
            } catch (...) {
                // Nothing may unwind through WebKit's frames.
            }
            --alertDepth;
            std::swap(statements, heldStatements);
            if (!isOpen()) {
                return std::string();
            }
            return statements;
        }
        if (startsWith(kind, CONSOLE_HOOK)) {
            const int32 level = std::atoi(kind.c_str() + std::string(CONSOLE_HOOK).size());
            delegate->pageConsoleMessage(std::min(std::max(level, 0), 3), message);
        } else if (startsWith(kind, ERROR_HOOK)) {
            const std::string place = kind.substr(std::string(ERROR_HOOK).size());
            const std::size_t colon = place.find(':');
            const int32 line = std::atoi(place.c_str());
            delegate->pageScriptException(message, line,
                                          colon == std::string::npos ? "" : programAddress(place.substr(colon + 1)));
        }
        return std::string();
    }

    // The page drew anew: its picture is read again before it is next shown.
    static gboolean damaged(GtkWidget*, GdkEvent*, gpointer data) {
        View* view = static_cast<View*>(data);
        view->drawnAnew = true;
        picturesChanged = picturesChanged || view->visible;
        return FALSE;
    }

    static void evaluated(GObject* source, GAsyncResult* result, gpointer data) {
        const std::unique_ptr<std::shared_ptr<Evaluation>> held(static_cast<std::shared_ptr<Evaluation>*>(data));
        Evaluation& evaluation = **held;
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
        evaluation.done = true;
        if (value == nullptr) {
            evaluation.failed = true;
            evaluation.text = error != nullptr && error->message != nullptr ? error->message : "";
        } else if (!jsc_value_is_undefined(value)) {
            gchar* text = jsc_value_to_string(value);
            evaluation.text = text != nullptr ? text : "";
            g_free(text);
        }
        if (value != nullptr) {
            g_object_unref(value);
        }
        if (error != nullptr) {
            g_error_free(error);
        }
        if (evaluation.answered) {
            evaluation.answered(evaluation);
        }
    }

    // Makes WebKit's view of the page, once, while the page is open: its window, its frame, and what was
    // evaluated before it.
    void create() {
        if (webView != nullptr || !isOpen()) {
            return;
        }
        webView = WEBKIT_WEB_VIEW(webkit_web_view_new_with_user_content_manager(content));
        g_object_ref_sink(webView);
        // A game's page reads the game's files by the game's scheme alone, never by "file:". Nothing of it reaches
        // another origin.
        WebKitSettings* settings = webkit_web_view_get_settings(webView);
        webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
        webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
        g_signal_connect(webView, "decide-policy", G_CALLBACK(&View::decidePolicy), this);
        g_signal_connect(webView, "load-changed", G_CALLBACK(&View::loadChanged), this);
        g_signal_connect(webView, "load-failed", G_CALLBACK(&View::loadFailed), this);
        g_signal_connect(webView, "script-dialog", G_CALLBACK(&View::scriptDialog), this);
        window = gtk_offscreen_window_new();
        showTheGameWhereThePageShowsNothing(window, webView);
        gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(webView));
        gtk_window_set_default_size(GTK_WINDOW(window), 1, 1);
        // The page lays out and draws only while its window is mapped; being offscreen, it is seen by nobody.
        g_signal_connect(window, "damage-event", G_CALLBACK(&View::damaged), this);
        gtk_widget_show_all(window);
        fitWindow();
        openPages.push_back(this);
        picturesChanged = picturesChanged || visible;
        std::vector<std::pair<std::string, std::shared_ptr<Evaluation>>> waiting;
        waiting.swap(unsent);
        for (const auto& evaluation : waiting) {
            send(evaluation.first, evaluation.second);
        }
    }

    // The window takes the frame's size, a pixel a point, within what a window can be.
    void fitWindow() {
        if (webView == nullptr) {
            return;
        }
        const int pixelWidth = std::max(1, static_cast<int>(std::min(frame[2], 16384.0f)));
        const int pixelHeight = std::max(1, static_cast<int>(std::min(frame[3], 16384.0f)));
        gtk_widget_set_size_request(GTK_WIDGET(webView), pixelWidth, pixelHeight);
        gtk_window_resize(GTK_WINDOW(window), pixelWidth, pixelHeight);
    }

    // Sends script to the page, which answers evaluation through GLib's main context; kept, in order, until
    // WebKit's view is made.
    void send(const std::string& script, const std::shared_ptr<Evaluation>& evaluation) {
        if (webView == nullptr) {
            unsent.emplace_back(script, evaluation);
            return;
        }
        GVariantDict arguments;
        g_variant_dict_init(&arguments, nullptr);
        g_variant_dict_insert_value(&arguments, "s", g_variant_new_string(validUTF8(script).c_str()));
        webkit_web_view_call_async_javascript_function(webView, EVALUATION_BODY, -1, g_variant_dict_end(&arguments),
                                                       nullptr, nullptr, nullptr, &View::evaluated,
                                                       new std::shared_ptr<Evaluation>(evaluation));
    }

    const GtkWebPageToolkit::Post post;
    Delegate* delegate;
    std::weak_ptr<View> self;
    // The page's scripts, from the start; WebKit's view and its window once made (create).
    WebKitUserContentManager* content = nullptr;
    GtkWidget* window = nullptr;
    WebKitWebView* webView = nullptr;
    // Evaluations sent before WebKit's view was made, in order.
    std::vector<std::pair<std::string, std::shared_ptr<Evaluation>>> unsent;
    uint64 generation = 0;
    // Counts the loads asked for: a load waiting for its pass goes only if no later one was asked for.
    uint64 loads = 0;
    bool failedLoad = false;
    bool visible = false;
    float32 frame[4] = {0, 0, 0, 0};
    int alertDepth = 0;
    bool drawnAnew = true;
    GLSurface::Overlay picture;
    // Statements evaluated while the page waits inside alert: run by the page before alert returns.
    std::string heldStatements;
    // The scripts every document of the page runs first, after the hooks, and their texts.
    std::vector<WebKitUserScript*> startScripts;
    std::vector<std::string> startScriptTexts;
};

// The address of the page that asks for a file of the game's scheme, as the program knows it: the address its view
// shows (while a load starts, the address being loaded), unless the request names another asker. WebKit names the
// document that makes a request in its Origin and Referer headers, which no page can set: a frame from elsewhere
// inside a game's page asks by its own origin there, with a synchronous request, which the scheme's display isolation
// does not stop. Empty when the asker cannot be told (no view, no address, or one that claims "file:", which no page
// of the game has).
std::string askingPage(WebKitURISchemeRequest* request, WebKitWebView* webView) {
    const gchar* shown = webView != nullptr ? webkit_web_view_get_uri(webView) : nullptr;
    if (shown == nullptr) {
        return std::string();
    }
    const std::string gameScheme = std::string(GAME_FILE_SCHEME) + ":";
    SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
    for (const std::string& asker : {std::string(shown), header(headers, "Origin"), header(headers, "Referer")}) {
        if (!asker.empty() && !startsWithIgnoringCase(asker, gameScheme)) {
            return startsWithIgnoringCase(asker, "file:") ? std::string() : asker;
        }
    }
    return programAddress(shown);
}

// Answers a page's request of the game's scheme with the file its delegate opens, or with why not.
void serveGameFile(WebKitURISchemeRequest* request, gpointer) {
    WebKitWebView* webView = webkit_uri_scheme_request_get_web_view(request);
    const auto asking = std::find_if(openPages.begin(), openPages.end(),
                                     [webView](const View* page) { return page->webView == webView; });
    const gchar* uri = webkit_uri_scheme_request_get_uri(request);
    const std::string path = webkit_uri_scheme_request_get_path(request) != nullptr
                                 ? webkit_uri_scheme_request_get_path(request)
                                 : "";
    int descriptor = -1;
    int32 code = 0;
    std::string message = "The page is closed.";
    if (asking != openPages.end() && (*asking)->isOpen() && uri != nullptr) {
        try {
            descriptor =
                (*asking)->delegate->pageOpenFile(programAddress(uri), askingPage(request, webView), code, message);
        } catch (...) {
            // Nothing may unwind through WebKit's frames; an unanswered question is a refusal.
            descriptor = -1;
            message = "The file cannot be opened.";
        }
    }
    struct stat status;
    if (descriptor >= 0 && fstat(descriptor, &status) != 0) {
        close(descriptor);
        descriptor = -1;
        message = "The file cannot be read.";
    }
    if (descriptor < 0) {
        GError* error = g_error_new_literal(gameFileErrorDomain(), code, message.c_str());
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    GInputStream* stream = g_unix_input_stream_new(descriptor, TRUE);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(status.st_size));
    // Kept by no cache: WebKit would hand a copy to a later request of another page that the handler refuses.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Cache-Control", "no-store");
    webkit_uri_scheme_response_set_http_headers(response, headers);
    // The type a browser gives a file of that name; WebKit looks at its bytes when the name tells nothing.
    gboolean uncertain = FALSE;
    gchar* type = g_content_type_guess(path.c_str(), nullptr, 0, &uncertain);
    gchar* mimeType = type != nullptr && !uncertain ? g_content_type_get_mime_type(type) : nullptr;
    if (mimeType != nullptr) {
        webkit_uri_scheme_response_set_content_type(response, mimeType);
    }
    g_free(mimeType);
    g_free(type);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
}

// Runs source at the start of every document of a page's top frame, after the scripts added before it. The
// script answered is the caller's to let go.
WebKitUserScript* addStartScript(WebKitUserContentManager* content, const char* source) {
    WebKitUserScript* script = webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    return script;
}

// For each alpha (rows) and premultiplied channel (columns), the channel not premultiplied: a page's every pixel is
// read through it.
const std::vector<uint8>& straightChannels() {
    static const std::vector<uint8> table = []() {
        std::vector<uint8> made(256 * 256, 0);
        for (uint32 alpha = 1; alpha < 256; ++alpha) {
            for (uint32 channel = 0; channel < 256; ++channel) {
                made[alpha * 256 + channel] =
                    static_cast<uint8>(std::min<uint32>(255, (channel * 255 + alpha / 2) / alpha));
            }
        }
        return made;
    }();
    return table;
}

// The window's picture: height rows of width RGBA pixels (not premultiplied), the top row first.
bool readPicture(const View& view, std::vector<uint8>& pixels, uint32& width, uint32& height) {
    cairo_surface_t* drawn = gtk_offscreen_window_get_surface(GTK_OFFSCREEN_WINDOW(view.window));
    if (drawn == nullptr) {
        return false;
    }
    const int surfaceWidth = gtk_widget_get_allocated_width(view.window);
    const int surfaceHeight = gtk_widget_get_allocated_height(view.window);
    if (surfaceWidth <= 0 || surfaceHeight <= 0) {
        return false;
    }
    // The window's surface may live in the window system: painted into memory of a known layout first.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, surfaceWidth, surfaceHeight);
    cairo_t* painter = cairo_create(image);
    cairo_set_source_surface(painter, drawn, 0, 0);
    cairo_set_operator(painter, CAIRO_OPERATOR_SOURCE);
    cairo_paint(painter);
    cairo_destroy(painter);
    cairo_surface_flush(image);
    const bool ok = cairo_surface_status(image) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        width = static_cast<uint32>(surfaceWidth);
        height = static_cast<uint32>(surfaceHeight);
        pixels.resize(static_cast<std::size_t>(width) * height * 4);
        const std::vector<uint8>& straightened = straightChannels();
        const unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        for (uint32 row = 0; row < height; ++row) {
            const uint32* source = reinterpret_cast<const uint32*>(data + static_cast<std::size_t>(row) * stride);
            uint8* target = &pixels[static_cast<std::size_t>(row) * width * 4];
            for (uint32 column = 0; column < width; ++column) {
                // Cairo keeps premultiplied ARGB in native 32-bit words.
                const uint32 pixel = source[column];
                const uint32 alpha = pixel >> 24;
                const uint8* straightForAlpha = &straightened[alpha * 256];
                const auto straight = [straightForAlpha](uint32 channel) { return straightForAlpha[channel]; };
                target[column * 4 + 0] = straight((pixel >> 16) & 0xFF);
                target[column * 4 + 1] = straight((pixel >> 8) & 0xFF);
                target[column * 4 + 2] = straight(pixel & 0xFF);
                target[column * 4 + 3] = static_cast<uint8>(alpha);
            }
        }
    }
    cairo_surface_destroy(image);
    return ok;
}

// One event of the mouse's left button to the page's view, at x, y in its window's pixels, in the state
// (buttons held) from before it, as the window system would deliver it.
void sendMouseEvent(GtkWidget* widget, GdkEventType type, double x, double y, guint state) {
    GdkWindow* target = gtk_widget_get_window(widget);
    if (target == nullptr) {
        return;
    }
    GdkEvent* event = gdk_event_new(type);
    const guint32 time = static_cast<guint32>(g_get_monotonic_time() / 1000);
    if (type == GDK_MOTION_NOTIFY) {
        event->motion.window = GDK_WINDOW(g_object_ref(target));
        event->motion.time = time;
        event->motion.x = event->motion.x_root = x;
        event->motion.y = event->motion.y_root = y;
        event->motion.state = state;
    } else {
        event->button.window = GDK_WINDOW(g_object_ref(target));
        event->button.time = time;
        event->button.x = event->button.x_root = x;
        event->button.y = event->button.y_root = y;
        event->button.state = state;
        event->button.button = GDK_BUTTON_PRIMARY;
    }
    // WebKit reads the kind of pointer from the event's device.
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(target));
    GdkDevice* mouse = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
    if (mouse != nullptr) {
        gdk_event_set_device(event, mouse);
        gdk_event_set_source_device(event, mouse);
    }
    gtk_main_do_event(event);
    gdk_event_free(event);
}

// The page's window keeps what the page draws with its alpha, and has no background of its own; the page's own
// background is that of its document alone (none by default): where the page shows nothing, or something
// translucent, the game shows through.
void showTheGameWhereThePageShowsNothing(GtkWidget* window, WebKitWebView* webView) {
    GdkVisual* const withAlpha = gdk_screen_get_rgba_visual(gtk_widget_get_screen(window));
    if (withAlpha != nullptr) {
        gtk_widget_set_visual(window, withAlpha);
    }
    gtk_widget_set_app_paintable(window, TRUE);
    const GdkRGBA clear = {0.0, 0.0, 0.0, 0.0};
    webkit_web_view_set_background_color(webView, &clear);
}

class WebKitPage : public GtkWebPageToolkit::Page {
public:
    WebKitPage(const GtkWebPageToolkit::Post& post, Delegate& delegate);
    ~WebKitPage() override;

    WebKitPage(const WebKitPage&) = delete;
    WebKitPage& operator=(const WebKitPage&) = delete;

    void load(const std::string& url) override;
    void setStartScripts(const std::vector<std::string>& scripts) override;
    std::string getURL() const override;
    std::string evaluate(const std::string& script) override;
    void evaluateWithoutWaiting(const std::string& script, const Answer& answered) override;
    void setFrame(float32 x, float32 y, float32 width, float32 height) override;
    void setVisible(bool visible) override;
    void pointer(PointerPhase phase, float32 x, float32 y) override;
    void close() override;
    bool isVisible() const override;
    void getFrame(float32& x, float32& y, float32& width, float32& height) const override;
    bool copyPixels(std::vector<uint8>& pixels, uint32& width, uint32& height) const override;

private:
    std::shared_ptr<View> view;
};

WebKitPage::WebKitPage(const GtkWebPageToolkit::Post& post, Delegate& delegate)
    : view(std::make_shared<View>(post, delegate)) {
    view->self = view;
    view->content = webkit_user_content_manager_new();
    webkit_user_script_unref(addStartScript(view->content, PAGE_HOOKS));
    // WebKit's view is made on a pass of its own: the first one readies WebKit's processes, which takes a while.
    const std::weak_ptr<View> weak = view;
    SlowSteps::instance().add(post, [weak]() {
        if (const std::shared_ptr<View> alive = weak.lock()) {
            alive->create();
        }
    });
}

WebKitPage::~WebKitPage() {
    close();
    if (view->webView != nullptr) {
        // WebKit may still report the page's end while it goes: nobody hears it now.
        g_signal_handlers_disconnect_by_data(view->webView, view.get());
        g_signal_handlers_disconnect_by_data(view->window, view.get());
        gtk_widget_destroy(view->window);
        g_object_unref(view->webView);
    }
    for (WebKitUserScript* script : view->startScripts) {
        webkit_user_script_unref(script);
    }
    g_object_unref(view->content);
}

void WebKitPage::load(const std::string& url) {
    if (!view->isOpen()) {
        return;
    }
    const uint64 load = ++view->loads;
    const std::weak_ptr<View> weak = view;
    const std::string uri = pageAddress(validUTF8(url));
    SlowSteps::instance().add(view->post, [weak, load, uri]() {
        const std::shared_ptr<View> started = weak.lock();
        if (started && started->isOpen() && started->loads == load) {
            started->create();
            webkit_web_view_load_uri(started->webView, uri.c_str());
        }
    });
}

void WebKitPage::setStartScripts(const std::vector<std::string>& scripts) {
    if (!view->isOpen() || scripts == view->startScriptTexts) {
        return;
    }
    // The page's hooks stay, first: the start scripts may call alert.
    for (WebKitUserScript* script : view->startScripts) {
        webkit_user_content_manager_remove_script(view->content, script);
        webkit_user_script_unref(script);
    }
    view->startScripts.clear();
    for (const std::string& script : scripts) {
        view->startScripts.push_back(addStartScript(view->content, validUTF8(script).c_str()));
    }
    view->startScriptTexts = scripts;
}

std::string WebKitPage::getURL() const {
    const gchar* uri = view->webView != nullptr ? webkit_web_view_get_uri(view->webView) : nullptr;
    return uri != nullptr ? programAddress(uri) : "";
}

std::string WebKitPage::evaluate(const std::string& script) {
    if (!view->isOpen()) {
        return std::string();
    }
    if (view->alertDepth > 0) {
        // The page waits inside alert and cannot run anything now: it runs this before alert returns.
        view->heldStatements += script + "\n;\n";
        return std::string();
    }
    const std::shared_ptr<View> alive = view;
    // Waited for: WebKit's view is needed now.
    alive->create();
    const auto evaluation = std::make_shared<Evaluation>();
    alive->send(script, evaluation);
    // Only GLib's context runs while the page works: WebKit answers through it, and nothing else of the
    // program's main loop runs in between.
    bool late = false;
    const guint limit = g_timeout_add(
        EVALUATION_TIME_LIMIT_MILLISECONDS,
        [](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &late);
    while (!evaluation->done && !late) {
        g_main_context_iteration(g_main_context_default(), TRUE);
    }
    if (!late) {
        g_source_remove(limit);
    }
    if (!alive->isOpen()) {
        return std::string();
    }
    if (!evaluation->done) {
        alive->delegate->pageScriptException("The page did not answer within " +
                                                 std::to_string(EVALUATION_TIME_LIMIT_MILLISECONDS / 1000) + " s",
                                             0, std::string());
        return std::string();
    }
    if (evaluation->failed) {
        alive->delegate->pageScriptException(evaluation->text, 0, std::string());
        return std::string();
    }
    return evaluation->text;
}

void WebKitPage::evaluateWithoutWaiting(const std::string& script, const Answer& answered) {
    if (!view->isOpen()) {
        return;
    }
    if (view->alertDepth > 0) {
        // As evaluate keeps it: run by the page before its alert returns.
        view->heldStatements += script + "\n;\n";
        if (answered) {
            view->report(view, [answered](Delegate&) { answered(std::string()); });
        }
        return;
    }
    const auto evaluation = std::make_shared<Evaluation>();
    const std::weak_ptr<View> weak = view;
    const uint64 current = view->generation;
    evaluation->answered = [weak, current, answered](const Evaluation& done) {
        const std::shared_ptr<View> alive = weak.lock();
        if (!alive || !alive->isOpen() || alive->generation != current) {
            return;
        }
        // Heard on a later pass of the loop, never inside GLib's dispatch nor inside another evaluation's wait.
        const bool failed = done.failed;
        const std::string text = done.text;
        alive->report(alive, [failed, text, answered](Delegate& delegate) {
            if (failed) {
                delegate.pageScriptException(text, 0, std::string());
            }
            if (answered) {
                answered(failed ? std::string() : text);
            }
        });
    };
    view->send(script, evaluation);
}

void WebKitPage::setFrame(float32 x, float32 y, float32 width, float32 height) {
    view->frame[0] = x;
    view->frame[1] = y;
    view->frame[2] = width;
    view->frame[3] = height;
    picturesChanged = picturesChanged || view->visible;
    view->fitWindow();
}

void WebKitPage::setVisible(bool visible) {
    picturesChanged = picturesChanged || view->visible != visible;
    view->visible = visible;
}

void WebKitPage::pointer(PointerPhase phase, float32 x, float32 y) {
    // A page whose view is not made yet has drawn nothing to point at.
    if (!view->isOpen() || view->webView == nullptr) {
        return;
    }
    GtkWidget* widget = GTK_WIDGET(view->webView);
    // The window holds a pixel per point, except where a frame was too small or too large for a window.
    const auto pixels = [](float32 point, float32 points, int allocated) {
        return points > 0 ? static_cast<double>(point) * allocated / points : static_cast<double>(point);
    };
    const double pixelX = pixels(x, view->frame[2], gtk_widget_get_allocated_width(widget));
    const double pixelY = pixels(y, view->frame[3], gtk_widget_get_allocated_height(widget));
    switch (phase) {
    case POINTER_DOWN:
        // The mouse comes to where it goes down, as a real one would have.
        sendMouseEvent(widget, GDK_MOTION_NOTIFY, pixelX, pixelY, 0);
        sendMouseEvent(widget, GDK_BUTTON_PRESS, pixelX, pixelY, 0);
        break;
    case POINTER_MOVE:
        sendMouseEvent(widget, GDK_MOTION_NOTIFY, pixelX, pixelY, GDK_BUTTON1_MASK);
        break;
    case POINTER_UP:
        sendMouseEvent(widget, GDK_BUTTON_RELEASE, pixelX, pixelY, GDK_BUTTON1_MASK);
        break;
    }
}

bool WebKitPage::isVisible() const {
    return view->isOpen() && view->visible;
}

void WebKitPage::getFrame(float32& x, float32& y, float32& width, float32& height) const {
    x = view->frame[0];
    y = view->frame[1];
    width = view->frame[2];
    height = view->frame[3];
}

void WebKitPage::close() {
    if (!view->isOpen()) {
        return;
    }
    view->delegate = nullptr;
    ++view->generation;
    picturesChanged = picturesChanged || view->visible;
    openPages.erase(std::remove(openPages.begin(), openPages.end(), view.get()), openPages.end());
    view->heldStatements.clear();
    view->unsent.clear();
    if (view->webView != nullptr) {
        webkit_web_view_stop_loading(view->webView);
    }
}

bool WebKitPage::copyPixels(std::vector<uint8>& pixels, uint32& width, uint32& height) const {
    return view->isOpen() && view->webView != nullptr && readPicture(*view, pixels, width, height);
}

class WebKitToolkit : public GtkWebPageToolkit {
public:
    void prepare() override;
    bool start() override;
    std::unique_ptr<Page> makePage(const Post& post, WebPage::Delegate& delegate) override;
    bool takeShownPictures(std::vector<GLSurface::Overlay>& pictures) override;
    void copyShownPictures(std::vector<GLSurface::Overlay>& pictures) override;

private:
    bool prepared = false;
    bool tried = false;
    bool started = false;
};

void WebKitToolkit::prepare() {
    if (prepared) {
        return;
    }
    prepared = true;
    // Pages are drawn in software: the program set that for itself as it started, before any thread of its own
    // (GtkWebPage::drawPagesInSoftware), so that what it starts does not inherit it.
    // WebKit readies its shared state here; a script engine context made before this would stall every page.
    // It opens no display and starts no process: that waits for the first page.
    WebKitWebContext* context = webkit_web_context_get_default();
    // The game's files: a page of them is an origin of its own, whose requests of them (synchronous ones too)
    // are its own origin's, as a page's of its site are.
    webkit_web_context_register_uri_scheme(context, GAME_FILE_SCHEME, &serveGameFile, nullptr, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    // Shown only by its own pages: a page from elsewhere that the game shows cannot load it as a script, an image, a
    // style or a frame.
    webkit_security_manager_register_uri_scheme_as_display_isolated(security, GAME_FILE_SCHEME);
    webkit_security_manager_register_uri_scheme_as_secure(security, GAME_FILE_SCHEME);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, GAME_FILE_SCHEME);
}

bool WebKitToolkit::start() {
    if (tried) {
        return started;
    }
    tried = true;
    prepare();
    // GTK may have been readied already, for the dialogs, with the same care for the locale.
    if (gdk_display_get_default() == nullptr) {
        // The process's locale stays the program's: GTK would take the user's, and numbers would print
        // differently.
        gtk_disable_setlocale();
        if (!gtk_init_check(nullptr, nullptr)) {
            return false;
        }
    }
    started = true;
    return true;
}

std::unique_ptr<GtkWebPageToolkit::Page> WebKitToolkit::makePage(const Post& post, WebPage::Delegate& delegate) {
    return std::unique_ptr<Page>(new WebKitPage(post, delegate));
}

bool WebKitToolkit::takeShownPictures(std::vector<GLSurface::Overlay>& pictures) {
    if (!picturesChanged) {
        return false;
    }
    picturesChanged = false;
    copyShownPictures(pictures);
    return true;
}

void WebKitToolkit::copyShownPictures(std::vector<GLSurface::Overlay>& pictures) {
    pictures.clear();
    for (View* page : openPages) {
        if (!page->visible) {
            continue;
        }
        if (page->drawnAnew) {
            readPicture(*page, page->picture.pixels, page->picture.width, page->picture.height);
            page->drawnAnew = false;
        }
        GLSurface::Overlay picture = page->picture;
        picture.x = static_cast<int32>(std::lround(std::max(-1e6f, std::min(page->frame[0], 1e6f))));
        picture.y = static_cast<int32>(std::lround(std::max(-1e6f, std::min(page->frame[1], 1e6f))));
        pictures.push_back(picture);
    }
}

} // namespace

} // namespace platform

// The module's one exported symbol: everything else of it stays inside.
extern "C" __attribute__((visibility("default"))) platform::GtkWebPageToolkit* pevrixjs_gtk_web_page_toolkit() {
    static platform::WebKitToolkit toolkit;
    return &toolkit;
}
