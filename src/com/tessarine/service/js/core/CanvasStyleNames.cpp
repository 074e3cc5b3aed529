/*
 * Translates between the strings a script uses for a 2D context's drawing state and the
 * enumeration values of the graphics context. Each enumeration has one NameTable, held as a static
 * local of its accessor function, and each pair of public methods forwards to that table's find
 * and nameOf. A new name therefore needs just a new row.
 */
#include "com/tessarine/service/js/core/CanvasStyleNames.h"

#include <map>
#include <utility>
#include <vector>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

namespace {

typedef CanvasStyleNames::GraphicsContext GC;

// One enumeration's names in value order: the lookup both ways.
template <typename Value> class NameTable {
public:
    // The names are kept as bare pointers, so they must outlive the table; string literals do.
    NameTable(std::vector<std::pair<const char*, Value>> rows, const char* unnamed) : rows(std::move(rows)), unnamed(unnamed) {
        // this-> is needed here: the parameter of the same name hides the member and has already
        // been moved from.
        for (const auto& row : this->rows) {
            // emplace keeps the first entry, so if a name were listed twice, the later row would
            // be ignored by find.
            values.emplace(row.first, row.second);
        }
    }

    // value is written only on a hit. The comparison covers the whole string, so "Round" or "
    // round" finds nothing.
    bool find(const std::string& name, Value& value) const {
        const auto found = values.find(name);
        if (found == values.end()) {
            return false;
        }
        value = found->second;
        return true;
    }

    // Scans in row order, so if two names shared a value, the earlier row would be the one read
    // back.
    const char* nameOf(Value value) const {
        for (const auto& row : rows) {
            if (row.second == value) {
                return row.first;
            }
        }
        return unnamed;
    }

private:
    // The same pairs are held twice: rows keeps the listed order for nameOf, values is sorted by
    // name for find.
    std::vector<std::pair<const char*, Value>> rows;
    std::map<std::string, Value> values;
    // Returned when no row has the value; nothing checks that it is itself one of the names.
    const char* unnamed;
};

// The last constructor argument is the fallback of nameOf. Here it is not the name in the first
// row, as it is in the other four tables, so reordering rows does not change it.
const NameTable<GC::BlendMode>& compositeNames() {
    static const NameTable<GC::BlendMode> table(
        {{"source-over", GC::BLEND_MODE_SOURCE_OVER},
         {"darker", GC::BLEND_MODE_DARKER},
         {"lighter", GC::BLEND_MODE_LIGHTER},
         {"copy", GC::BLEND_MODE_COPY},
         {"source-in", GC::BLEND_MODE_SOURCE_IN},
         {"source-out", GC::BLEND_MODE_SOURCE_OUT},
         {"source-atop", GC::BLEND_MODE_SOURCE_ATOP},
         {"destination-over", GC::BLEND_MODE_DESTINATION_OVER},
         {"destination-in", GC::BLEND_MODE_DESTINATION_IN},
         {"destination-out", GC::BLEND_MODE_DESTINATION_OUT},
         {"destination-atop", GC::BLEND_MODE_DESTINATION_ATOP},
         {"xor", GC::BLEND_MODE_XOR}},
        "source-in");
    return table;
}

// "hanging" gives TEXT_BASELINE_HANGING; a word outside these six, such as "center", is not found.
const NameTable<GC::TextBaseline>& baselineNames() {
    static const NameTable<GC::TextBaseline> table({{"alphabetic", GC::TEXT_BASELINE_ALPHABETIC},
                                                    {"top", GC::TEXT_BASELINE_TOP},
                                                    {"hanging", GC::TEXT_BASELINE_HANGING},
                                                    {"middle", GC::TEXT_BASELINE_MIDDLE},
                                                    {"ideographic", GC::TEXT_BASELINE_IDEOGRAPHIC},
                                                    {"bottom", GC::TEXT_BASELINE_BOTTOM}},
                                                   "alphabetic");
    return table;
}

// "center" belongs to this table and "middle" to the baselines; neither is accepted in the other's
// place.
const NameTable<GC::TextAlign>& alignNames() {
    static const NameTable<GC::TextAlign> table({{"start", GC::TEXT_ALIGN_START},
                                                 {"end", GC::TEXT_ALIGN_END},
                                                 {"left", GC::TEXT_ALIGN_LEFT},
                                                 {"right", GC::TEXT_ALIGN_RIGHT},
                                                 {"center", GC::TEXT_ALIGN_CENTER}},
                                                "start");
    return table;
}

const NameTable<GC::LineCap>& capNames() {
    static const NameTable<GC::LineCap> table(
        {{"butt", GC::LINE_CAP_BUTT}, {"round", GC::LINE_CAP_ROUND}, {"square", GC::LINE_CAP_SQUARE}}, "butt");
    return table;
}

// "round" is also a line cap; separate tables let the same word stand for a value of each
// enumeration.
const NameTable<GC::LineJoin>& joinNames() {
    static const NameTable<GC::LineJoin> table(
        {{"miter", GC::LINE_JOIN_MITER}, {"round", GC::LINE_JOIN_ROUND}, {"bevel", GC::LINE_JOIN_BEVEL}}, "miter");
    return table;
}

} // namespace

// "lighter" answers true and sets BLEND_MODE_LIGHTER; "Lighter" answers false and leaves mode as
// it was.
bool CanvasStyleNames::compositeOperation(const std::string& name, GC::BlendMode& mode) {
    return compositeNames().find(name, mode);
}

// The result points to a string literal, so the caller must not free it and may keep it.
const char* CanvasStyleNames::compositeOperationName(GC::BlendMode mode) {
    return compositeNames().nameOf(mode);
}

bool CanvasStyleNames::textBaseline(const std::string& name, GC::TextBaseline& baseline) {
    return baselineNames().find(name, baseline);
}

const char* CanvasStyleNames::textBaselineName(GC::TextBaseline baseline) {
    return baselineNames().nameOf(baseline);
}

bool CanvasStyleNames::textAlign(const std::string& name, GC::TextAlign& align) {
    return alignNames().find(name, align);
}

const char* CanvasStyleNames::textAlignName(GC::TextAlign align) {
    return alignNames().nameOf(align);
}

// "butt", "round" and "square" succeed; "bevel" is a join, so it answers false here.
bool CanvasStyleNames::lineCap(const std::string& name, GC::LineCap& cap) {
    return capNames().find(name, cap);
}

const char* CanvasStyleNames::lineCapName(GC::LineCap cap) {
    return capNames().nameOf(cap);
}

bool CanvasStyleNames::lineJoin(const std::string& name, GC::LineJoin& join) {
    return joinNames().find(name, join);
}

// A join value outside the three rows reads as "miter", so the result is never null.
const char* CanvasStyleNames::lineJoinName(GC::LineJoin join) {
    return joinNames().nameOf(join);
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
