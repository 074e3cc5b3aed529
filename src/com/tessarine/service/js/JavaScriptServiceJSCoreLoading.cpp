// The game load of JavaScriptServiceJSCore: choosing the start file of a
// path, fonts, pages through Tidy and script files.

#include <algorithm>
#include <exception>

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/algorithm/string/predicate.hpp>
#include <boost/filesystem/path.hpp>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/core/util/AbstractWebUtils.h"
#include "com/tessarine/core/util/FontManager.h"
#include "com/tessarine/core/util/ResourceManager.h"
#include "com/tessarine/core/util/WebUtils.h"
#include "com/tessarine/service/js/JavaScriptServiceJSCore.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/WebKitSceneRenderer.h"
#include "com/tessarine/service/js/utils/HTMLTidy.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

using com::tessarine::core::io::FileSystem;
using com::tessarine::core::util::AbstractWebUtils;
using com::tessarine::core::util::StringEncoding;

namespace {

const char* const NOTHING_AT_URL =
    "Could not find anything to be executed. Please, verify that the given URL points to the desired folder "
    "(terminated with slash) or file (ZIP, HTML or JS).";
const char* const NOTHING_IN_FOLDER =
    "Could not find anything to be executed. If you are using a ZIP file, please, verify that the main HTML or JS "
    "file is in the root of the ZIP file (not inside any folder). If you are using a folder path directly, please, "
    "check that the main HTML or JS file is stored inside of it.";
const char* const NOTHING_AT_FILE =
    "Could not find anything to be executed. Please, verify the given file path points to the main HTML or JS file.";

// The storage kind under which the web-view page is registered with the resource manager.
const FileSystem::StorageType WEB_VIEW_PAGE_STORAGE = FileSystem::TEMPORARY_STORAGE;

} // namespace

// Runs one whole load in a fixed order: old scene away, path and base location set, start
// candidates chosen, fonts loaded, script run by loadStartFile, and only then the onload, input
// and listener steps. The path is worked on as a copy, since stripLocalHost edits its argument in
// place, and lastPath records that stripped form rather than the caller's text.
void JavaScriptServiceJSCore::loadFromPath(FileSystem::StorageType storage, const std::string& path) {
    if (gameRunning) {
        context->clearScene();
        reset();
    }
    std::string p = path;
    WebKitContext::stripLocalHost(p);
    lastStorage = storage;
    lastPath = p;
    context->updateScreenScale();
    const SPWebKitSceneRenderer renderer = context->getSceneRenderer();
    if (renderer) {
        renderer->resize(static_cast<int32>(application->getWidthInPixels()),
                         static_cast<int32>(application->getHeightInPixels()));
        renderer->clearBuffer();
    }
    context->setLocationURL(p);

    const std::shared_ptr<FileSystem> fileSystem = application->getFileSystem();
    const bool isURL = application->getWebUtils()->isURL(p);
    // The URL test comes first so that the file system is not asked about a URL. Everything below
    // that depends on pathIsDirectory therefore treats a URL as no folder.
    const bool pathIsDirectory = !isURL && fileSystem->isDirectory(storage, p);
    // A folder is the base of its own files; a file's base is the folder it is in, the storage's own top for a file
    // at its top (whose parent path would be the file itself).
    const std::string fileFolder = boost::filesystem::path(p).has_parent_path() ? FileSystem::getParentPath(p) : "";
    // For example, the folder "games/a" is its own base, "games/a/index.html" has the base
    // "games/a", and "index.html" has the empty base. A URL is passed on whole.
    const std::string base = isURL || pathIsDirectory ? p : fileFolder;
    setBaseLocation(storage, base);
    if (bridgeService) {
        bridgeService->setBaseLocation(storage, base);
    }

    StartFileCandidates start;
    if (context->getBaseLocationType() == 1) {
        // Type 1 is the URL case: the candidates come from the address alone, with no fonts and no
        // folder listing.
        start = StartFileCandidates::forURL(p);
    } else {
        const std::string folder = pathIsDirectory ? p : fileFolder;
        // Fonts are loaded before loadStartFile runs any script, so a page that draws text at once
        // can already use them. Both the game's folder and its "fonts" subfolder are tried, and a
        // missing one is simply passed over by loadCustomFonts.
        loadCustomFonts(storage, folder);
        loadCustomFonts(storage, folder + "/fonts");
        if (pathIsDirectory) {
            start = StartFileCandidates::forDirectoryEntries(fileSystem->listContentsOfDirectory(
                storage, p, StartFileCandidates::HTML_PATTERN, false, false, false));
        } else if (p.find('.') != std::string::npos) {
            start = StartFileCandidates::forFile(p);
        }
    }
    loadStartFile(storage, p, pathIsDirectory, start);

    // The page's onload runs once its scripts have been evaluated, and the listeners are told
    // after input and extensions are ready. A load that found nothing to execute gets here too,
    // because reportNothingToExecute only logs. gameRunning is set last, so a load cut short by an
    // exception does not set it.
    context->runOnLoad();
    listenToInput(true);
    context->setExtensionsReady();
    notifyPageLoaded();
    gameRunning = true;
}

// Tries the candidates in order and stops at the first kind present: a page or web-view page, the
// index page, a single script, and finally all the scripts of the folder.
void JavaScriptServiceJSCore::loadStartFile(FileSystem::StorageType storage, const std::string& path,
                                            bool pathIsDirectory, const StartFileCandidates& start) {
    if (!start.page.empty() || !start.webViewPage.empty()) {
        // With both kinds of page, the bridge service loads its page without being shown and this
        // engine runs the other one. The bridge is shown only when its page is the whole game.
        if (!start.webViewPage.empty() && bridgeService) {
            const std::string page = path + "/" + start.webViewPage;
            // Registered before the bridge is told to load, so that the resource is already known
            // when the load begins.
            application->getResourceManager()->addResource(page, page, WEB_VIEW_PAGE_STORAGE, true);
            bridgeService->loadFromPath(storage, page);
            if (start.page.empty()) {
                bridgeService->show();
            }
        }
        if (!start.page.empty()) {
            loadParseAndEvaluateHTMLFileScripts(start.page);
        } else if (!bridgeService) {
            // A web-view page alone needs the web-view service; without one nothing would run, and saying so is
            // the only help the game's maker gets.
            reportNothingToExecute(pathIsDirectory);
        }
        return;
    }
    if (!start.indexPage.empty()) {
        loadParseAndEvaluateHTMLFileScripts(start.indexPage);
        return;
    }
    if (!start.script.empty()) {
        if (!evaluateScriptFile(start.script)) {
            reportNothingToExecute(pathIsDirectory);
        }
        return;
    }
    // The last resort below lists a folder, which cannot be done for a URL, so the search ends
    // here.
    if (context->getBaseLocationType() == 1) {
        reportNothingToExecute(false);
        return;
    }
    std::vector<std::string> names = application->getFileSystem()->listContentsOfDirectory(
        storage, pathIsDirectory ? path : FileSystem::getParentPath(path), StartFileCandidates::SCRIPT_PATTERN, false,
        false, false);
    // Sorting makes the order of execution independent of the order of the listing. It is byte
    // order, so "10.js" runs before "2.js".
    std::sort(names.begin(), names.end());
    bool evaluated = false;
    for (const std::string& name : names) {
        // The call stands left of the "||" on purpose: the other way round, the first success
        // would skip all later scripts. A script that fails does not stop the ones after it.
        evaluated = evaluateScriptFile(StartFileCandidates::withoutCipherSuffix(name)) || evaluated;
    }
    if (!evaluated) {
        reportNothingToExecute(pathIsDirectory);
    }
}

// Reads and runs one script, and answers false when either step throws. Exceptions end here as log
// lines, so the caller can go on with the next file.
bool JavaScriptServiceJSCore::evaluateScriptFile(const std::string& fileName) {
    try {
        StringEncoding encoding = com::tessarine::core::util::STRING_ENCODING_UTF8;
        const std::string text = context->loadResourceString(fileName, true, &encoding);
        QPLX_LOG_DEBUG_MODULE("JS", "Evaluate JavaScript from file %s (%s)", fileName,
                              AbstractWebUtils::stringEncodingToString(encoding));
        context->evaluateJavaScript(text, "", fileName, nullptr);
        return true;
    } catch (const std::exception& exception) {
        QPLX_LOG_ERROR_MODULE("JS", "Native Exception evaluating javascript: %s", exception.what());
    } catch (...) {
        QPLX_LOG_ERROR_MODULE("JS", "Native Exception evaluating javascript: Unknown");
    }
    return false;
}

// The base location is looked at first, so pathIsDirectory matters for local paths only.
void JavaScriptServiceJSCore::reportNothingToExecute(bool pathIsDirectory) const {
    if (context->getBaseLocationType() == 1) {
        QPLX_LOG_ERROR_MODULE("JS", "%s", NOTHING_AT_URL);
    } else if (pathIsDirectory) {
        QPLX_LOG_ERROR_MODULE("JS", "%s", NOTHING_IN_FOLDER);
    } else {
        QPLX_LOG_ERROR_MODULE("JS", "%s", NOTHING_AT_FILE);
    }
}

void JavaScriptServiceJSCore::loadParseAndEvaluateHTMLFileScripts(const std::string& fileName) {
    StringEncoding encoding = com::tessarine::core::util::STRING_ENCODING_UTF8;
    std::string text;
    try {
        text = context->loadResourceString(fileName, true, &encoding);
    } catch (const std::exception& exception) {
        QPLX_LOG_ERROR_MODULE("JS", "Cannot open the html file '%s': %s", fileName, exception.what());
        return;
    }
    const std::string::size_type nul = text.find('\0');
    if (nul != std::string::npos) {
        // Tidy reads the page as a C string: a binary file or a damaged one would otherwise just stop running.
        const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(nul), '\n'));
        QPLX_LOG_ERROR_MODULE("JS", "The html file '%s' holds a NUL character on its line %d: nothing after it is read",
                              fileName, line);
    }
    try {
        const std::string xhtml = tidyHTMLToXHTML(text);
        QPLX_LOG_DEBUG_MODULE("JS", "Evaluate html file %s (%s)", fileName,
                              AbstractWebUtils::stringEncodingToString(encoding));
        context->evaluateXHTMLDocument(xhtml, fileName);
    } catch (const std::exception& exception) {
        QPLX_LOG_ERROR_MODULE("JS", "Native exception evaluating '%s' html file: %s", fileName, exception.what());
    }
}

std::string JavaScriptServiceJSCore::tidyHTMLToXHTML(const std::string& html) {
    return utils::HTMLTidy::toXHTML(html);
}

// Loads the fonts directly from a listing of folder. The entries go to loadFont without the folder
// being added, so the listing has to give paths that can be opened in storage.
void JavaScriptServiceJSCore::loadCustomFonts(FileSystem::StorageType storage, const std::string& folder) {
    const std::shared_ptr<FileSystem> fileSystem = application->getFileSystem();
    std::vector<std::string> entries;
    try {
        entries = fileSystem->listContentsOfDirectory(storage, folder, "", false, false, true);
    } catch (const std::exception&) {
        // A path that is no readable folder holds no fonts.
        return;
    }
    for (const std::string& entry : entries) {
        // Compared in lower case, so "Title.TTF" is taken as well.
        if (!boost::algorithm::ends_with(boost::algorithm::to_lower_copy(entry), "ttf")) {
            continue;
        }
        // Each font has its own try block, so a damaged one costs only itself and the game still
        // starts.
        try {
            if (application->getFontManager()->loadFont(storage, entry)) {
                QPLX_LOG_DEBUG_MODULE("JS", "Custom font loaded: %s", entry);
            } else {
                QPLX_LOG_WARNING_MODULE("JS", "Custom font failed to load: %s", entry);
            }
        } catch (const std::exception& exception) {
            QPLX_LOG_ERROR_MODULE("JS", "Native Exception loading custom font %s: %s", entry, exception.what());
        } catch (...) {
            QPLX_LOG_ERROR_MODULE("JS", "Native Exception loading custom font %s: Unknown", entry);
        }
    }
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
