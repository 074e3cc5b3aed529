#ifndef TESTS_SUPPORT_FILEBYTES_H
#define TESTS_SUPPORT_FILEBYTES_H

#include <fstream>
#include <iterator>
#include <string>

namespace testsupport {

/*! Writes bytes as the whole file at path, replacing what was there. */
inline void writeFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

/*! The whole file at path; empty when it cannot be read. */
inline std::string readFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace testsupport

#endif
