/*
 * Keeps one opener per kind in a single table and runs it on request.
 */
#include "lobby/LobbyFeatures.h"

#include <array>

namespace lobby {

namespace {
std::array<LobbyFeatures::Opener, static_cast<size_t>(kFEATURE::Count)>& Openers() {
  // Built on first use, so Set works however early it is called.
  static std::array<LobbyFeatures::Opener, static_cast<size_t>(kFEATURE::Count)> openers;
  return openers;
}
LobbyFeatures::Opener& Slot(kFEATURE kind) {
  return Openers()[static_cast<size_t>(kind)];
}
}  // namespace

void LobbyFeatures::Set(kFEATURE kind, Opener opener) {
  // Count is the table's size; as an index it would lie one past the end.
  if (kind == kFEATURE::Count) return;
  Slot(kind) = std::move(opener);
}

bool LobbyFeatures::Has(kFEATURE kind) {
  return kind != kFEATURE::Count && static_cast<bool>(Slot(kind));
}

bool LobbyFeatures::Open(kFEATURE kind) {
  // Has also rules out an empty std::function, whose call would throw.
  if (!Has(kind)) return false;
  // A copy: the opener may register again while it runs.
  Opener opener = Slot(kind);
  opener();
  return true;
}

void LobbyFeatures::Clear() {
  for (auto& opener : Openers()) opener = nullptr;
}

}  // namespace lobby
