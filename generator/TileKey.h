// The layout block a compiled tile is known by (its key) and the wider block its coast is
// derived from (its context).
#pragma once

#include <array>
#include <cstdint>

constexpr int KeySide = 16;
constexpr int KeySize = KeySide * KeySide;
constexpr int ContextSide = 32;
constexpr int ContextSize = ContextSide * ContextSide;

using TileKey = std::array<uint8_t, KeySize>;
using TileContext = std::array<uint8_t, ContextSize>;
