// A small byte archive for saved games: little-endian words, length-prefixed
// strings in the desktop framework's form, and a line reader. Loading works
// on bytes already in memory (a whole file read at once, or a file received
// in chunks from a network peer), so a reader can check a whole file before
// it changes anything; storing collects the bytes in memory, and the caller
// writes them out in one go (WriteFileReplacing), so a failed save never
// leaves half a file behind.
//
// Text is bytes: names and comments are stored exactly as the program holds
// them, which is UTF-8. Nothing is converted on reading or writing.
#pragma once

#include "platform/core/replace_file.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A loading archive ran out of bytes, or found a value it cannot take.
class ArchiveError : public std::runtime_error {
 public:
  enum class Cause { EndOfFile, BadValue, TooLong };
  ArchiveError(Cause cause, const std::string& what) : std::runtime_error(what), cause_(cause) {}
  Cause cause() const { return cause_; }

 private:
  Cause cause_;
};

class Archive {
 public:
  // Reading the given bytes; `name` is the file's name (the formats are
  // chosen by its extension).
  static Archive ForLoading(std::vector<uint8_t> bytes, std::string name);
  static Archive ForStoring(std::string name);

  bool IsLoading() const { return loading_; }
  bool IsStoring() const { return !loading_; }
  const std::string& FileName() const { return name_; }
  // The name ends in ext, ignoring ASCII case (ext with its dot: ".vlm").
  bool HasExtension(std::string_view ext) const;

  // ---- loading (each throws ArchiveError at the end of the bytes) ----
  uint8_t ReadByte();
  uint16_t ReadWord();
  uint32_t ReadDword();
  void ReadBytes(void* out, size_t n);
  // A string with the framework's length prefix: one byte below 0xFF, else
  // 0xFF and a word below 0xFFFE, else 0xFF, 0xFFFF and a dword. The
  // length is checked against the bytes left and against max_len before
  // anything is copied; the word 0xFFFE (a wide-character string) is refused.
  std::string ReadCString(size_t max_len);
  // One line without its end ("\n" or "\r\n"); false at the end of the
  // bytes with nothing left. A line longer than max_len throws TooLong.
  bool ReadLine(std::string& out, size_t max_len);
  size_t Remaining() const { return bytes_.size() - pos_; }
  size_t Position() const { return pos_; }

  // ---- storing ----
  void WriteByte(uint8_t v);
  void WriteWord(uint16_t v);
  void WriteDword(uint32_t v);
  void WriteBytes(const void* data, size_t n);
  void WriteCString(std::string_view s);
  void WriteText(std::string_view s) { WriteBytes(s.data(), s.size()); }
  // What was stored so far.
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  Archive(bool loading, std::vector<uint8_t> bytes, std::string name)
      : loading_(loading), bytes_(std::move(bytes)), name_(std::move(name)) {}
  void Need(size_t n) const;

  bool loading_;
  std::vector<uint8_t> bytes_;
  size_t pos_ = 0;
  std::string name_;
};

// Reads a whole file into out. CannotOpen leaves out empty; TooLarge means
// the file holds more than max_bytes (nothing is kept).
enum class ReadFileResult { Ok, CannotOpen, TooLarge };
ReadFileResult ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, size_t max_bytes);

// Files are written with WriteFileReplacing (platform/core/replace_file.h).

}  // namespace platform
