#ifndef PLATFORM_BODYMEMORY_H
#define PLATFORM_BODYMEMORY_H

#include "platform/NumberTypes.h"
#include "platform/ProcessMemory.h"

namespace platform {

/*!
 @class BodyMemory
 The memory that the response bodies of every transfer hold together, kept
 under one bound: each body takes a Charge for the memory it allocates
 before it allocates it, and gives the bytes back when the memory goes (the
 Charge goes with it). A game that starts many requests whose bodies never
 end then sees them fail one after another instead of the machine's memory
 running out.

 Any thread: the sum is atomic.
*/
class BodyMemory {
public:
    /*! The most bytes the bodies in memory hold together, however much memory the process has. */
    static const int64 LARGEST_SUM = 2048LL * 1024 * 1024;

    /*! The bound's share of the memory the process has (ProcessMemory): a quarter, at most LARGEST_SUM. */
    static constexpr ProcessMemory::Share SHARE = {4, LARGEST_SUM};

    /*!
     The environment variable that, set to a positive number of bytes below
     largestSum(), is the bound in its place. Tests only: it lets a test reach
     the bound without sending gigabytes. It can lower the bound, never raise
     it.
    */
    static const char* const LARGEST_SUM_VARIABLE;

    /*! The bound: the SHARE of the memory the process has, or what LARGEST_SUM_VARIABLE says when less. */
    static int64 largestSum();

    /*! The bytes all live charges hold. */
    static int64 heldInSum();

    /*! The most bytes the live charges held together at any moment since the last resetPeak (or the start). */
    static int64 peakInSum();

    /*! Starts peakInSum again from what the charges hold now. */
    static void resetPeak();

    /*! Bytes held by one body; given back when it ends. Move-only. */
    class Charge {
    public:
        Charge();
        Charge(Charge&& other) noexcept;
        Charge& operator=(Charge&& other) noexcept;
        Charge(const Charge&) = delete;
        Charge& operator=(const Charge&) = delete;
        ~Charge();

        /*!
         Makes the charge hold bytes in place of what it held, when the sum
         stays within largestSum() (always when it shrinks); false, and
         nothing changed, otherwise.
        */
        bool take(int64 bytes);

        /*! Like take, past the bound too: for memory that is allocated whatever the bound says. */
        void force(int64 bytes);

        int64 getBytes() const { return bytes; }

    private:
        int64 bytes;
    };
};

} // namespace platform

#endif
