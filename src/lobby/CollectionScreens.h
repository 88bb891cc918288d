#pragma once
// The collection screens (cards, the diary): their template classes, and their places in the
// lobby (the card button and banner, the map's diary button).
namespace lobby {

void RegisterCollectionTemplateClasses();
// Registers the card list and the diary as the lobby's features; Disconnect takes them back.
void ConnectCollections();
void DisconnectCollections();

}  // namespace lobby
