#include "com/tessarine/service/js/utils/HTMLTidy.h"

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/util/XMLTextParser.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace utils {

const std::size_t HTMLTidy::MAX_DEPTH = com::tessarine::core::util::XMLTextParser::MAX_DEPTH;

namespace {

// Tidy takes under 100 bytes of stack for each level of elements it reads: room for a few thousand levels, past
// MAX_DEPTH, to which the tree it read is then held.
const std::ptrdiff_t STACK_BUDGET = 256 * 1024;

enum class Outcome { CONVERTED, FAILED, TOO_DEEP, OUT_OF_MEMORY };

/*
 The memory of one conversion. Tidy reads a page recursively, and nothing can tell how deep the page nests before
 Tidy has read it, by which time a page nesting deeply enough has overflowed the stack (100,000 nested divs did).
 Tidy makes every node it reads with this allocator, which knows where the conversion began on the stack: asked for
 memory further down than the budget, or when memory runs out, it gives the conversion up by jumping back to where
 it began (giveUp). Tidy's state is then half-built, so what Tidy held is freed here, never by Tidy: every block the
 allocator hands out is a link in its list, and the blocks still listed are freed when it ends. The list lives in a
 header before each block, so that keeping track costs no allocation of its own.
*/
class StackGuardedAllocator {
public:
    explicit StackGuardedAllocator(const char* stackTop) : stackTop(stackTop) {
        handle.base.vtbl = &FUNCTIONS;
        handle.owner = this;
        blocks.previous = blocks.next = &blocks;
    }
    ~StackGuardedAllocator() {
        while (blocks.next != &blocks) {
            Header* const header = blocks.next;
            unlink(header);
            std::free(header);
        }
    }
    StackGuardedAllocator(const StackGuardedAllocator&) = delete;
    StackGuardedAllocator& operator=(const StackGuardedAllocator&) = delete;

    TidyAllocator* tidy() { return &handle.base; }

    /*! Where the conversion began, set with setjmp; the jump back answers why it was given up (an Outcome). */
    std::jmp_buf giveUp;

private:
    // What Tidy is given: the allocator it hands back to every call.
    struct Handle {
        TidyAllocator base;
        StackGuardedAllocator* owner;
    };

    // Before each block; its size keeps the block aligned as malloc's own blocks are.
    struct alignas(std::max_align_t) Header {
        Header* previous;
        Header* next;
    };

    static StackGuardedAllocator& of(TidyAllocator* self) { return *reinterpret_cast<Handle*>(self)->owner; }

    static Header* headerOf(void* block) { return static_cast<Header*>(block) - 1; }

    static void unlink(Header* header) {
        header->previous->next = header->next;
        header->next->previous = header->previous;
    }

    void link(Header* header) {
        header->previous = &blocks;
        header->next = blocks.next;
        blocks.next->previous = header;
        blocks.next = header;
    }

    // Nothing here may throw: Tidy is C, and an exception must not cross its frames.
    void* take(void* old, std::size_t bytes) {
        if (stackTop - static_cast<const char*>(__builtin_frame_address(0)) > STACK_BUDGET) {
            std::longjmp(giveUp, static_cast<int>(Outcome::TOO_DEEP));
        }
        if (bytes > SIZE_MAX - sizeof(Header)) {
            std::longjmp(giveUp, static_cast<int>(Outcome::OUT_OF_MEMORY));
        }
        Header* const oldHeader = old != nullptr ? headerOf(old) : nullptr;
        if (oldHeader != nullptr) {
            unlink(oldHeader);
        }
        Header* const header = static_cast<Header*>(std::realloc(oldHeader, sizeof(Header) + bytes));
        if (header == nullptr) {
            if (oldHeader != nullptr) {
                link(oldHeader); // realloc left it as it was
            }
            std::longjmp(giveUp, static_cast<int>(Outcome::OUT_OF_MEMORY));
        }
        link(header);
        return header + 1;
    }

    static void* TIDY_CALL allocate(TidyAllocator* self, size_t bytes) { return of(self).take(nullptr, bytes); }
    static void* TIDY_CALL reallocate(TidyAllocator* self, void* block, size_t bytes) {
        return of(self).take(block, bytes);
    }
    static void TIDY_CALL release(TidyAllocator*, void* block) {
        if (block != nullptr) {
            Header* const header = headerOf(block);
            unlink(header);
            std::free(header);
        }
    }
    // Tidy calls this when it cannot go on, and would otherwise end the program.
    static void TIDY_CALL panic(TidyAllocator* self, ctmbstr) {
        std::longjmp(of(self).giveUp, static_cast<int>(Outcome::OUT_OF_MEMORY));
    }

    static const TidyAllocatorVtbl FUNCTIONS;

    Handle handle;
    const char* const stackTop;
    Header blocks; // the list's own link: its first and last blocks
};

const TidyAllocatorVtbl StackGuardedAllocator::FUNCTIONS = {allocate, reallocate, release, panic};

bool isElement(TidyNode node) {
    const TidyNodeType type = tidyNodeGetType(node);
    return type == TidyNode_Start || type == TidyNode_StartEnd;
}

// Whether elements of the tree Tidy read nest deeper than limit, walked without recursion.
bool nestsDeeperThan(TidyDoc document, std::size_t limit) {
    const TidyNode root = tidyGetRoot(document);
    TidyNode node = root;
    std::size_t depth = 0; // the elements among node and its ancestors
    while (node != nullptr) {
        if (const TidyNode child = tidyGetChild(node)) {
            node = child;
        } else {
            while (node != root && tidyGetNext(node) == nullptr) {
                depth -= isElement(node) ? 1 : 0;
                node = tidyGetParent(node);
            }
            if (node == root) {
                return false;
            }
            depth -= isElement(node) ? 1 : 0;
            node = tidyGetNext(node);
        }
        depth += isElement(node) ? 1 : 0;
        if (depth > limit) {
            return true;
        }
    }
    return false;
}

// The conversion itself. The allocator may jump out of any Tidy call, so this frame holds nothing but Tidy's own
// plain structures, and everything Tidy holds is left to the allocator then.
Outcome convert(StackGuardedAllocator& allocator, const char* html, TidyBuffer& output) {
    const TidyDoc document = tidyCreateWithAllocator(allocator.tidy());
    TidyBuffer errors;
    tidyBufInitWithAllocator(&errors, allocator.tidy());
    Outcome outcome = Outcome::FAILED;
    if (tidyOptSetBool(document, TidyXhtmlOut, yes) && tidyOptSetBool(document, TidyNumEntities, yes) &&
        tidySetInCharEncoding(document, "utf8") >= 0 && tidySetOutCharEncoding(document, "utf8") >= 0 &&
        tidySetErrorBuffer(document, &errors) >= 0 && tidyParseString(document, html) >= 0) {
        // The clean-up is recursive too, and makes no node for each level that the allocator could notice.
        if (nestsDeeperThan(document, HTMLTidy::MAX_DEPTH)) {
            outcome = Outcome::TOO_DEEP;
        } else if (tidyCleanAndRepair(document) >= 0) {
            const int diagnostics = tidyRunDiagnostics(document);
            if (diagnostics >= 0 && (diagnostics < 2 || tidyOptSetBool(document, TidyForceOutput, yes)) &&
                tidySaveBuffer(document, &output) >= 0) {
                outcome = Outcome::CONVERTED;
            }
        }
    }
    tidyBufFree(&errors);
    tidyRelease(document);
    return outcome;
}

// Kept apart from toXHTML so that nothing in the frame that calls setjmp changes after it.
Outcome convertGuarded(StackGuardedAllocator& allocator, const char* html, TidyBuffer& output) {
    switch (setjmp(allocator.giveUp)) {
    case 0:
        return convert(allocator, html, output);
    case static_cast<int>(Outcome::TOO_DEEP):
        return Outcome::TOO_DEEP;
    default:
        return Outcome::OUT_OF_MEMORY;
    }
}

} // namespace

std::string HTMLTidy::toXHTML(const std::string& html) {
    StackGuardedAllocator allocator(static_cast<const char*>(__builtin_frame_address(0)));
    TidyBuffer output;
    tidyBufInitWithAllocator(&output, allocator.tidy());
    switch (convertGuarded(allocator, html.c_str(), output)) {
    case Outcome::CONVERTED:
        return output.bp != nullptr ? std::string(reinterpret_cast<const char*>(output.bp), output.size)
                                    : std::string();
    case Outcome::TOO_DEEP:
        QPLX_THROW(com::tessarine::core::IllegalArgumentException,
                   "The page's elements nest more than " + std::to_string(MAX_DEPTH) + " levels deep");
    default:
        return html;
    }
}

} // namespace utils
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
