#ifndef COM_TESSARINE_CORE_UTIL_MEMORYBUDGET_H
#define COM_TESSARINE_CORE_UTIL_MEMORYBUDGET_H

#include <memory>
#include <string>

#include "com/tessarine/core/Types.h"
#include "platform/ProcessMemory.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class MemoryBudget
 The bytes a game may hold in large native objects (canvas targets, decoded
 images, textures, GL buffers), counted against a limit. Whoever is about to
 allocate takes a Charge for the size first and allocates only when it got
 one; the Charge gives the bytes back when it ends, so the object that holds
 the memory holds its Charge beside it.

 Any thread: the count is locked. A Charge may outlive its budget.
*/
class MemoryBudget {
public:
    /*! The largest default limit, 512 MiB, however much memory the process has. */
    static const uint64 LARGEST_DEFAULT_LIMIT = 512ULL * 1024 * 1024;

    /*! The default limit's share of the process's memory (platform::ProcessMemory): a quarter, at most 512 MiB. */
    static constexpr platform::ProcessMemory::Share DEFAULT_SHARE = {4, LARGEST_DEFAULT_LIMIT};

    /*! The default limit: the DEFAULT_SHARE of the memory the process has. */
    static uint64 defaultLimit();

    /*!
     Bytes taken from a budget, given back when the Charge ends or is
     released. Move-only; an empty Charge holds nothing.
    */
    class Charge {
    public:
        Charge() = default;
        Charge(Charge&& other) noexcept;
        Charge& operator=(Charge&& other) noexcept;
        Charge(const Charge&) = delete;
        Charge& operator=(const Charge&) = delete;
        ~Charge();

        /*! The bytes held. */
        uint64 getBytes() const { return bytes; }
        /*! Gives the bytes back now. */
        void release();

    private:
        friend class MemoryBudget;
        struct Count;
        std::shared_ptr<Count> count;
        uint64 bytes = 0;
    };

    /*! A budget of limit bytes; the user's choice, or defaultLimit(). */
    explicit MemoryBudget(uint64 limit = defaultLimit());
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    /*!
     Makes charge hold bytes in place of what it held, when the bytes in use,
     less what charge held, plus bytes stay within the limit. Answers false,
     with charge and the count unchanged, otherwise (also for a charge of
     another budget).
    */
    bool take(uint64 bytes, Charge& charge);

    /*!
     A new limit; what is held stays held, even past it (new charges are
     refused until enough is given back).
    */
    void setLimit(uint64 limit);
    uint64 getLimit() const;
    /*! The bytes all live charges hold. */
    uint64 getUsed() const;

    /*!
     The text of a refusal: "The game's memory budget of <limit> bytes is
     used up: <what> needs <bytes> bytes, and <left> are left".
    */
    std::string describeRefusal(const std::string& what, uint64 bytes) const;

private:
    std::shared_ptr<Charge::Count> count;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
