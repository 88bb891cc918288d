/*
 * Wires the lobby to the layers below it through callbacks, so those layers need not name the
 * lobby's types. Connect only stores the callbacks; the heavier work of binding templates, loading
 * atlases, filling pools and pushing UILobby sits in RegisterLobbyScreens, which the title
 * receives as a hook. Later events reach UILobby through GameManager, while screens of other parts
 * open through the LobbyFeatures table. The hooks outlive the lobby screen, so Disconnect has to
 * clear them one by one.
 */
#include "lobby/LobbyScreens.h"

#include "content/ResourceManager.h"
#include "frame/GameManager.h"
#include "frame/PoolManager.h"
#include "lobby/LobbyFeatures.h"
#include "lobby/UICostumePopup.h"
#include "lobby/UIDLC.h"
#include "lobby/UIDLCTab.h"
#include "lobby/UIGift.h"
#include "lobby/UIGiftList.h"
#include "lobby/UIHallWay.h"
#include "lobby/UIHallwayChange.h"
#include "lobby/UILobby.h"
#include "lobby/UILobbyCharacter.h"
#include "lobby/UIMap.h"
#include "lobby/UIMapSlot.h"
#include "lobby/UIMemoryButton.h"
#include "lobby/UIMemoryPopup.h"
#include "lobby/UIQuestProgress.h"
#include "lobby/UIQuestRewadItemSlot.h"
#include "lobby/UIQuestReward.h"
#include "lobby/UITitle.h"
#include "lobby/UITutorial.h"
#include "lobby/UIWardrobe.h"
#include "lobby/UIWardrobeSlot.h"
#include "platform/ui/Template.h"
#include "server/DataManager.h"
#include "store/StoreScreens.h"
#include "store/UIAttendancePopup.h"
#include "store/UIEventPopup.h"
#include "store/UIMail.h"
#include "story/StoryManager.h"
#include "story/StoryPresenters.h"
#include "story/UIAsset.h"
#include "story/UICriticalSituation.h"

using Tirvex::GameManager;

namespace lobby {

namespace {
// Pooled gift cells made up front (the pool grows when more are needed).
constexpr int kGIFT_POOL = 1;
// Quest widgets: the lobby's and the hallway's; reward slots: a place's usual four.
constexpr int kQUEST_PROGRESS_POOL = 2;
constexpr int kQUEST_REWARD_SLOT_POOL = 4;

// The screens an event's button leads to, through the lobby's feature openers.
bool OpenEventTarget(UIBaseEventPopup::kACTION action) {
  // Count stands for "no target"; the default branch returns before it could reach Open, and Open
  // would refuse it as well.
  kFEATURE kind = kFEATURE::Count;
  switch (action) {
    case UIBaseEventPopup::kACTION::Offerwall:
      kind = kFEATURE::Offerwall;
      break;
    case UIBaseEventPopup::kACTION::Quest:
      kind = kFEATURE::Quest;
      break;
    case UIBaseEventPopup::kACTION::DM:
      kind = kFEATURE::DM;
      break;
    case UIBaseEventPopup::kACTION::Card:
      kind = kFEATURE::Card;
      break;
    case UIBaseEventPopup::kACTION::Shop:
      // The shop event goes to the item tab's own opener, not to kFEATURE::Shop.
      kind = kFEATURE::ShopItemTab;
      break;
    default:
      return false;
  }
  // Also false when the kind has no opener at the moment, so the caller cannot tell that from an
  // action without a screen.
  return LobbyFeatures::Open(kind);
}
// Wardrobe slots made up front: one per costume of the sample content.
constexpr int kWARDROBE_SLOT_POOL = 10;

// Serves both the title's and the story's hook, so each return shows the lobby first and then asks
// it for its lobby scene.
void ShowLobbyAfterStory() {
  auto& gm = GameManager::Instance();
  gm.Show<UILobby>();
  gm.Notify<UILobby>(UILobby::kNOTIFY::ShowLobbyScene);
}
}  // namespace

void RegisterLobbyTemplateClasses() {
  ui::Factory::Bind<UILobby>("UILobby");
  ui::Factory::Bind<UILobbyCharacter>("UILobbyCharacter");
  ui::Factory::Bind<UIMap>("UIMap");
  ui::Factory::Bind<UIMapSlot>("UIMapSlot");
  ui::Factory::Bind<UIMemoryPopup>("UIMemoryPopup");
  ui::Factory::Bind<UIMemoryButton>("UIMemoryButton");
  ui::Factory::Bind<UIGiftList>("UIGiftList");
  ui::Factory::Bind<UIGift>("UIGift");
  ui::Factory::Bind<UITutorial>("UITutorial");
  store::RegisterStoreTemplateClasses();
  ui::Factory::Bind<UIHallWay>("UIHallWay");
  ui::Factory::Bind<UIHallwayChange>("UIHallwayChange");
  ui::Factory::Bind<UIQuestProgress>("UIQuestProgress");
  ui::Factory::Bind<UIQuestReward>("UIQuestReward");
  ui::Factory::Bind<UIQuestRewadItemSlot>("UIQuestRewadItemSlot");
  ui::Factory::Bind<UIWardrobe>("UIWardrobe");
  ui::Factory::Bind<UIWardrobeSlot>("UIWardrobeSlot");
  ui::Factory::Bind<UICostumePopup>("UICostumePopup");
  ui::Factory::Bind<UIDLC>("UIDLC");
  ui::Factory::Bind<UIDLCTab>("UIDLCTab");
}

// The pools created here and the lobby are made only if missing, so a repeated call keeps the
// existing ones. The order matters: building a prefab for a pool or for the lobby needs its class
// bound and its pictures loaded.
void RegisterLobbyScreens() {
  RegisterLobbyTemplateClasses();
  // The content atlases the lobby's templates name.
  auto& resources = Tirvex::ResourceManager::Instance();
  resources.LoadUIAtlases(kBUNDLE_NAME::Atlas, {"Portrait", "Lobby", "Item", "Cha_101"});
  auto& pools = Tirvex::PoolManager::Instance();
  if (!pools.HasType<UIGift>()) pools.Create<UIGift>(UIGift::kPREFAB, kGIFT_POOL);
  store::CreateStorePools();
  if (!pools.HasType<UIQuestProgress>())
    pools.Create<UIQuestProgress>(UIQuestProgress::kPREFAB, kQUEST_PROGRESS_POOL);
  if (!pools.HasType<UIQuestRewadItemSlot>())
    pools.Create<UIQuestRewadItemSlot>(UIQuestRewadItemSlot::kPREFAB, kQUEST_REWARD_SLOT_POOL);
  if (!pools.HasType<UIWardrobeSlot>())
    pools.Create<UIWardrobeSlot>(UIWardrobeSlot::kPREFAB, kWARDROBE_SLOT_POOL);
  auto& gm = GameManager::Instance();
  if (!gm.HasKey<UILobby>()) gm.Push<UILobby>(UILobby::kPREFAB);
}

void Connect() {
  UITitle::SetLobbyHooks({RegisterLobbyScreens, ShowLobbyAfterStory});
  story::SetLobbyHooks({[] { GameManager::Instance().Hide<UILobby>(); }, ShowLobbyAfterStory});
  // Without a registered lobby the answer is false; otherwise OnAssetExit decides.
  Tirvex::UIAsset::SetExitHandler([] {
    auto* lobby = GameManager::Instance().GetObject<UILobby>();
    return lobby && lobby->OnAssetExit();
  });
  UICriticalSituation::SetWardrobeOpener(
      [] { GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::ShowCriticalWardrobe); });
  // The mailbox, the attendance and the event popup; an opener registered before (a test's)
  // stays.
  auto offer = [](kFEATURE kind, LobbyFeatures::Opener opener) {
    if (!LobbyFeatures::Has(kind)) LobbyFeatures::Set(kind, std::move(opener));
  };
  offer(kFEATURE::Mail, [] { UIMail::Open(); });
  offer(kFEATURE::Attendance, [] { UIAttendancePopup::Open(); });
  offer(kFEATURE::EventPopup, [] { UIEventPopup::OpenForLobby(); });
  UIBaseEventPopup::SetActionOpener(OpenEventTarget);
  // The record's queries that need the story catalogue.
  auto& data = DataManager::Instance();
  // The lobby is looked up anew for each mail, so the handler holds no pointer that could outlive
  // the screen.
  data.SetMailAddedHandler(
      [] { GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::CheckMail); });
  // Exists is asked first, so a query made while there is no story manager gets false instead of
  // reaching Instance.
  data.SetSelectItemQuery([](int32_t code) {
    return StoryManager::Exists() && StoryManager::Instance().GetIsSelectItem(code);
  });
  // Same guard as above, with 0 as the answer while there is no story manager.
  data.SetEndingIndexQuery([](int32_t charCode) {
    return StoryManager::Exists()
               ? StoryManager::Instance().GetEndingIndex(charCode, kEPISODE_TYPE::Ending)
               : 0;
  });
}

// Clears the hooks and queries that Connect stored. The Mail, Attendance and EventPopup openers
// stay in LobbyFeatures, where the next Connect finds them and leaves them alone; template
// classes, pools and the lobby itself are not touched either.
void Disconnect() {
  UITitle::SetLobbyHooks({});
  story::SetLobbyHooks({});
  Tirvex::UIAsset::SetExitHandler({});
  UICriticalSituation::SetWardrobeOpener({});
  UIBaseEventPopup::SetActionOpener({});
  DataManager::Instance().SetMailAddedHandler({});
  DataManager::Instance().SetSelectItemQuery({});
  DataManager::Instance().SetEndingIndexQuery({});
}

}  // namespace lobby
