/*
 * Reads and writes binary data over one byte vector held in memory. When loading, pos_ walks
 * forward through the bytes: the fixed-size readers and ReadCString call Need() before they touch
 * data, so running out throws, while ReadLine reports the end by returning false. The storing
 * methods only append and leave pos_ alone. ReadWholeFile stands apart and fills a vector that
 * ForLoading can take over.
 */
#include "platform/core/archive.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace platform {

Archive Archive::ForLoading(std::vector<uint8_t> bytes, std::string name) {
  return Archive(true, std::move(bytes), std::move(name));
}

Archive Archive::ForStoring(std::string name) { return Archive(false, {}, std::move(name)); }

bool Archive::HasExtension(std::string_view ext) const {
  if (name_.size() < ext.size()) return false;
  const std::string_view tail = std::string_view(name_).substr(name_.size() - ext.size());
  for (size_t i = 0; i < ext.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(tail[i]) != lower(ext[i])) return false;
  }
  return true;
}

// Comparing n with the bytes left, rather than adding it to pos_, cannot overflow however large n
// is.
void Archive::Need(size_t n) const {
  if (n > Remaining()) throw ArchiveError(ArchiveError::Cause::EndOfFile, "unexpected end of file");
}

uint8_t Archive::ReadByte() {
  Need(1);
  return bytes_[pos_++];
}

uint16_t Archive::ReadWord() {
  Need(2);
  const uint16_t v = static_cast<uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
  pos_ += 2;
  return v;
}

uint32_t Archive::ReadDword() {
  Need(4);
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | bytes_[pos_ + static_cast<size_t>(i)];
  pos_ += 4;
  return v;
}

void Archive::ReadBytes(void* out, size_t n) {
  Need(n);
  // An empty vector may have a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (n != 0) std::memcpy(out, bytes_.data() + pos_, n);
  pos_ += n;
}

// When a length is refused, its prefix has already been consumed: the cursor does not go back to
// the start of the string.
std::string Archive::ReadCString(size_t max_len) {
  size_t len = ReadByte();
  if (len == 0xFF) {
    len = ReadWord();
    if (len == 0xFFFE) throw ArchiveError(ArchiveError::Cause::BadValue, "wide-character string");
    if (len == 0xFFFF) len = ReadDword();
  }
  if (len > max_len) throw ArchiveError(ArchiveError::Cause::TooLong, "string too long");
  Need(len);
  std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), len);
  pos_ += len;
  return s;
}

bool Archive::ReadLine(std::string& out, size_t max_len) {
  out.clear();
  if (pos_ >= bytes_.size()) return false;
  const uint8_t* begin = bytes_.data() + pos_;
  const void* nl = std::memchr(begin, '\n', Remaining());
  size_t len = nl ? static_cast<size_t>(static_cast<const uint8_t*>(nl) - begin) : Remaining();
  const size_t consumed = nl ? len + 1 : len;
  // For "ab\r\n" the newline is at index 3, so consumed is 4 and len drops from 3 to 2. The limit
  // applies to the text without its line end.
  if (len > 0 && begin[len - 1] == '\r') --len;
  if (len > max_len) throw ArchiveError(ArchiveError::Cause::TooLong, "line too long");
  out.assign(reinterpret_cast<const char*>(begin), len);
  pos_ += consumed;
  return true;
}

void Archive::WriteByte(uint8_t v) { bytes_.push_back(v); }

void Archive::WriteWord(uint16_t v) {
  bytes_.push_back(static_cast<uint8_t>(v));
  bytes_.push_back(static_cast<uint8_t>(v >> 8));
}

void Archive::WriteDword(uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Archive::WriteBytes(const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + n);
}

void Archive::WriteCString(std::string_view s) {
  if (s.size() < 0xFF) {
    WriteByte(static_cast<uint8_t>(s.size()));
  } else if (s.size() < 0xFFFE) {
    // A 300-byte string gets the prefix FF 2C 01. Length 0xFFFE takes the dword form below,
    // because ReadCString refuses that word.
    WriteByte(0xFF);
    WriteWord(static_cast<uint16_t>(s.size()));
  } else {
    WriteByte(0xFF);
    WriteWord(0xFFFF);
    WriteDword(static_cast<uint32_t>(s.size()));
  }
  WriteText(s);
}

ReadFileResult ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, size_t max_bytes) {
  out.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return ReadFileResult::CannotOpen;
  // Read at most one byte beyond the limit: enough to know the file is too big.
  std::vector<uint8_t> bytes;
  char buffer[65536];
  while (in) {
    in.read(buffer, sizeof buffer);
    const auto got = static_cast<size_t>(in.gcount());
    if (bytes.size() + got > max_bytes) return ReadFileResult::TooLarge;
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  // The last, short read also ends the loop, but its bytes were counted by gcount and kept. Only
  // bad() marks a real read error; out is still empty then.
  if (in.bad()) return ReadFileResult::CannotOpen;
  out = std::move(bytes);
  return ReadFileResult::Ok;
}

}  // namespace platform
