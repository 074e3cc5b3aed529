#ifndef TESTS_SUPPORT_IMAGEFIXTURES_H
#define TESTS_SUPPORT_IMAGEFIXTURES_H

#include <string>
#include <vector>

#include "com/tessarine/core/Types.h"

namespace testsupport {

/*!
 Small image files made in memory with libpng, libjpeg and giflib, so that
 the decoders are tested on files of every kind without shipping any.
*/
namespace imagefixtures {

/*! One entry of a colour table. */
struct PaletteColour {
    uint8 red, green, blue;
};

/*!
 A PNG of the given colour type (PNG_COLOR_TYPE_...) and bit depth whose rows
 are rows, already packed as the format stores them (for example 2-bit grey:
 four pixels a byte, the first in the high bits; 16-bit: big-endian samples).
 palette and transparency (tRNS: alpha by palette index) are written when not
 empty.
*/
std::vector<uint8> png(uint32 width, uint32 height, int colourType, int bitDepth, const std::vector<uint8>& rows,
                       const std::vector<PaletteColour>& palette = {}, const std::vector<uint8>& transparency = {});

/*! A JPEG of width × height RGB pixels (3 bytes each, top row first) at quality 100. */
std::vector<uint8> jpeg(uint32 width, uint32 height, const std::vector<uint8>& rgb);

/*!
 A GIF89a of one frame: width × height indices into colours; transparentIndex
 (-1 for none) is named in a graphics control block. An interlaced frame
 stores its rows in the four passes of the format.
*/
std::vector<uint8> gif(uint32 width, uint32 height, const std::vector<uint8>& indices,
                       const std::vector<PaletteColour>& colours, int transparentIndex, bool interlaced = false);

/*! The first half of a file: a file cut short. */
std::vector<uint8> firstHalf(const std::vector<uint8>& file);

/*! An 8-bit RGBA PNG of width × height pixels of the one colour rgba. */
std::vector<uint8> flatPng(uint32 width, uint32 height, const std::vector<uint8>& rgba);

/*! A JPEG of width × height pixels of the one colour rgb. */
std::vector<uint8> flatJpeg(uint32 width, uint32 height, const std::vector<uint8>& rgb);

} // namespace imagefixtures
} // namespace testsupport

#endif
