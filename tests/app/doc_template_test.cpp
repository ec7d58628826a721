/*
 * Runs MatchDocType over a table of path and extension pairs: a path ending in the given
 * extension, in either case, must give yesAttemptNative, the other rows yesAttemptForeign.
 */
#include <gtest/gtest.h>

#include "app/core/DocTemplate.h"

namespace {

TEST(DocTemplate, EveryFileIsAcceptedNativelyByItsExtensionIgnoringCase) {
  const struct {
    const char* path;
    const char* ext;
    DocTypeMatch match;
  } cases[] = {
      {"game.vlm", ".vlm", DocTypeMatch::yesAttemptNative},
      {"/a/GAME.VLM", ".vlm", DocTypeMatch::yesAttemptNative},
      {"game.sgf", ".vlm", DocTypeMatch::yesAttemptForeign},
      {"game.vlm.sav", ".vlm", DocTypeMatch::yesAttemptForeign},
      {"game", ".vlm", DocTypeMatch::yesAttemptForeign},
      {"game.vlm", "", DocTypeMatch::yesAttemptForeign},
  };
  // The path is streamed so a failing row identifies itself.
  for (const auto& c : cases) EXPECT_EQ(MatchDocType(c.path, c.ext), c.match) << c.path;
}

}  // namespace
