// Writes the engine's hash key file: 12 tables of 421 keys, one signed
// decimal per line. The seed is fixed so the file (and every shape hash
// built from it) is the same on every machine.
#include <cstdint>
#include <cstdio>
#include <unordered_set>

namespace {
uint64_t state = 0x5eed0f60ba2dULL;

uint64_t splitmix64() {
  uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
}  // namespace

int main(int argc, char** argv) {
  const char* name = argc > 1 ? argv[1] : "randfile.dat";
  FILE* f = std::fopen(name, "w");
  if (!f) {
    std::perror(name);
    return 1;
  }
  std::unordered_set<uint32_t> seen;
  const int count = 12 * 421;
  while (static_cast<int>(seen.size()) < count) {
    uint32_t v = static_cast<uint32_t>(splitmix64() >> 32);
    if (v == 0 || !seen.insert(v).second) continue;  // keys must be distinct and non-zero
    std::fprintf(f, "%d\n", static_cast<int32_t>(v));
  }
  if (std::fclose(f) != 0) {
    std::perror(name);
    return 1;
  }
  return 0;
}
