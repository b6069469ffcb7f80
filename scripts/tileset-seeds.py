#!/usr/bin/env python3
# Writes the small seed files of the tileset_reader fuzz target (fuzz/corpus/tileset_reader/).
import struct

from seedfiles import write_seeds

def i32(v): return struct.pack("<i", v)

def tileset(name, land=b"", land_high=-1, obstacles=b"", obstacle_high=-1):
    return (name + b"\0" + i32(land_high) + land + i32(-1) + i32(-1) + i32(obstacle_high) + obstacles
            + bytes(range(256)) * 4)

def file(*tilesets):
    return b"KelpwrighteryTileset\0" + i32(len(tilesets) - 1) + b"".join(tilesets)

# A colour pack (kind 102: not animated), an animated water picture and a 1 x 2 obstacle whose
# two tiles share a cell.
pack = bytes([102, 0]) + i32(2) + bytes([0, 1, 70, 160, 71, 255])
picture = bytes([1, 1]) + bytes([96 + (i % 32) for i in range(4096)])
obstacle_tile = bytes([150]) * 4096 + bytes([3])
obstacle = bytes([1, 2]) + i32(1) + obstacle_tile * 2 + bytes([0, 0, 0, 0])

seeds = {
    "empty-tileset.res": file(tileset(b"Empty")),
    "two-tilesets.res": file(tileset(b"A", pack, 0), tileset(b"\xc1\xe5\xf0\xe5\xe3", pack + pack, 1)),
    "picture-and-obstacle.res": file(tileset(b"P", picture, 0, obstacle, 0)),
    "truncated.res": file(tileset(b"A", pack, 0), tileset(b"B", pack, 0))[:-300],
    "not-a-tileset.res": b"GenCache\0" + bytes(20),
}
write_seeds("tileset_reader", seeds)
