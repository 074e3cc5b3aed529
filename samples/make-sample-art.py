#!/usr/bin/env python3
"""Writes the sample game's sprite atlas (atlas.png) and its hit sound (hit.wav)
into samples/sample/game, with the standard library only, so that the small
binary files kept in the repository can be made again.

The atlas is 64 x 48 pixels: the ball at (0, 0, 32, 32), a star at
(32, 0, 32, 32) and the paddle at (0, 32, 64, 16)."""
import math
import os
import struct
import wave
import zlib

GAME = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sample", "game")
WIDTH, HEIGHT = 64, 48


def coverage(inside, x, y):
    """How much of pixel (x, y) inside covers, from 4 x 4 samples: smooth edges."""
    hits = sum(inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
    return hits / 16


def ball(x, y):
    cx, cy = x - 16, y - 16
    if cx * cx + cy * cy > 15 * 15:
        return None
    # Lit from the top left.
    light = max(0.0, 1 - math.hypot(cx + 5, cy + 5) / 20)
    return (230 + int(25 * light), 57 + int(170 * light), 70 + int(160 * light))


STAR = [(16 + (15 if k % 2 == 0 else 6) * math.sin(k * math.pi / 5),
         16 - (15 if k % 2 == 0 else 6) * math.cos(k * math.pi / 5)) for k in range(10)]


def in_polygon(points, x, y):
    inside = False
    for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def star(x, y):
    return (255, 209, 102) if in_polygon(STAR, x, y) else None


def paddle(x, y):
    # A bar with round ends, lighter along its top.
    r = 8
    cx = min(max(x, r), 64 - r)
    if (x - cx) ** 2 + (y - 8) ** 2 > r * r:
        return None
    return (241, 250, 238) if y < 6 else (168, 218, 220)


def pixel(x, y):
    if y < 32:
        shape, ox = (ball, 0) if x < 32 else (star, 32)
        oy = 0
    else:
        shape, ox, oy = paddle, 0, 32
    alpha = coverage(lambda px, py: shape(px - ox, py - oy) is not None, x, y)
    colour = shape(x - ox + 0.5, y - oy + 0.5) or shape(x - ox, y - oy) or (0, 0, 0)
    return colour + (int(round(255 * alpha)),) if alpha else (0, 0, 0, 0)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def write_png(path):
    rows = b"".join(b"\0" + bytes(v for x in range(WIDTH) for v in pixel(x, y)) for y in range(HEIGHT))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        out.write(chunk(b"IEND", b""))


def write_hit(path):
    """A tenth of a second of a falling tone that fades out."""
    rate = 22050
    frames = rate // 10
    samples = []
    for i in range(frames):
        t = i / rate
        pitch = 1200 - 3000 * t
        samples.append(int(12000 * (1 - i / frames) * math.sin(2 * math.pi * pitch * t)))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(struct.pack("<%dh" % len(samples), *samples))


if __name__ == "__main__":
    write_png(os.path.join(GAME, "atlas.png"))
    write_hit(os.path.join(GAME, "hit.wav"))
