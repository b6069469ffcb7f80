#!/usr/bin/env python3
# Writes the seed files of the INI fuzz targets: fuzz/corpus/clone_folders/ (a clone's "max.ini")
# and fuzz/corpus/ini_file/ (a first line "section<TAB>key<TAB>value<TAB>other key", then the file).
# The files look like the ones the clone and its tools write: sections, comments, CRLF and LF,
# Windows-1251 names, duplicate keys and lines without "=".
from seedfiles import write_seeds


def text(lines, end="\r\n"):
    return end.join(lines).encode("cp1251") + end.encode()


max_ini = {
    "plain_crlf": text(["[MAX]", "maps=Maps\\", "terrain=Terrain\\"]),
    "game_sections_lf": text(["; Orvo's MAX Clone settings", "[video]", "width=640", "height=480", "",
                              "[max]", "terrain = terrain", "maps = MAPS", "", "[sound]", "volume=80"],
                             end="\n"),
    "cyrillic_folder": text(["[max]", "maps=Карты", "terrain=Terrain"]),
    "duplicates": text(["[max]", "maps=Maps", "MAPS=sub\\deeper", "[Max]", "terrain=Terrain"]),
    "quoted_and_no_equals": text(["[max]", "just a line", "maps=\"MAPS\"", "terrain='Terrain\\'", "[broken"]),
    "refused_parent": text(["[max]", "maps=..\\elsewhere", "terrain=Terrain"]),
    "refused_absolute": text(["[max]", "maps=C:\\Games\\MAX\\Maps", "terrain=\\Terrain"]),
    "maps_inside_terrain_tmp": text(["[max]", "maps=Terrain\\tmp", "terrain=Terrain"]),
    "no_max_section": text(["[video]", "maps=Maps"]),
    "empty": b"",
    # Links of the target's scratch tree: out of the clone folder, inside it, a linked tmp, a loop.
    "link_out": text(["[max]", "maps=Out", "terrain=Terrain"]),
    "link_absolute_out": text(["[max]", "maps=MAPS", "terrain=AbsOut\\sub"]),
    "link_inside": text(["[max]", "maps=MAPS", "terrain=In"]),
    "linked_tmp": text(["[max]", "maps=LinkedTmp", "terrain=OutTmp"]),
    "link_loop": text(["[max]", "maps=Loop\\a", "terrain=Deep\\x"]),
    "link_dangling": text(["[max]", "maps=Dangling", "terrain=DanglingOut"]),
    "link_to_tmp": text(["[max]", "maps=MAPS", "terrain=ToTmp"]),
    "link_climbing": text(["[max]", "maps=sub\\deeper\\up\\deeper", "terrain=Terrain"]),
    # A zero byte ends the name the system sees: "Out" is the link out of the clone folder.
    "zero_byte": text(["[max]", "maps=Out\0anything", "terrain=\0\0DanglingOut"]),
}

terrain_ini = text(["; written by the map generator", "[Qmzt0001]", "file=Qmzt0001.pcx", "water=1", "",
                    "[Qmzt0002]", "file=Qmzt0002.pcx", "coast=1", "overlay=1", "", "[water_blue]",
                    "file=water_blue.pcx", "water=1"])


def control(section, key, value, other):
    return "\t".join([section, key, value, other]).encode("cp1251") + b"\n"


ini_file = {
    "terrain_new_tile": control("Qmzt0003", "file", "Qmzt0003.pcx", "water") + terrain_ini,
    "terrain_replace_key": control("qmzt0002", "COAST", "1", "file") + terrain_ini,
    "terrain_lf": control("Qmzt0001", "overlay", "1", "water") + terrain_ini.replace(b"\r\n", b"\n"),
    "max_replace_maps": control("max", "maps", "Карты\\", "terrain") + max_ini["game_sections_lf"],
    "max_duplicates": control("MAX", "terrain", " \"Terrain\" ", "maps") + max_ini["duplicates"],
    "cyrillic_section": control("Тайлы", "имя", "Берег", "file") + text(["[Тайлы]", "file=a.pcx", "без знака"]),
    "no_newline_at_end": control("max", "maps", "Maps", "terrain") + b"[max]\r\nterrain=T",
    "empty_file": control("max", "maps", "", "terrain"),
}

write_seeds("clone_folders", max_ini)
write_seeds("ini_file", ini_file)
