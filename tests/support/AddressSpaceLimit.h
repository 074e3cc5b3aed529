#ifndef TESTS_SUPPORT_ADDRESSSPACELIMIT_H
#define TESTS_SUPPORT_ADDRESSSPACELIMIT_H

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace testsupport {

/*!
 Lets the process map no more than bytes of addresses beyond what it maps
 now, for the life of the object, as `ulimit -v` would: a mapping past the
 limit fails (ENOMEM). Puts the old limit back afterwards. isSet tells
 whether the limit could be set (the hard limit may be lower already).
*/
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(rlim_t bytes) : set(false) {
        getrlimit(RLIMIT_AS, &oldLimit);
        const rlim_t mapped = mappedNow();
        if (mapped == 0) {
            return;
        }
        struct rlimit limit = oldLimit;
        limit.rlim_cur = mapped + bytes;
        set = limit.rlim_cur <= oldLimit.rlim_max && setrlimit(RLIMIT_AS, &limit) == 0;
    }

    ~AddressSpaceLimit() {
        if (set) {
            setrlimit(RLIMIT_AS, &oldLimit);
        }
    }

    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

    bool isSet() const { return set; }

    /*! The bytes of addresses the process maps now (what the limit counts); 0 when it cannot be read. */
    static rlim_t mappedNow() {
        unsigned long long pages = 0;
        FILE* const statm = std::fopen("/proc/self/statm", "r");
        if (statm == nullptr) {
            return 0;
        }
        if (std::fscanf(statm, "%llu", &pages) != 1) {
            pages = 0;
        }
        std::fclose(statm);
        return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    }

private:
    struct rlimit oldLimit;
    bool set;
};

} // namespace testsupport

#endif
