#ifndef PLATFORM_FONTFACE_H
#define PLATFORM_FONTFACE_H

#include <cstddef>
#include <memory>
#include <string>

#include "platform/NumberTypes.h"

namespace platform {

/*!
 @class FontFace
 One face of a font file opened at a size in pixels (FreeType), which
 measures and draws text. Glyphs are drawn unhinted and antialiased whatever
 the user's font settings say, so that text looks the same on every machine.

 Text is laid out in whole pixels: each glyph advances by its advance
 rounded to a pixel, corrected by the pair's kerning rounded to a pixel. The
 measuring and the drawing use the same advances, so a box of the measured
 size holds its text without wrapping. The first baseline lies the ascender
 (rounded up) below the top; lines are the line height (rounded up) apart; a
 line feed starts a new line.

 A face belongs to one thread at a time.
*/
class FontFace {
public:
    /*! Distances in pixels at the face's size; the descender is negative (below the baseline). */
    struct Metrics {
        float32 ascender = 0;
        float32 descender = 0;
        float32 capHeight = 0;
        float32 lineHeight = 0;
        float32 xHeight = 0;
    };

    /*! A colour with components from 0 to 1, alpha straight. */
    struct Colour {
        float32 red = 1;
        float32 green = 1;
        float32 blue = 1;
        float32 alpha = 1;
    };

    enum Alignment { LEFT, RIGHT, CENTRE };

    /*! A font file's bytes, shared by every face opened from them and kept for as long as any of them lives. */
    struct Bytes {
        std::shared_ptr<const uint8> start;
        std::size_t length = 0;
    };

    /*!
     The face at index in the font file at path, at pixelSize pixels to the
     em (sizes below 1 pixel count as 1). Answers nothing, with the reason in
     error, when FreeType cannot open the face or size it.
    */
    static std::unique_ptr<FontFace> open(const std::string& path, int32 index, float32 pixelSize, std::string& error);

    /*! The face at index in a font file's bytes, as open reads a file; name says which font in an error. */
    static std::unique_ptr<FontFace> open(const Bytes& bytes, const std::string& name, int32 index, float32 pixelSize,
                                          std::string& error);

    ~FontFace();

    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    float32 getPixelSize() const;

    /*!
     The metrics. The cap height and x height come from the font's OS/2
     table, else from the tops of 'H' and 'x'.
    */
    Metrics getMetrics() const;

    /*!
     The size of text laid out without a width limit: the widest line, and
     the line height times the lines (0 by 0 for an empty text). Answers false
     for text that is not valid UTF-8.
    */
    bool measure(const std::string& text, uint32& width, uint32& height) const;

    /*!
     Draws text into a new bitmap of width × height pixels: rgba gets
     width × height × 4 bytes (allocated with new[], so that an image can take
     it over), R, G, B, A premultiplied, transparent where
     nothing is drawn. Lines longer than width wrap after a space, or inside
     a word that is longer than a line; each line is aligned within the
     width; lines below the bitmap are cut off. With a lineWidth above 0 the
     glyphs' outlines are stroked with lines that wide instead of filled.
     Answers false, with the reason in error, for text that is not valid
     UTF-8, an empty bitmap or a glyph FreeType cannot draw.
    */
    bool render(const std::string& text, uint32 width, uint32 height, Alignment alignment, float32 lineWidth,
                const Colour& colour, std::unique_ptr<uint8[]>& rgba, std::string& error) const;

    /*! FreeType's objects, known only to the source. */
    struct State;

private:
    explicit FontFace(std::unique_ptr<State> state);

    // A state with FreeType started, or nothing with why in error.
    static std::unique_ptr<State> started(std::string& error);

    // The face of state at pixelSize, or nothing with why in error.
    static std::unique_ptr<FontFace> sized(std::unique_ptr<State> state, const std::string& name, float32 pixelSize,
                                           std::string& error);

    std::unique_ptr<State> state;
};

} // namespace platform

#endif
