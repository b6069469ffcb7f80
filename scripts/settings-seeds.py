#!/usr/bin/env python3
# Writes the seed files of the settings_file fuzz target into fuzz/corpus/settings_file/: the
# desktop app's settings file as the app writes it, and damaged and foreign ones.
from seedfiles import write_seeds


def text(lines):
    return ("\n".join(lines) + "\n").encode("utf-8")


full = [
    "[compile]", "addText=true", "createPreview=true", "flatMinimap=false", "obstacleAmount=120",
    "obstacles=true", "ring=false", "text=Остров", "unevenBeach=true", "wholeMap=false", "",
    "[folders]", "converter=/home/user/maps/in", "maps=/home/user/Карты", "",
    "[generator]", "code=v2_s4242_islands_islands.count=20_mirror=leftup-all_obstacles_tileset=Green", "",
    "[shoreline]", "format=1", "", "[window]", "geometry=@ByteArray(\\x1\\xd9\\xd0\\xcb\\0\\x3\\0\\0)", "",
    "[General]", "language=ru", "tileset=Green",
]
seeds = {
    "full": text(full),
    "only_mark": text(["[shoreline]", "format=1"]),
    "no_mark": text(["[General]", "language=en", "[folders]", "maps=/tmp"]),
    "wrong_values": text(["[shoreline]", "format=1", "[General]", "language=de", "[folders]", "maps=relative",
                          "[compile]", "obstacles=maybe", "obstacleAmount=999", "[window]", "geometry=plain"]),
    "escapes": text(["[shoreline]", "format=1", "[generator]", "code=\"quoted, with \\\"escapes\\\" and \\n\"",
                     "[General]", "tileset=a\\0b"]),
    "crlf": text(full).replace(b"\n", b"\r\n"),
    "binary": bytes(range(256)),
    # Qt counts ":/..." as absolute (its resources): found by fuzzing, no folder of ours.
    "resource_path": text(["[shoreline]", "format=1", "[folders]", "maps=:/home/user/Карты", "converter=:/x"]),
    # An octal escape that makes half a character (a lone surrogate): found by fuzzing too.
    "half_character": text(["[shoreline]", "format=1", "[General]", "tileset=a\\0555555555555555555555555555555555b"]),
    "empty": b"",
}
write_seeds("settings_file", seeds)
