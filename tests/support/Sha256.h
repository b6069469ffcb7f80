// SHA-256 of a byte string, as lower-case hex: the fingerprint of the golden output files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::string Sha256Hex(const std::vector<uint8_t>& bytes);
