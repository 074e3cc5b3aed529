#include "tools/pevrixjs-package/GamePackager.h"

#include <boost/filesystem.hpp>
#include <cstdint>
#include <exception>
#include <fstream>
#include <iterator>
#include <regex>

#include "com/tessarine/core/Data.h"
#include "ios_osx/com/tessarine/core/util/IOSAndOSXCipher.h"
#include "platform/FolderReplacement.h"

namespace tools {

namespace fs = boost::filesystem;

namespace {

// Folders deeper than this are taken for a loop of links.
const int MOST_FOLDER_LEVELS = 64;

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

bool copyFile(const fs::path& from, const fs::path& to, std::string& error) {
    boost::system::error_code failure;
    fs::copy_file(from, to, fs::copy_option::fail_if_exists, failure);
    if (failure) {
        error = "cannot copy '" + from.string() + "': " + failure.message();
        return false;
    }
    return true;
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

bool GamePackager::make(std::string& error) const {
    GameKind kind;
    if (!findGame(kind, error) || (kind == FOLDER && !checkStartFiles(error)) || !checkPackagePlace(error)) {
        return false;
    }
    platform::FolderReplacement replacement(package);
    std::string reason;
    if (!replacement.open(reason)) {
        error = "cannot write the package '" + package + "': " + reason;
        return false;
    }
    if (!fill(replacement.folder(), kind, error)) {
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

bool GamePackager::fill(const std::string& folder, GameKind kind, std::string& error) const {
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
        copied = copyFolder(gameFolder.string(), error);
        break;
    case PAGE:
        copied = copyFile(game, gameFolder / "index.html", error);
        break;
    case SCRIPT: {
        const std::string script = fs::path(game).filename().string();
        // A page around the script gives it the document and body that scripts of a page expect.
        const std::string page = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n</head>\n<body>\n"
                                 "<script src=\"" +
                                 addressOf(script) + "\"></script>\n</body>\n</html>\n";
        copied = copyFile(game, gameFolder / script, error);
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

bool GamePackager::copyFolder(const std::string& to, std::string& error) const {
    boost::system::error_code failure;
    // Linked files and folders are copied as what they link to: the package must hold them itself.
    fs::recursive_directory_iterator entry(game, fs::symlink_option::recurse, failure);
    for (const fs::recursive_directory_iterator end; !failure && entry != end; entry.increment(failure)) {
        if (entry.depth() >= MOST_FOLDER_LEVELS) {
            error = "cannot copy '" + entry->path().string() + "': folders too deep (a loop of links?)";
            return false;
        }
        // Lexically: resolving the links would place the files of a linked folder outside the package.
        const fs::path target = fs::path(to) / entry->path().lexically_relative(game);
        const fs::file_status status = fs::status(entry->path(), failure);
        if (fs::is_directory(status)) {
            fs::create_directory(target, failure);
        } else if (fs::is_regular_file(status)) {
            if (!copyFile(entry->path(), target, error)) {
                return false;
            }
        } else {
            error = "cannot copy '" + entry->path().string() + "': it is not a file (a broken link?)";
            return false;
        }
    }
    if (failure) {
        error = "cannot copy the game folder '" + game + "': " + failure.message();
        return false;
    }
    return true;
}

} // namespace tools
