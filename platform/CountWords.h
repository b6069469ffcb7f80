// Counts in words: a number with its noun in the form each language gives it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Host.h"

// The Russian noun after n: one for 1, 21, 31 …, few for 2–4, 22–24 …, many for the rest
// (5–20, 25–30 …, and 11–14).
const char* RussianNounFor(uint64_t n, const char* one, const char* few, const char* many);

// How a count stands in a Russian sentence: "в файле 2 байта", but "не больше 2 байт".
enum class CountCase { Nominative, Genitive };
// "n байт" / "n bytes".
Message ByteCount(uint64_t n, CountCase grammaticalCase = CountCase::Nominative);
