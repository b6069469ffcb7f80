#!/usr/bin/env python3
# Writes the small seed files of the picture_reader fuzz target (fuzz/corpus/picture_reader/).
import struct

from seedfiles import write_seeds

def bmp(width, height, pixels, colours=256, bits=8, compression=0, info_size=40, kind=b"BM"):
    palette = b"".join(bytes([i, (i * 3) % 256, 255 - i, 0]) for i in range(colours))
    info = struct.pack("<IiiHHIIiiII", info_size, width, height, 1, bits, compression, len(pixels), 2835, 2835,
                       colours if colours != 256 else 0, 0) + bytes(info_size - 40)
    offset = 14 + len(info) + len(palette)
    head = kind + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    return head + info + palette + pixels

stride = lambda w: (w + 3) // 4 * 4
square = bytes((x * 3 + y) % 256 for y in range(64) for x in range(64))
odd = bytes((x + 5 * y) % 16 for y in range(3) for x in range(stride(5)))

seeds = {
    "square-64.bmp": bmp(64, 64, square),
    "odd-width-16-colours.bmp": bmp(5, 3, odd, colours=16),
    "top-down.bmp": bmp(8, -2, bytes(range(16))),
    "v5-header.bmp": bmp(4, 4, bytes(range(16)), info_size=124),
    "rle8.bmp": bmp(4, 2, bytes([4, 1, 0, 0, 4, 2, 0, 1]), compression=1),
    "24-bit.bmp": bmp(2, 2, bytes(16), colours=0, bits=24),
    "truncated.bmp": bmp(64, 64, square)[:3000],
    "not-bmp.bmp": b"GIF89a" + bytes(40),
}
write_seeds("picture_reader", seeds)
