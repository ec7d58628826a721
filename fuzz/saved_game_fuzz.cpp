// libFuzzer target for one saved-game reader, chosen by FUZZ_FILE_NAME's
// extension: any bytes are refused or loaded without a fault, and a game
// that loads writes back to a file that loads again. An SGF file we write
// reloads to a game that writes the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/core/ZentarDoc.h"
#include "platform/core/prompt.h"
#include "tests/app/block_engine.h"

namespace {

// Messages and prompts go nowhere.
class Silent : public platform::PromptHandler {
 public:
  platform::Answer Message(const platform::MessageRequest& r) override { return platform::DefaultAnswer(r.buttons); }
  bool File(platform::FileRequest&) override { return false; }
};

struct World {
  World() { platform::SetPromptHandler(&silent); }
  Silent silent;
  BlockEngine engine;
  CZentarDoc doc{engine};
};

World& TheWorld() {
  static World* world = new World;  // lives as long as the process
  return *world;
}

bool Load(CZentarDoc& doc, std::vector<uint8_t> bytes) {
  platform::Archive ar = platform::Archive::ForLoading(std::move(bytes), FUZZ_FILE_NAME);
  doc.DeleteContents();
  const bool ok = doc.Serialize(ar);
  if (ok) doc.OnGameLoaded();
  return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = TheWorld();
  w.engine.calls.clear();
  if (!Load(w.doc, std::vector<uint8_t>(data, data + size))) return 0;
  platform::Archive out = platform::Archive::ForStoring(FUZZ_FILE_NAME);
  if (!w.doc.Serialize(out)) std::abort();
  if (!Load(w.doc, out.Bytes())) std::abort();
  if (std::string_view(FUZZ_FILE_NAME).ends_with(".sgf")) {
    platform::Archive again = platform::Archive::ForStoring(FUZZ_FILE_NAME);
    if (!w.doc.Serialize(again) || again.Bytes() != out.Bytes()) std::abort();
  }
  return 0;
}
