#pragma once
// The store's part of the composition: its template classes, the purchase manager's start
// (after sign-in, with the shop table's catalogue), and the openers of the shop that the
// layers below wait for (currency bar, ruby shortage, hint popup, spin-off ticket offer, DM
// early opening) and the lobby's.
namespace store {

void RegisterStoreTemplateClasses();
// Sets the hooks; called once by the composition, Disconnect takes them back.
void Connect();
void Disconnect();
// Registers the purchase handlers and initializes the store with the shop's catalogue.
void InitIAP();

}  // namespace store
