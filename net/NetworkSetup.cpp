/*
 * Carries the choices made before a network game into the link's session and back out on the other
 * side. HostFinish packs board, komi, setup and nigiri into the four user words of the session,
 * and the guest's functions unpack them to list, describe and join it. A guest calls
 * GuestSessionLines before GuestFinish, because the chosen line is looked up in the index table
 * the former fills. Failures after a link attempt disconnect and return to a local game before the
 * user is told.
 */
#include "net/NetworkSetup.h"

#include <cstdio>

#include "net/NetworkDocument.h"
#include "net/NetworkGame.h"
#include "platform/core/prompt.h"
#include "res/resource.h"

namespace {

// Lifts dwUser3 above 0x0FFFFFFF, which is the test the guest side uses to recognise a nigiri
// session.
constexpr uint32_t kNigiriMark = 0xF0000000;

void Inform(uint32_t id) {
  platform::ShowMessage(res::String(id), platform::MessageButtons::Ok, platform::MessageIcon::Information);
}

void SwapNames(CNetworkDocument& doc) {
  const std::string black = doc.PlayerName(1), white = doc.PlayerName(2);
  doc.SetPlayerName(1, white);
  doc.SetPlayerName(2, black);
}

void FailJoin(CNetworkGame& net) {
  net.Disconnect(true);
  platform::ShowMessage(res::String(171));
}

}  // namespace

void ChooseHostOrJoin(CNetworkGame& net, bool host) {
  if (host) {
    net.m_nNetFlags |= NET_HOST;
    return;
  }
  net.m_nNetFlags &= ~NET_HOST;
  if (CDirectPlayLink* link = net.Link()) {
    NetSessionDesc desc;
    desc.guidApplication = ApplicationGuid;
    link->EnumSessions(desc, NET_ENUM_ALL_SESSIONS);
  }
}

bool HostFinish(CNetworkDocument& doc, CNetworkGame& net, const HostOptions& o) {
  CDirectPlayLink* link = net.Link();
  if (link == nullptr) return false;
  NetSessionDesc desc;
  desc.guidApplication = ApplicationGuid;
  desc.dwMaxPlayers = 3;
  desc.sessionName = std::string(res::String(168));
  // Lines go in the low half and handicap in the high half: 19 lines with handicap 4 give 4 *
  // 65536 + 19 = 262163.
  desc.dwUser1 = static_cast<uint32_t>(doc.BoardLines()) | static_cast<uint32_t>(doc.Handicap()) << 16;
  // Doubled so that half points survive as an integer: 6.5 is sent as 13.
  desc.dwUser2 = static_cast<uint32_t>(doc.Komi() * 2);
  const uint32_t setup = doc.HasSetupPosition() ? 1 : 0;
  if (o.nigiri) {
    // The stone count sits in bits 16 and up, the setup flag in the low half. Index 6 means 7
    // stones, which with a setup position gives 0xF0070001.
    desc.dwUser3 = kNigiriMark | static_cast<uint32_t>(o.stones_index + 1) << 16 | setup;
    net.m_nNetFlags |= NET_NIGIRI;
  } else {
    desc.dwUser3 = setup;
    net.m_nNetFlags &= ~NET_NIGIRI;
  }
  desc.dwUser4 = o.host_black ? 0 : 1;
  net.m_nNetFlags |= NET_HOST;
  if (link->CreateSession(desc) && net.CreateLocalPlayer(o.host_black ? 1 : 2, nullptr, 0)) return true;
  // The reason is copied before Disconnect, which destroys the link that holds it.
  const std::string why = link->LastFailure().empty() ? std::string(res::String(162)) : link->LastFailure();
  net.Disconnect(true);
  platform::ShowMessage(why, platform::MessageButtons::Ok, platform::MessageIcon::Error);
  return false;
}

std::string SessionLine(const NetSessionDesc& session, const NetPlayerInfo& player) {
  return session.sessionName + " -- " + player.name.shortName + std::string(res::String(164)) + player.name.longName;
}

std::vector<std::string> GuestSessionLines(CNetworkGame& net) {
  std::vector<std::string> lines;
  net.m_sessionIndexes.clear();
  CDirectPlayLink* link = net.Link();
  if (link == nullptr) return lines;
  for (int i = 0; link->GetSession(i) != nullptr; ++i) {
    const NetSessionDesc* s = link->GetSession(i);
    link->EnumPlayers(s, NET_ENUM_PLAYERS_SESSION);
    // A session that has its two players is full.
    if (link->GetPlayer(0) == nullptr || link->GetPlayer(1) != nullptr) continue;
    lines.push_back(SessionLine(*s, *link->GetPlayer(0)));
    net.m_sessionIndexes.push_back(static_cast<unsigned>(i));
  }
  return lines;
}

GuestOutcome GuestFinish(CNetworkDocument& doc, CNetworkGame& net, int line, int stones_index) {
  CDirectPlayLink* link = net.Link();
  if (link == nullptr || line < 0 || static_cast<size_t>(line) >= net.m_sessionIndexes.size()) {
    FailJoin(net);
    return GuestOutcome::Failed;
  }
  const int index = static_cast<int>(net.m_sessionIndexes[static_cast<size_t>(line)]);
  const NetSessionDesc* s = link->GetSession(index);
  // Player entries belong to the session enumerated last, so they are fetched again for the chosen
  // one before player 0 is taken as the host.
  link->EnumPlayers(s, NET_ENUM_PLAYERS_SESSION);
  if (s == nullptr || !net.SelectRemotePlayer(0) || !link->JoinSession(index)) {
    FailJoin(net);
    return GuestOutcome::Failed;
  }
  const NetSessionDesc session = *s;
  std::string host_name;
  net.GetRemoteName(host_name);
  // The mark stays in b, so b is nonzero for any nigiri session. Its bits are even and do not
  // disturb the parity test: 0xF0070001 gives 0xF007, which is odd like the 7 stones.
  const uint32_t b = session.dwUser3 > 0x0FFFFFFF ? session.dwUser3 >> 16 : 0;
  if (session.dwUser4 != 0) {
    // The host plays white: we play black.
    doc.SetPlayerName(2, host_name);
    if (b != 0) {
      net.m_nNetFlags |= NET_NIGIRI;
      const bool odd = platform::ShowMessage(res::String(252), platform::MessageButtons::YesNo,
                                             platform::MessageIcon::Question) == platform::Answer::Yes;
      // The result is also our colour: 1 after a right guess, 2 after a wrong one, when the names
      // already placed must change slots.
      uint32_t result = 1;
      if (odd == ((b & 1) != 0)) {
        Inform(253);
      } else {
        Inform(254);
        result = 2;
        SwapNames(doc);
      }
      // Four bytes, low byte first, because OnPlayerJoined ignores nigiri data of any other size.
      const uint8_t data[4] = {static_cast<uint8_t>(result), 0, 0, 0};
      if (!net.CreateLocalPlayer(static_cast<int32_t>(result), data, sizeof data)) {
        FailJoin(net);
        return GuestOutcome::Failed;
      }
      return GuestOutcome::Playing;
    }
    if (!net.CreateLocalPlayer(1, nullptr, 0)) {
      FailJoin(net);
      return GuestOutcome::Failed;
    }
    return GuestOutcome::Playing;
  }
  // The host plays black: we play white.
  SwapNames(doc);
  // Our own name has just moved to slot 2, so slot 1 is free for the host's.
  doc.SetPlayerName(1, host_name);
  if (b != 0) {
    net.m_nNetFlags |= NET_NIGIRI;
    const uint32_t stones = static_cast<uint32_t>(stones_index + 1);
    // Here the host guesses, so we send our count, low byte first: index 299 means 300 stones,
    // sent as 0x2C, 0x01.
    const uint8_t data[4] = {static_cast<uint8_t>(stones), static_cast<uint8_t>(stones >> 8), 0, 0};
    if (!net.CreateLocalPlayer(2, data, sizeof data)) {
      FailJoin(net);
      return GuestOutcome::Failed;
    }
    // The colours stay open until the host's answer arrives; OnNigiriResult then closes this
    // dialog.
    net.Windows().ShowWaitingDialog(std::string(res::String(258)));
    return GuestOutcome::WaitingForNigiri;
  }
  if (!net.CreateLocalPlayer(2, nullptr, 0)) {
    FailJoin(net);
    return GuestOutcome::Failed;
  }
  return GuestOutcome::Playing;
}

int RandomComboIndex(int entries, int r) {
  if (entries <= 0) return -1;
  // Scales r from 0 to 32767 onto the entries. The -1 keeps the top value inside: with 10 entries,
  // 32767 gives 327669 / 32767 = 9, and 16384 gives 5. For r = 0 the division truncates -1 to 0;
  // the limits below catch values outside the range.
  const int index = (entries * r - 1) / 32767;
  return index < 0 ? 0 : index >= entries ? entries - 1 : index;
}

bool GuestComboEnabled(const NetSessionDesc* session) {
  // The guest picks a stone count only when the host plays black, since the host is then the one
  // who guesses.
  return session != nullptr && session->dwUser3 >= 0x10000000 && session->dwUser4 == 0;
}

int32_t GuestColour(const NetSessionDesc* session) {
  // 0 means the colour is not known yet, either for want of a session or because nigiri will
  // decide it.
  if (session == nullptr || session->dwUser3 > 0x0FFFFFFF) return 0;
  return session->dwUser4 == 0 ? 2 : 1;
}

SessionDetails DescribeSession(const NetSessionDesc& s) {
  SessionDetails d;
  // Undoes the packing of HostFinish: 262163 gives 19 lines and handicap 4.
  d.lines = std::to_string(s.dwUser1 & 0xFFFF);
  d.handicap = std::to_string(s.dwUser1 >> 16);
  char komi[32];
  std::snprintf(komi, sizeof komi, "%.1f", s.dwUser2 * 0.5);
  d.komi = komi;
  // Only the low half is tested, because in a nigiri session the upper half is never zero.
  d.setup = std::string(res::String((s.dwUser3 & 0xFFFF) != 0 ? 166 : 167));
  return d;
}
