#pragma once
// The lobby in the game: its template classes, and the hooks through which the title, the
// story player, the asset bar and the critical situation reach it (they sit below the lobby
// and know nothing of it).
namespace lobby {

void RegisterLobbyTemplateClasses();
// Registers the lobby's pools and screens (the lobby hidden) with the in-game resources.
void RegisterLobbyScreens();
// Connects the hooks; Disconnect takes them back.
void Connect();
void Disconnect();

}  // namespace lobby
