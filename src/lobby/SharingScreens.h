#pragma once
// Sharing's and the free rubies' places in the game: the share popup's template class, and its
// openers (the lobby character's share button, the finished ending's Share button, the diary
// viewer's share button for an illustration and for the finished puzzle); the lobby's
// free-charging popup and offerwall (the free-charging button, the events that name the
// offerwall).
namespace lobby {

void RegisterSharingTemplateClasses();
// Sets every opener; DisconnectSharing takes them back.
void ConnectSharing();
void DisconnectSharing();

}  // namespace lobby
