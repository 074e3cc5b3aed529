/*
 * Resolves a font description to an opened platform face and answers metrics and text measurements
 * from it. Loading starts from a storage kind and a relative path, reads the file's bytes under
 * size limits and hands them to the font system, recording the file's bare name in a process-wide
 * registry that every manager shares. Lookup goes through getPlatformFont, which tries the
 * manager's own cache, then installed families and registered names, then the default face. A file
 * has to be registered before its name can be resolved.
 */
#include "ios/com/tessarine/core/util/IOSFontManager.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include <boost/filesystem/path.hpp>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Color4.h"
#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Font.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/Texture2D.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/core/io/StorageConfinement.h"
#include "platform/FontFace.h"
#include "platform/FontSystem.h"
#include "platform/OpenedFile.h"

QPLX_REGISTER_CLASS(ios::com::tessarine::core::util::IOSFontManager)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace util {

using ::com::tessarine::core::Dimension2D;
using ::com::tessarine::core::SPFont;
using ::com::tessarine::core::SPTexture2D;
using ::com::tessarine::core::util::FontMetrics;

namespace {

// The fonts the process knows, with the files it registered: process-wide, as the platform's font registrations
// are. fontconfig's configuration is read when the first font is asked for.
struct Registry {
    platform::FontSystem fonts;
    // A registered file's name without folder and extension -> its font's PostScript name.
    std::map<std::string, std::string> names;
    // Full paths compared as text, so two spellings of one file count as two entries.
    std::set<std::string> paths;
    // The bytes the registered files hold, kept for the process's life.
    uint64 heldBytes = 0;
};

// LARGEST_FONT_BYTES, or less where the tests' environment lowers it (never more).
uint64 largestFontBytes() {
    const char* const value = std::getenv("PEVRIXJS_TEST_LARGEST_FONT_BYTES");
    // An unset variable, or text that does not start with a number, yields 0 and so leaves the
    // normal limit in force.
    const long long bytes = value != nullptr ? std::atoll(value) : 0;
    return bytes > 0 && static_cast<uint64>(bytes) < IOSFontManager::LARGEST_FONT_BYTES
               ? static_cast<uint64>(bytes)
               : IOSFontManager::LARGEST_FONT_BYTES;
}

Registry& registry() {
    static Registry shared;
    return shared;
}

} // namespace

// The face must not be null, because getFace dereferences it unchecked; getPlatformFont creates an
// entry only after a face was opened.
IOSFontManager::CachedFont::CachedFont(std::unique_ptr<platform::FontFace> face, const std::string& postScriptName)
    : face(std::move(face)), postScriptName(postScriptName) {
}

IOSFontManager::CachedFont::~CachedFont() = default;

// The reference is good only while this entry lives, so callers keep the shared pointer for as
// long as they use the face.
platform::FontFace& IOSFontManager::CachedFont::getFace() const {
    return *face;
}

const std::string& IOSFontManager::CachedFont::getPostScriptName() const {
    return postScriptName;
}

IOSFontManager::IOSFontManager() : fontCache(FONT_CACHE_CAPACITY) {
}

IOSFontManager::~IOSFontManager() = default;

bool IOSFontManager::loadFont(int32 storageType, const std::string& path) {
    using ::com::tessarine::core::io::FileSystem;
    const auto application = ::com::tessarine::core::framework::Application::getInstance();
    const auto fileSystem = application ? application->getFileSystem() : nullptr;
    const std::string root =
        fileSystem ? fileSystem->getStoragePath(static_cast<FileSystem::StorageType>(storageType)) : "";
    // The root is also empty when there is no application or no file system, so those cases end
    // here too.
    if (root.empty()) {
        QPLX_LOG_ERROR("The font file '%s' cannot be loaded: %d is no storage kind.", path, storageType);
        return false;
    }
    return registerFontFile((boost::filesystem::path(root) / path).string());
}

bool IOSFontManager::registerFontFile(const std::string& fullPath) {
    using ::com::tessarine::core::io::StorageConfinement;
    Registry& fonts = registry();
    // Registering the same path again succeeds without reading the file, so its bytes are not
    // counted twice.
    if (fonts.paths.count(fullPath) != 0) {
        return true;
    }
    const auto application = ::com::tessarine::core::framework::Application::getInstance();
    const auto fileSystem = application ? application->getFileSystem() : nullptr;
    if (!fileSystem) {
        QPLX_LOG_ERROR("The font file cannot be registered: there is no file system to read '%s' from.", fullPath);
        return false;
    }
    // Read as every file a game names is read, inside its storage root; the font libraries get only the bytes.
    platform::FontFace::Bytes bytes;
    try {
        platform::OpenedFile file = StorageConfinement(*fileSystem).openLocated(fullPath);
        // Both size checks come before readAll, so a file that is too large is refused without its
        // contents being brought into memory.
        if (file.getSize() > LARGEST_FONT_FILE) {
            QPLX_LOG_ERROR("The font file cannot be registered: '%s' holds %llu bytes, more than a font file may "
                           "(%u).",
                           fullPath, file.getSize(), LARGEST_FONT_FILE);
            return false;
        }
        const uint64 largest = largestFontBytes();
        // A sum equal to the limit still fits: with a limit of 100 and 70 held, a file of 30 is
        // accepted and one of 31 is refused.
        if (fonts.heldBytes + file.getSize() > largest) {
            QPLX_LOG_ERROR("The font file cannot be registered: '%s' holds %llu bytes, and the fonts registered "
                           "before already hold %llu of the %llu all fonts may hold together.",
                           fullPath, file.getSize(), static_cast<unsigned long long>(fonts.heldBytes),
                           static_cast<unsigned long long>(largest));
            return false;
        }
        const ::com::tessarine::core::SPData data = StorageConfinement::readAll(file, fullPath);
        // This shared pointer points at the bytes but shares ownership of the data object, so the
        // buffer lives as long as any copy of it.
        bytes.start = std::shared_ptr<const uint8>(data, data->getBytes());
        bytes.length = data->getLength();
    } catch (const std::exception& refusal) {
        QPLX_LOG_ERROR("The font file cannot be registered: %s", refusal.what());
        return false;
    }
    std::string postScriptName;
    std::string error;
    if (!fonts.fonts.addFont(fullPath, bytes, postScriptName, error)) {
        QPLX_LOG_ERROR("The font file cannot be registered: %s", error);
        return false;
    }
    // The key is the last path component without its final extension: "/a/Title.ttf" gives
    // "Title". A later file with the same bare name replaces the earlier mapping.
    fonts.names[boost::filesystem::path(fullPath).stem().string()] = postScriptName;
    // Recorded only after addFont succeeded, so a file that failed can be tried again and takes
    // nothing from the byte limit.
    fonts.paths.insert(fullPath);
    fonts.heldBytes += bytes.length;
    return true;
}

FontMetrics IOSFontManager::getFontMetrics(const SPFont& font) {
    FontMetrics metrics;
    const SPCachedFont cached = getPlatformFont(font);
    // Without a usable font the metrics keep the values they were constructed with.
    if (cached) {
        const platform::FontFace::Metrics face = cached->getFace().getMetrics();
        metrics.ascender = face.ascender;
        metrics.descender = face.descender;
        metrics.capHeight = face.capHeight;
        metrics.lineHeight = face.lineHeight;
        metrics.xHeight = face.xHeight;
    }
    return metrics;
}

Dimension2D IOSFontManager::measureText(const SPFont& font, const std::string& text) {
    const SPCachedFont cached = getPlatformFont(font);
    if (!cached) {
        return Dimension2D();
    }
    uint32 width = 0;
    uint32 height = 0;
    if (!cached->getFace().measure(text, width, height)) {
        width = 0;
        height = 0;
    }
    // The height is never below the font size: at size 20, a measured height of 18 is reported as
    // 20. A failed measurement gives width 0 and the font size as height.
    return Dimension2D(static_cast<float32>(width), std::max(static_cast<float32>(height), font->getSize()));
}

SPTexture2D IOSFontManager::createTextTexture(const SPFont& font, const std::string& text, int32 alignment,
                                              float32 lineWidth) {
    const SPTexture2D texture = std::make_shared<::com::tessarine::core::Texture2D>();
    const ::com::tessarine::core::Color4<float32> white(1.0f, 1.0f, 1.0f, 1.0f);
    if (!texture->initWithString(text, Dimension2D(0, 0), alignment, font, lineWidth, white)) {
        return SPTexture2D();
    }
    return texture;
}

// Judges a face by its name alone, ignoring case. Only requested styles are tested: a bold face
// also fits a request for neither style, and chooseFace sorts out such extras.
bool IOSFontManager::faceNameFits(const std::string& postScriptName, bool bold, bool italic) {
    std::string name = postScriptName;
    // The unsigned char parameter matters, since tolower is undefined for negative values other
    // than EOF, which bytes outside ASCII could otherwise produce.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (bold && name.find("bold") == std::string::npos) {
        return false;
    }
    return !italic || name.find("italic") != std::string::npos || name.find("oblique") != std::string::npos;
}

// Returns the index of the first face with exactly the requested styles, else the first that has
// them plus an extra one, else -1. For bold only, "X-BoldItalic", "X-Bold" gives 1: the first is
// merely remembered because it adds italic, the second matches exactly.
int32 IOSFontManager::chooseFace(const std::vector<std::string>& postScriptNames, bool bold, bool italic) {
    int32 fallback = -1;
    for (std::vector<std::string>::size_type i = 0; i < postScriptNames.size(); ++i) {
        const std::string& name = postScriptNames[i];
        if (!faceNameFits(name, bold, italic)) {
            continue;
        }
        const bool addsBold = !bold && faceNameFits(name, true, false);
        const bool addsItalic = !italic && faceNameFits(name, false, true);
        if (!addsBold && !addsItalic) {
            return static_cast<int32>(i);
        }
        if (fallback < 0) {
            fallback = static_cast<int32>(i);
        }
    }
    return fallback;
}

IOSFontManager::SPCachedFont IOSFontManager::getPlatformFont(const SPFont& font) {
    if (!font) {
        return SPCachedFont();
    }
    const std::string key = font->getKey();
    SPCachedFont cached;
    if (fontCache.find(key, cached)) {
        return cached;
    }
    Registry& fonts = registry();
    const std::string& family = font->getName();
    const auto registered = fonts.names.find(family);
    platform::FontSystem::Face face;
    bool found = false;
    // For a plain font an installed family wins over a registered file of the same name; the file
    // name is consulted only when no family is found.
    if (font->isPlain()) {
        found = fonts.fonts.findFamily(family, face) ||
                (registered != fonts.names.end() && fonts.fonts.findPostScriptName(registered->second, face));
    } else {
        std::vector<platform::FontSystem::Face> faces = fonts.fonts.listFamily(family);
        platform::FontSystem::Face registeredFace;
        // A registered file's name stands for the family of the font in it.
        if (faces.empty() && registered != fonts.names.end() &&
            fonts.fonts.findPostScriptName(registered->second, registeredFace) && !registeredFace.families.empty()) {
            faces = fonts.fonts.listFamily(registeredFace.families.front());
        }
        std::vector<std::string> names;
        for (const platform::FontSystem::Face& candidate : faces) {
            names.push_back(candidate.postScriptName);
        }
        // An empty list gives -1, which leaves found false and leads to the default face below.
        const int32 chosen = chooseFace(names, font->isBold(), font->isItalic());
        found = chosen >= 0;
        if (found) {
            face = faces[static_cast<std::vector<platform::FontSystem::Face>::size_type>(chosen)];
        }
    }
    std::string error;
    std::unique_ptr<platform::FontFace> opened = found ? fonts.fonts.open(face, font->getSize(), error) : nullptr;
    // Reached both when nothing matched and when the matched face would not open. findDefault
    // overwrites face, so the name stored below belongs to the font really opened.
    if (!opened && fonts.fonts.findDefault(face)) {
        opened = fonts.fonts.open(face, font->getSize(), error);
    }
    if (!opened) {
        QPLX_LOG_ERROR("No font can be had for %s: %s", font->toString(),
                       error.empty() ? "no font is installed" : error);
        // A failure is not cached, so the next request for this font searches again.
        return SPCachedFont();
    }
    cached = std::make_shared<CachedFont>(std::move(opened), face.postScriptName);
    // The key comes from the requested font, so a default face is also stored under the request it
    // stands in for.
    fontCache.add(key, cached);
    return cached;
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
