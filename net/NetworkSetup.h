// What the network wizard decides, without its windows: the host's new
// session, the guest's list of open sessions and its join (with the nigiri
// guess), the nigiri combo rules and the session details' texts. The
// wizard's pages (net/ui) show these and call them from their buttons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/DirectPlayLink.h"

class CNetworkDocument;
class CNetworkGame;

// The host's choices on the session page.
struct HostOptions {
  bool host_black = true;  // radio 1041, else 1042
  bool nigiri = false;     // check box 1055
  int stones_index = 0;    // combo 1056 selection (stones held = index + 1)
};

// Second page: host (bit 0 set) or join (the sessions at the address are
// looked for).
void ChooseHostOrJoin(CNetworkGame& net, bool host);

// Host's Finish: the session described from the game, created, and the
// local player. False when either failed: then the user has been told why
// (a port held by another program is named) and the game has been reset,
// with no session left listening.
bool HostFinish(CNetworkDocument& doc, CNetworkGame& net, const HostOptions& options);

// The guest's session list: one line per session with exactly one player;
// net.m_sessionIndexes gets each line's session. Empty: none to join.
std::vector<std::string> GuestSessionLines(CNetworkGame& net);
// "name -- player is playing black".
std::string SessionLine(const NetSessionDesc& session, const NetPlayerInfo& player);

enum class GuestOutcome { Failed, Playing, WaitingForNigiri };
// Guest's Finish on a line of the list; stones_index is the combo's
// selection when the guest holds the stones. A failed join has been
// reported and reset the game.
GuestOutcome GuestFinish(CNetworkDocument& doc, CNetworkGame& net, int line, int stones_index);

// Nigiri combo: a random index of a list of entries from r in 0..32767.
int RandomComboIndex(int entries, int r);
// The host's combo is enabled while nigiri is on and the host plays white
// (it holds the stones); the guest's when the session has the nigiri mark
// and the host plays black.
inline bool HostComboEnabled(bool nigiri, bool host_white) { return nigiri && host_white; }
bool GuestComboEnabled(const NetSessionDesc* session);
// The colour a guest joining the session plays (1 black, 2 white): the one
// the host does not; 0 while nigiri is to decide it, or with no session.
int32_t GuestColour(const NetSessionDesc* session);

// The session details dialog's four texts.
struct SessionDetails {
  std::string lines, handicap, komi, setup;
};
SessionDetails DescribeSession(const NetSessionDesc& session);
