"""Shared by the seed scripts: writing a fuzz target's corpus and building small ".wrl" maps."""
import os
import struct


def write_seeds(target, seeds):
    """Writes each name -> bytes of seeds into fuzz/corpus/<target>/."""
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz", "corpus", target)
    os.makedirs(out, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


def wrl(tiles, header=b"WRX\x01\x00", width=112, height=112, cells=None,
        pixel=lambda t, i: (t * 31 + i) % 256, passes=None, tail=b"", sections=(112, 112)):
    """A map file of the given tile seeds; cells cycle through the tiles unless given.
    The minimap and map-data sections hold sections[0] x sections[1] cells: 112 x 112 as in the
    original game unless given (the newer engines' maps use the header's size)."""
    n = len(tiles)
    count = sections[0] * sections[1]
    minimap = bytes((i * 7) % 256 for i in range(count))
    cells = cells or [(i % n) if n else 0 for i in range(count)]
    data = header + struct.pack("<HH", width, height) + minimap
    data += b"".join(struct.pack("<H", c) for c in cells) + struct.pack("<H", n)
    for t in tiles:
        data += bytes(pixel(t, i) for i in range(4096))
    data += bytes((i * 3) % 256 for i in range(768))
    data += bytes(passes or [t % 4 for t in tiles])
    return data + tail
