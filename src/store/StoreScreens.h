#pragma once
// The mailbox, attendance and event screens: their template classes and pooled cells. The
// screens open on demand (the lobby's buttons and first-run chain, the purchase flow).
namespace store {

// Binds the template classes; once at start-up.
void RegisterStoreTemplateClasses();
// Makes the pools of mail slots and item cells (when the lobby loads).
void CreateStorePools();

}  // namespace store
