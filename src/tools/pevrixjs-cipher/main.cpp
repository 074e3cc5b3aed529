// pevrixjs-cipher: enciphers and deciphers whole files with the system's
// cipher. Nothing in the running system enciphers its configuration or its
// resource manifest, so the application packages get theirs from this tool,
// at build time (cmake/PevrixJSEncipherFiles.cmake).

#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "com/tessarine/core/Data.h"
#include "ios_osx/com/tessarine/core/util/IOSAndOSXCipher.h"
#include "tools/ToolMessages.h"

namespace {

using com::tessarine::core::Data;
using com::tessarine::core::SPData;
using ios_osx::com::tessarine::core::util::IOSAndOSXCipher;

const char USAGE[] = "usage: pevrixjs-cipher encipher|decipher [--password TEXT] IN OUT\n"
                     "\n"
                     "Enciphers or deciphers the whole file IN into OUT with AES-128 (ECB mode,\n"
                     "PKCS#7 padding), keyed by the first 16 bytes of the password. Without a\n"
                     "password (or with an empty one) the system's default password is used,\n"
                     "the one that the application configuration and the resource manifest are\n"
                     "read with.\n";

int usageError(const std::string& problem) {
    return tools::usageError("pevrixjs-cipher", problem, USAGE);
}

int failure(const std::string& problem) {
    return tools::failure("pevrixjs-cipher", problem);
}

// An empty file is no failure: contents comes back empty and the answer is true. Binary mode keeps
// every byte as it lies on disk, which enciphered data needs.
bool readFile(const std::string& path, std::string& contents) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Replaces whatever path held before. A file that cannot be opened is left alone; one that was
// opened but not fully written is removed.
bool writeFile(const std::string& path, const SPData& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    out.write(reinterpret_cast<const char*>(data->getBytes()), static_cast<std::streamsize>(data->getLength()));
    // Closing flushes what the stream still buffers, so a full disk may show only here; the check
    // has to come after it.
    out.close();
    if (!out) {
        // Leave no half-written file that a build would take as up to date.
        std::remove(path.c_str());
        return false;
    }
    return true;
}

} // namespace

// Arguments are checked in full before any file is touched. A bad command line exits with 2,
// failed work with 1.
int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Help is given only when asked for alone; with further arguments "--help" is taken as the
    // mode and refused.
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        std::cout << USAGE;
        return 0;
    }
    if (arguments.empty()) {
        return usageError("missing arguments");
    }
    const std::string& mode = arguments[0];
    if (mode != "encipher" && mode != "decipher") {
        return usageError("unknown mode '" + mode + "' (expected encipher or decipher)");
    }
    // Stays empty without --password, so leaving the option out and giving an empty text come to
    // the same.
    std::string password;
    std::vector<std::string> files;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--password") {
            if (i + 1 == arguments.size()) {
                return usageError("--password needs a value");
            }
            // The next argument is the password whatever it looks like, even "--password" or "-x".
            // Stepping i past it keeps it from being read again as a file or an option; of several
            // passwords the last one counts.
            password = arguments[++i];
        } else if (arguments[i].size() > 1 && arguments[i][0] == '-') {
            return usageError("unknown option '" + arguments[i] + "'");
        } else {
            // A lone "-" lands here too, as the name of a file and not as standard input.
            files.push_back(arguments[i]);
        }
    }
    if (files.size() != 2) {
        return usageError("expected the files IN and OUT, got " + std::to_string(files.size()) + " file name(s)");
    }
    const std::string& inPath = files[0];
    const std::string& outPath = files[1];

    std::string contents;
    if (!readFile(inPath, contents)) {
        return failure("cannot read '" + inPath + "'");
    }
    // A Data counts its bytes in 32 bits, and enciphering adds up to 16.
    if (contents.size() > UINT32_MAX - 16) {
        // The largest input let through is 4294967279 bytes, 4294967295 less 16; the limit holds
        // for deciphering as well.
        return failure("'" + inPath + "' is too large");
    }
    const SPData input = Data::New(contents);

    SPData output;
    try {
        output = mode == "encipher" ? IOSAndOSXCipher().cipherWithPassword(input, password)
                                    : IOSAndOSXCipher().decipherWithPassword(input, password);
    } catch (const std::exception&) {
        if (mode == "encipher") {
            return failure("cannot encipher '" + inPath + "'");
        }
        // The length is a hint: AES works in blocks of 16 bytes and the padding adds at least one,
        // so an enciphered file is a non-zero multiple of 16 long. One of 100 bytes cannot be
        // enciphered.
        return failure("cannot decipher '" + inPath +
                       "': the password is wrong or the file is not enciphered (its length is " +
                       std::to_string(contents.size()) + " bytes)");
    }
    // OUT is first opened here, after the cipher has succeeded, so an earlier failure leaves an
    // older OUT as it was.
    if (!writeFile(outPath, output)) {
        return failure("cannot write '" + outPath + "'");
    }
    return 0;
}
