#!/usr/bin/env python3
"""Writes the seed files of the cache_reader fuzz target (fuzz/corpus/cache_reader/)."""
import struct

from seedfiles import write_seeds


def key(seed):
    return bytes(((i * 7 + seed) // 37) % 4 for i in range(256))


def record(seed, passability):
    pixels = bytes(((i // 64 + seed) % 6) for i in range(4096))
    return pixels + bytes([1, passability, 0, 2]) + struct.pack("<i", seed)


def cache(entries, high=None):
    high = len(entries) - 1 if high is None else high
    return struct.pack("<i", high) + b"".join(key(k) + record(k, p) for k, p in entries)


seeds = {
    "empty": b"",
    "header-only": struct.pack("<i", -1),
    "one-entry": cache([(1, 2)]),
    "two-entries-same-key": cache([(3, 0), (3, 1)]),
    "count-too-high": cache([(1, 2)], high=5),
    "cut-short": cache([(1, 2), (2, 1)])[:-9],
    "bad-passability": cache([(4, 9)]),
}
write_seeds("cache_reader", seeds)
