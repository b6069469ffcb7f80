/*
 * Converts a tile descriptor to and from bytes in one fixed order, which reader and writer must
 * share: magic with its zero byte, key, tile record, zero-terminated Windows-1251 tileset name,
 * option bytes.
 */
#include <cstring>

#include "CloneMap.h"
#include "platform/ByteStream.h"
#include "platform/Cp1251.h"

namespace {
constexpr char DescriptorMagic[] = "QmSp";
}

CloneDescriptor ReadCloneDescriptor(const uint8_t* data, size_t size) {
  CloneDescriptor descriptor;
  ByteReader in(data, size);
  const std::string magic = in.ZString();
  if (in.Failed() || magic != DescriptorMagic) return descriptor;
  // Fields are read into a second object, so that a file ending early returns the untouched
  // default, with Own false, and not a half-filled descriptor. Own is set only after the last
  // field was read.
  CloneDescriptor own;
  uint8_t record[TileRecordSize];
  if (!in.Bytes(own.Key.data(), own.Key.size()) || !in.Bytes(record, sizeof record)) return descriptor;
  own.Shape = TileRecordFromBytes(record);
  const std::string name = in.ZString();
  if (!in.Bytes(own.Options.data(), own.Options.size())) return descriptor;
  own.TilesetName = Cp1251ToUtf8(name);
  own.Own = true;
  return own;
}

std::vector<uint8_t> CloneDescriptorBytes(const std::array<uint8_t, 256>& key, const TileRecord& shape,
                                          const std::string& tilesetName,
                                          const std::array<uint8_t, 3>& options) {
  ByteWriter out;
  out.ZString(DescriptorMagic);
  out.Bytes(key.data(), key.size());
  out.Bytes(TileRecordToBytes(shape));
  std::string name = Utf8ToCp1251(tilesetName);
  // A 0 byte would end the name early and shift the option bytes.
  out.ZString(name.substr(0, name.find('\0')));
  out.Bytes(options.data(), options.size());
  return out.Buffer();
}
