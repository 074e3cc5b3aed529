#!/usr/bin/env python3
"""Draws the host's built-in splash picture and writes it as C++ source.

The picture is 1536 x 1536 RGB in flat colours: a dark slate ground with an
amber square in the middle and a slate square inside that. Run from the
source root:

    python3 src/tools/make_splash_image.py > src/com/tessarine/service/splash/SplashImage.cpp
"""

import struct
import zlib

SIDE = 1536
GROUND = bytes((0x1E, 0x2A, 0x38))
AMBER = bytes((0xE8, 0xB0, 0x4A))


def colour(x, y):
    outer = SIDE // 4 <= x < SIDE * 3 // 4 and SIDE // 4 <= y < SIDE * 3 // 4
    inner = SIDE * 3 // 8 <= x < SIDE * 5 // 8 and SIDE * 3 // 8 <= y < SIDE * 5 // 8
    return AMBER if outer and not inner else GROUND


def rows():
    made = bytearray()
    for y in range(SIDE):
        made.append(0)
        made += b"".join(colour(x, y) for x in range(SIDE))
    return bytes(made)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png():
    header = struct.pack(">IIBBBBB", SIDE, SIDE, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows(), 9)) +
            chunk(b"IEND", b""))


def main():
    data = png()
    print("// Written by src/tools/make_splash_image.py: the built-in splash picture, a PNG file.")
    print()
    print('#include "com/tessarine/service/splash/SplashImage.h"')
    print()
    print("namespace com {\nnamespace tessarine {\nnamespace service {\nnamespace splash {")
    print()
    print("const unsigned char SplashImage::PNG_BYTES[] = {")
    for start in range(0, len(data), 16):
        print("    " + ", ".join("0x%02X" % byte for byte in data[start:start + 16]) + ",")
    print("};")
    print()
    print("const unsigned long SplashImage::PNG_LENGTH = sizeof(SplashImage::PNG_BYTES);")
    print()
    print("} // namespace splash\n} // namespace service\n} // namespace tessarine\n} // namespace com")


if __name__ == "__main__":
    main()
