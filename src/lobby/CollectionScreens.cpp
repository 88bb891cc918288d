/*
 * Ties the card and diary classes to the names the UI factory knows them by, and puts two opening
 * functions into the lobby's feature table. ConnectCollections and DisconnectCollections work on
 * the same two entries, so a kind added to one belongs in the other as well. The template bindings
 * are separate and stay in place after a disconnect.
 */
#include "lobby/CollectionScreens.h"

#include "lobby/LobbyFeatures.h"
#include "lobby/UICardCharacterSlot.h"
#include "lobby/UICardIllust.h"
#include "lobby/UICardInfo.h"
#include "lobby/UICardList.h"
#include "lobby/UICardMaterialSlot.h"
#include "lobby/UICardSlot.h"
#include "lobby/UICardStorySlot.h"
#include "lobby/UICardTutorial.h"
#include "lobby/UIDiary.h"
#include "lobby/UIDiaryIllust.h"
#include "lobby/UIDiaryPuzzle.h"
#include "lobby/UIDiaryPuzzlePiece.h"
#include "platform/ui/Template.h"

namespace lobby {

void RegisterCollectionTemplateClasses() {
  ui::Factory::Bind<UICardList>("UICardList");
  ui::Factory::Bind<UICardCharacterSlot>("UICardCharacterSlot");
  ui::Factory::Bind<UICardSlot>("UICardSlot");
  ui::Factory::Bind<UICardInfo>("UICardInfo");
  ui::Factory::Bind<UICardStorySlot>("UICardStorySlot");
  ui::Factory::Bind<UICardMaterialSlot>("UICardMaterialSlot");
  ui::Factory::Bind<UICardIllust>("UICardIllust");
  ui::Factory::Bind<UICardTutorial>("UICardTutorial");
  ui::Factory::Bind<UIDiary>("UIDiary");
  ui::Factory::Bind<UIDiaryIllust>("UIDiaryIllust");
  ui::Factory::Bind<UIDiaryPuzzle>("UIDiaryPuzzle");
  ui::Factory::Bind<UIDiaryPuzzlePiece>("UIDiaryPuzzlePiece");
}

void ConnectCollections() {
  LobbyFeatures::Set(kFEATURE::Card, &UICardList::Open);
  LobbyFeatures::Set(kFEATURE::Diary, &UIDiary::Open);
}

void DisconnectCollections() {
  // The braces make an empty opener, so Has turns false for the kind and Open returns without
  // calling anything.
  LobbyFeatures::Set(kFEATURE::Card, {});
  LobbyFeatures::Set(kFEATURE::Diary, {});
}

}  // namespace lobby
