#include "tools/pevrixjs-package/GamePackager.h"

#include <boost/filesystem.hpp>
#include <cstdint>
#include <exception>
#include <fstream>
#include <iterator>
#include <regex>

#include "com/tessarine/core/Data.h"
#include "ios_osx/com/tessarine/core/util/IOSAndOSXCipher.h"
#include "platform/FileCopy.h"
#include "platform/FolderReplacement.h"
#include "platform/PackageIdentity.h"

namespace tools {

namespace fs = boost::filesystem;

namespace {

std::string lowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A file name as a page's relative address of the file: the characters that end a path or start an escape are escaped,
// then those that mark up a page.
std::string addressOf(const std::string& name) {
    std::string result;
    for (const char c : name) {
        switch (c) {
        case '%':
            result += "%25";
            break;
        case '?':
            result += "%3F";
            break;
        case '#':
            result += "%23";
            break;
        case '&':
            result += "&amp;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        case '"':
            result += "&quot;";
            break;
        default:
            result += c;
        }
    }
    return result;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

// Copies the file from, which must lie inside the folder within, to the new file to.
bool copyFile(const fs::path& within, const fs::path& from, const fs::path& to, std::string& error) {
    std::string reason;
    if (!platform::FileCopy::copyFrom(within.string(), from.string(), to.string(), reason)) {
        error = "cannot copy '" + from.string() + "': " + reason;
        return false;
    }
    return true;
}

// Copies the single file that the user named as the game, from its real place.
bool copyGameFile(const std::string& file, const fs::path& to, std::string& error) {
    boost::system::error_code failure;
    const fs::path real = fs::canonical(file, failure);
    if (failure) {
        error = "cannot copy '" + file + "': " + failure.message();
        return false;
    }
    return copyFile(real.parent_path(), real, to, error);
}

// Whether inner is outer or lies inside it (both absolute and without links).
bool isWithin(const fs::path& inner, const fs::path& outer) {
    auto outerPart = outer.begin();
    auto innerPart = inner.begin();
    for (; outerPart != outer.end(); ++outerPart, ++innerPart) {
        if (innerPart == inner.end() || *innerPart != *outerPart) {
            return false;
        }
    }
    return true;
}

} // namespace

const char GamePackager::CONFIGURATION_FILE[] = "QPLXApplicationFrameworkConfiguration.cf";

GamePackager::GamePackager(const std::string& game, const std::string& package,
                           const PackageConfiguration& configuration)
    : game(game), package(package), configuration(configuration) {
    // "out/" names the folder out, which a rename must see by its own name, and "game/" the folder game, whose
    // files' paths are taken apart name by name.
    for (std::string* path : {&this->game, &this->package}) {
        while (path->size() > 1 && path->back() == '/') {
            path->pop_back();
        }
    }
}

std::string GamePackager::defaultName(const std::string& game) {
    boost::system::error_code failure;
    const fs::path path = fs::canonical(game, failure);
    const fs::path named = failure ? fs::path(game) : path;
    return fs::is_directory(named, failure) ? named.filename().string() : named.stem().string();
}

bool GamePackager::make(std::string& error, std::vector<std::string>& warnings) const {
    GameKind kind;
    if (!findGame(kind, error) || (kind == FOLDER && !checkStartFiles(error)) || !checkPackagePlace(error)) {
        return false;
    }
    // A package made again over itself stays the same package, which keeps its saves.
    std::string identity;
    if (platform::PackageIdentity::read(package, identity) != platform::PackageIdentity::VALID &&
        !platform::PackageIdentity::make(identity, error)) {
        error = "cannot make the package's identity: " + error;
        return false;
    }
    platform::FolderReplacement replacement(package);
    std::string reason;
    if (!replacement.open(reason)) {
        error = "cannot write the package '" + package + "': " + reason;
        return false;
    }
    if (!fill(replacement.folder(), kind, error, warnings)) {
        return false;
    }
    if (!writeFile(replacement.folder() + "/" + platform::PackageIdentity::FILE_NAME,
                   platform::PackageIdentity::fileText(identity))) {
        error = "cannot write the package '" + package + "': cannot write its identity";
        return false;
    }
    if (!replacement.commit(reason)) {
        error = "cannot write the package '" + package + "': " + reason;
        return false;
    }
    return true;
}

bool GamePackager::findGame(GameKind& kind, std::string& error) const {
    boost::system::error_code failure;
    const fs::file_status status = fs::status(game, failure);
    if (!fs::exists(status)) {
        error = "cannot find the game '" + game + "'";
        return false;
    }
    const std::string name = lowerCase(fs::path(game).filename().string());
    if (fs::is_directory(status)) {
        kind = FOLDER;
    } else if (fs::is_regular_file(status) && endsWith(name, ".html")) {
        kind = PAGE;
    } else if (fs::is_regular_file(status) && endsWith(name, ".js")) {
        kind = SCRIPT;
    } else {
        error = "'" + game + "' is neither a game folder nor a page (.html) nor a script (.js)";
        return false;
    }
    return true;
}

bool GamePackager::checkStartFiles(std::string& error) const {
    // The names the script service starts a game folder with; enciphered ones (".cdf") it reads only with a key.
    static const std::regex page("(index|pevrixjs)\\.html(\\.cdf)?");
    static const std::regex script(".+\\.js(\\.cdf)?");
    bool enciphered = false;
    boost::system::error_code failure;
    for (fs::directory_iterator entry(game, failure), end; !failure && entry != end; entry.increment(failure)) {
        const std::string name = lowerCase(entry->path().filename().string());
        if (!(std::regex_match(name, page) || std::regex_match(name, script)) || !fs::is_regular_file(entry->path())) {
            continue;
        }
        if (!endsWith(name, ".cdf") || !configuration.password.empty()) {
            return true;
        }
        enciphered = true;
    }
    if (failure) {
        error = "cannot read the game folder '" + game + "': " + failure.message();
        return false;
    }
    error = "no start page (index.html) or script (.js) in the game folder '" + game + "'";
    if (enciphered) {
        error += "; its enciphered ones (.cdf) need the key: --password";
    }
    return false;
}

bool GamePackager::checkPackagePlace(std::string& error) const {
    boost::system::error_code failure;
    const fs::file_status status = fs::symlink_status(package, failure);
    // Not there is the usual answer; a name too long, a folder that may not be searched, a loop of links are told
    // as they are, before a later step reports them as something else.
    if (status.type() == fs::status_error) {
        error = "cannot write the package '" + package + "': " + failure.message();
        return false;
    }
    if (fs::exists(status) &&
        !(fs::is_directory(status) && fs::is_regular_file(fs::path(package) / CONFIGURATION_FILE, failure))) {
        error = "'" + package + "' exists and is not an application package (it holds no " + CONFIGURATION_FILE +
                "): give a new name or an older package to replace";
        return false;
    }
    const fs::path gamePath = fs::canonical(game, failure);
    const fs::path packagePath = failure ? fs::path() : fs::weakly_canonical(package, failure);
    if (failure) {
        error = "cannot write the package '" + package + "': " + failure.message();
        return false;
    }
    if (isWithin(packagePath, gamePath)) {
        error = "the package '" + package + "' cannot lie inside the game '" + game + "'";
        return false;
    }
    if (isWithin(gamePath, packagePath)) {
        error = "the game '" + game + "' lies inside the package '" + package + "', which would be replaced";
        return false;
    }
    return true;
}

bool GamePackager::fill(const std::string& folder, GameKind kind, std::string& error,
                        std::vector<std::string>& warnings) const {
    const fs::path gameFolder = fs::path(folder) / "game";
    boost::system::error_code failure;
    fs::create_directory(gameFolder, failure);
    if (failure) {
        error = "cannot write the package '" + package + "': " + failure.message();
        return false;
    }
    bool copied = false;
    switch (kind) {
    case FOLDER:
        copied = copyFolder(gameFolder, error, warnings);
        break;
    case PAGE:
        copied = copyGameFile(game, gameFolder / "index.html", error);
        break;
    case SCRIPT: {
        const std::string script = fs::path(game).filename().string();
        // A page around the script gives it the document and body that scripts of a page expect.
        const std::string page = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n</head>\n<body>\n"
                                 "<script src=\"" +
                                 addressOf(script) + "\"></script>\n</body>\n</html>\n";
        copied = copyGameFile(game, gameFolder / script, error);
        if (copied && !writeFile((gameFolder / "index.html").string(), page)) {
            error = "cannot write the package '" + package + "': cannot write its page";
            copied = false;
        }
        break;
    }
    }
    if (!copied) {
        return false;
    }

    using com::tessarine::core::Data;
    com::tessarine::core::SPData enciphered;
    try {
        const std::string plain = configuration.propertyList();
        // The system reads its configuration with the cipher's default password, which an empty one selects.
        enciphered = ios_osx::com::tessarine::core::util::IOSAndOSXCipher().cipherWithPassword(Data::New(plain), "");
    } catch (const std::exception&) {
        error = "the package's name and --password must be UTF-8 text";
        return false;
    }
    const std::string bytes(reinterpret_cast<const char*>(enciphered->getBytes()), enciphered->getLength());
    if (!writeFile(folder + "/" + CONFIGURATION_FILE, bytes)) {
        error = "cannot write the package '" + package + "': cannot write its configuration";
        return false;
    }
    return true;
}

bool GamePackager::copyFolder(const fs::path& to, std::string& error, std::vector<std::string>& warnings) const {
    boost::system::error_code failure;
    // Walked by the game's real places, never through a link: each link is looked at on its own.
    const fs::path root = fs::canonical(game, failure);
    fs::recursive_directory_iterator entry(root, failure);
    for (const fs::recursive_directory_iterator end; !failure && entry != end; entry.increment(failure)) {
        const fs::path target = to / entry->path().lexically_relative(root);
        const fs::file_status status = fs::symlink_status(entry->path(), failure);
        if (fs::is_symlink(status)) {
            if (!copyLink(root, entry->path(), target, error, warnings)) {
                return false;
            }
        } else if (fs::is_directory(status)) {
            fs::create_directory(target, failure);
        } else if (fs::is_regular_file(status)) {
            if (!copyFile(root, entry->path(), target, error)) {
                return false;
            }
        } else {
            error = "cannot copy '" + entry->path().string() + "': it is not a file";
            return false;
        }
    }
    if (failure) {
        error = "cannot copy the game folder '" + game + "': " + failure.message();
        return false;
    }
    return true;
}

bool GamePackager::copyLink(const fs::path& root, const fs::path& link, const fs::path& to, std::string& error,
                            std::vector<std::string>& warnings) const {
    boost::system::error_code failure;
    // The link's end, through every link of a chain: what the game would read.
    const fs::path end = fs::canonical(link, failure);
    const fs::file_status status = failure ? fs::file_status() : fs::status(end, failure);
    if (failure || !(fs::is_directory(status) || fs::is_regular_file(status))) {
        error = "cannot copy '" + link.string() + "': it is not a file (a broken link, or a loop of links?)";
        return false;
    }
    // Someone else's game folder may link to the user's own files: those stay out of the package.
    if (!isWithin(end, root)) {
        warnings.push_back("left out '" + link.string() + "': it links to '" + end.string() +
                           "', outside the game folder '" + root.string() + "'");
        return true;
    }
    // The package holds the game's real folders, so a link to where the end lies from the link's folder finds it
    // in the package too; taking the folder itself in would copy it as often as it is linked, for ever in a loop.
    fs::path relative = end.lexically_relative(link.parent_path());
    fs::create_symlink(relative.empty() ? fs::path(".") : relative, to, failure);
    if (failure) {
        error = "cannot copy '" + link.string() + "': " + failure.message();
        return false;
    }
    return true;
}

} // namespace tools
