#pragma once
// The store's part of the composition: its template classes (the shop, the daily reward, the
// mailbox, the attendance and the event popup) and pooled cells, the purchase manager's start
// (after sign-in, with the shop table's catalogue), and the openers of the shop that the
// layers below wait for (currency bar, ruby shortage, hint popup, spin-off ticket offer, DM
// early opening) and the lobby's. The screens open on demand.
namespace store {

// Binds the template classes; once at start-up.
void RegisterStoreTemplateClasses();
// Makes the pools of mail slots and item cells (when the lobby loads).
void CreateStorePools();
// Sets the hooks; called once by the composition, Disconnect takes them back.
void Connect();
void Disconnect();
// Registers the purchase handlers and initializes the store with the shop's catalogue.
void InitIAP();

}  // namespace store
