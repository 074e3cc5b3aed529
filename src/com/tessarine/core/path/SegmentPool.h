#ifndef COM_TESSARINE_CORE_PATH_SEGMENTPOOL_H
#define COM_TESSARINE_CORE_PATH_SEGMENTPOOL_H

#include <cstddef>
#include <memory>
#include <vector>

namespace com {
namespace tessarine {
namespace core {
namespace path {

/*!
 @class SegmentPool
 Owns the segments of one kind that a contour made, and hands them out again
 after releaseAll, so that a path rebuilt every frame allocates nothing new.
*/
template <typename Segment> class SegmentPool {
public:
    /*! A pool that makes room for capacity segments when it first hands one out. */
    explicit SegmentPool(std::size_t capacity) : capacity(capacity), inUse(0) {}

    /*!
     The next free pooled segment, re-initialised by reinitialise(segment),
     or, when every pooled one is in use, a new Segment(arguments...) added
     to the pool.
    */
    template <typename Reinitialise, typename... Arguments>
    Segment* acquire(const Reinitialise& reinitialise, const Arguments&... arguments) {
        if (inUse < segments.size()) {
            Segment* segment = segments[inUse++].get();
            reinitialise(*segment);
            return segment;
        }
        // Room for the usual number at once, only in a contour that draws this kind: a context that never draws
        // a path costs no pool (a page may hold thousands of canvases).
        if (segments.empty()) {
            segments.reserve(capacity);
        }
        segments.push_back(std::make_shared<Segment>(arguments...));
        ++inUse;
        return segments.back().get();
    }

    /*! Every pooled segment becomes free; none is destroyed. */
    void releaseAll() { inUse = 0; }

private:
    std::vector<std::shared_ptr<Segment>> segments;
    std::size_t capacity;
    std::size_t inUse;
};

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com

#endif
