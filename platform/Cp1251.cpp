/*
 * Converts text between Windows-1251 and UTF-8 with iconv, going on past input it cannot convert.
 * Both directions share one loop. The search for characters without a Windows-1251 form runs that
 * loop on one character at a time and takes a "?" result as the sign of failure.
 */
#include "Cp1251.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

// Converts with iconv; an invalid or unconvertible input byte sequence is replaced by "?".
static std::string convert(const std::string& input, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  // Without a converter for this pair the text comes back unconverted.
  if (cd == reinterpret_cast<iconv_t>(-1)) return input;
  std::string output;
  char buffer[1024];
  char* in = const_cast<char*>(input.data());
  size_t inLeft = input.size();
  while (inLeft > 0) {
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    const size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
    output.append(buffer, out - buffer);
    if (rc == static_cast<size_t>(-1)) {
      // Only the buffer is full: iconv has already moved in and inLeft past what it used, so the
      // next round goes on from there.
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: skip one input byte (or one UTF-8 sequence) and mark it.
      size_t skip = 1;
      const unsigned char lead = static_cast<unsigned char>(*in);
      if (std::string(from) == "UTF-8") {
        if (lead >= 0xF0) skip = 4;
        else if (lead >= 0xE0) skip = 3;
        else if (lead >= 0xC0) skip = 2;
      }
      // A sequence cut off at the end claims more bytes than are left; unlimited, the subtraction
      // would wrap inLeft.
      if (skip > inLeft) skip = inLeft;
      in += skip;
      inLeft -= skip;
      output += '?';
    }
  }
  iconv_close(cd);
  return output;
}

std::string Cp1251ToUtf8(const std::string& bytes) { return convert(bytes, "UTF-8", "WINDOWS-1251"); }

std::string Utf8ToCp1251(const std::string& text) { return convert(text, "WINDOWS-1251", "UTF-8"); }

std::vector<std::string> CharactersOutsideCp1251(const std::string& text) {
  std::vector<std::string> outside;
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    const std::string character = text.substr(i, length);
    i += length;
    // A real "?" converts to itself, so it is passed over before the test.
    if (character == "?" || Utf8ToCp1251(character) != "?") continue;
    if (std::find(outside.begin(), outside.end(), character) == outside.end()) outside.push_back(character);
  }
  return outside;
}
