// Paletted PNG files from 8-bit pictures (libpng, deflated by zlib): 8 bits per pixel, a
// 256-entry palette chunk and no transparency chunk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Picture8.h"

struct Message;

// The PNG bytes of a picture; empty with error set when libpng fails. Pictures above a few
// megapixels are deflated at zlib's fastest level.
std::vector<uint8_t> EncodePng8(const Picture8& picture, Message* error = nullptr);
// Encodes and writes atomically.
bool WritePng8File(const std::string& path, const Picture8& picture, Message* error = nullptr);
