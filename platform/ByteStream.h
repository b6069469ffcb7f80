// Little-endian byte reading with bounds checks, and byte writing into a growing buffer.
// Readers of outside files use ByteReader so that nothing reads past the data.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Reads from memory it does not own, so the bytes must outlive the reader. pos_ never passes
// size_, which keeps the subtractions in Remaining and Has from wrapping. A failed read sets
// failed_ and nothing clears it; from then on reads give zero or empty values, so a caller can
// read a whole header and test Failed() once at the end.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  explicit ByteReader(const std::vector<uint8_t>& bytes) : data_(bytes.data()), size_(bytes.size()) {}

  size_t Position() const { return pos_; }
  size_t Size() const { return size_; }
  size_t Remaining() const { return size_ - pos_; }
  bool Failed() const { return failed_; }
  // Compares with what is left instead of adding to pos_, so a huge count from a damaged file
  // cannot overflow.
  bool Has(size_t count) const { return !failed_ && count <= size_ - pos_; }
  // A position equal to the size is accepted: it is the end, where no bytes remain.
  void Seek(size_t position) {
    if (position > size_) failed_ = true; else pos_ = position;
  }

  uint8_t U8() { return Has(1) ? data_[pos_++] : fail<uint8_t>(1); }
  uint16_t U16() {
    if (!Has(2)) return fail<uint16_t>(2);
    uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
  }
  uint32_t U32() {
    if (!Has(4)) return fail<uint32_t>(4);
    uint32_t v = 0;
    // Each byte is widened before the shift; as a plain int, a high byte shifted by 24 would reach
    // the sign bit.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  int16_t I16() { return static_cast<int16_t>(U16()); }
  // Copies count bytes; false (and nothing copied) when they are not there.
  bool Bytes(uint8_t* out, size_t count) {
    if (!Has(count)) { failed_ = true; return false; }
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (count) std::memcpy(out, data_ + pos_, count);
    pos_ += count;
    return true;
  }
  const uint8_t* Peek() const { return data_ + pos_; }
  void Skip(size_t count) {
    if (!Has(count)) failed_ = true; else pos_ += count;
  }
  // A string terminated by a single 0 byte; fails when no terminator is left.
  std::string ZString() {
    if (failed_) return {};
    const void* end = pos_ < size_ ? std::memchr(data_ + pos_, 0, size_ - pos_) : nullptr;
    if (!end) { failed_ = true; return {}; }
    const size_t length = static_cast<const uint8_t*>(end) - (data_ + pos_);
    std::string s(reinterpret_cast<const char*>(data_ + pos_), length);
    // The extra one steps over the terminator, which is not part of the returned string.
    pos_ += length + 1;
    return s;
  }

 private:
  template <typename T>
  T fail(size_t) {
    failed_ = true;
    return T{};
  }
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool failed_ = false;
};

// Appends at the end only; a field whose value is known later can be patched through the mutable
// Buffer().
class ByteWriter {
 public:
  std::vector<uint8_t>& Buffer() { return bytes_; }
  const std::vector<uint8_t>& Buffer() const { return bytes_; }
  size_t Size() const { return bytes_.size(); }

  void U8(uint8_t v) { bytes_.push_back(v); }
  void U16(uint16_t v) {
    bytes_.push_back(static_cast<uint8_t>(v));
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
  void Bytes(const uint8_t* data, size_t count) { bytes_.insert(bytes_.end(), data, data + count); }
  void Bytes(const std::vector<uint8_t>& data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
  void Text(const std::string& s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }
  // A zero byte inside s would end the string early for ByteReader::ZString.
  void ZString(const std::string& s) {
    Text(s);
    U8(0);
  }
  void Fill(size_t count, uint8_t value) { bytes_.insert(bytes_.end(), count, value); }

 private:
  std::vector<uint8_t> bytes_;
};
