// The programs outside the build that the SGF tests compare with: GNU Go
// and node with @sabaki/sgf (tests/tools/sgf_check). scripts/deps.sh and
// scripts/test.sh install them; a machine without one skips its part.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

// What a shell command prints on standard output.
inline std::string CaptureOutput(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), p)) > 0) out.append(buffer.data(), n);
  ::pclose(p);
  return out;
}

// The gnugo program, or "" when it is not installed.
inline std::string GnuGoPath() {
  if (std::filesystem::exists("/usr/games/gnugo")) return "/usr/games/gnugo";
  std::string found = CaptureOutput("command -v gnugo");
  while (!found.empty() && (found.back() == '\n' || found.back() == ' ')) found.pop_back();
  return found;
}

// The folder of the SGF checker, or "" when node or its parser is missing.
inline std::string SgfCheckerDir() {
  const std::string tool = std::string(TEST_SOURCE_ROOT) + "/tests/tools/sgf_check";
  if (!std::filesystem::exists(tool + "/node_modules/@sabaki/sgf") || CaptureOutput("command -v node").empty())
    return "";
  return tool;
}

// A GTP point name: column letters without I from the left, rows counted
// from the bottom.
inline std::string GtpPointName(int x, int y, int lines) {
  std::string name(1, static_cast<char>('A' + x - 1 + (x >= 9 ? 1 : 0)));
  name.append(std::to_string(lines - y + 1));
  return name;
}
