// Runs a fuzz target's entry function over the inputs named on the command
// line, without libFuzzer: the sanitizer build links each target with this
// main and runs it over the target's corpus (fuzz/corpus/TARGET/) as a test,
// so that a target that no longer builds, or an input that fails again,
// fails the suite. A folder stands for every file in it, read when the
// program runs, in name order. An input fails the way it fails under the
// fuzzer: a crash, a sanitizer's report or a broken promise ends the program
// with the report; the exit status is 0 only when every input ran through.
//
//   fuzz-replay-TARGET (FILE | FOLDER)...

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Optional in a target, as under libFuzzer.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

// The files that argument names: itself, or a folder's regular files in name order. False when it names neither.
bool inputsOf(const std::string& argument, std::vector<std::filesystem::path>& inputs) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::is_regular_file(argument, error)) {
        inputs.push_back(argument);
        return true;
    }
    if (!fs::is_directory(argument, error)) {
        return false;
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(argument, error)) {
        if (entry.is_regular_file(error)) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    inputs.insert(inputs.end(), files.begin(), files.end());
    return !error;
}

bool readWhole(const std::filesystem::path& path, std::vector<char>& bytes) {
    std::ifstream file(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s (FILE | FOLDER)...\n", argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        if (!inputsOf(argv[i], inputs)) {
            std::fprintf(stderr, "%s: no file or folder '%s'\n", argv[0], argv[i]);
            return 2;
        }
    }
    if (LLVMFuzzerInitialize) {
        LLVMFuzzerInitialize(&argc, &argv);
    }
    for (const std::filesystem::path& input : inputs) {
        std::vector<char> bytes;
        if (!readWhole(input, bytes)) {
            std::fprintf(stderr, "%s: cannot read '%s'\n", argv[0], input.c_str());
            return 1;
        }
        // A block of exactly the input's size (none for an empty one), as the fuzzer hands it over, so that the
        // address sanitizer sees a read past its end.
        const size_t size = bytes.size();
        std::unique_ptr<uint8_t[]> data(new uint8_t[size]);
        std::copy(bytes.begin(), bytes.end(), data.get());
        std::fprintf(stderr, "replaying %s (%zu bytes)\n", input.c_str(), size);
        LLVMFuzzerTestOneInput(data.get(), size);
    }
    std::fprintf(stderr, "%zu inputs ran through\n", inputs.size());
    return 0;
}
