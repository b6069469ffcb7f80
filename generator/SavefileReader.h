// The savefile mode's input: the cell types of a game savefile.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Message;

// The savefile's 112 x 112 cell types read from byte 224 on (index row * 112 + column): as layout
// codes, and whether each cell is blocked (a type other than 1, 2 and 4), which is where the
// savefile's obstacles go. nullopt with error when the file is too short.
constexpr int SavefileSide = 112;
constexpr size_t SavefileCellOffset = 224;
constexpr size_t SavefileMinimumSize = SavefileCellOffset + SavefileSide * SavefileSide;
// A game's savefile holds far less; a longer file is refused unread.
constexpr uint64_t SavefileLargestSize = 64ull << 20;
struct SavefileCells {
  std::vector<uint8_t> Codes;
  std::vector<bool> Blocked;
};
std::optional<SavefileCells> ReadSavefileCells(const std::vector<uint8_t>& bytes, const std::string& fileName,
                                               Message* error);
