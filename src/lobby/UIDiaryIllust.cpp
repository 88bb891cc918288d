/*
 * Shows one of three kinds of full-screen picture in a single reusable layer. The static open
 * functions all go through one helper, which either refills the viewer already present or pushes a
 * new one, and then call the show function for that mode. Since a reused viewer keeps the node
 * states of its last use, each show function sets every shared node again, on or off. The stored
 * mode then decides what the reward label, the back key, sharing and replay do. The code and type
 * belong to illustrations only, so the mode has to be checked before they are read.
 */
#include "lobby/UIDiaryIllust.h"

#include "content/Enums.h"
#include "content/ResourceManager.h"
#include "content/TableManager.h"
#include "delivery/SpriteManager.h"
#include "frame/FindWidget.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "frame/LayerDepth.h"
#include "lobby/UIDiary.h"
#include "lobby/UILobby.h"
#include "localization/LocalizationSettings.h"
#include "localization/TextManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"
#include "server/DataManager.h"
#include "story/SoundManager.h"
#include "story/StoryManager.h"
#include "story/StoryPresenters.h"

using Tirvex::GameManager;
using Tirvex::kEPISODE_TYPE;

namespace {
// The story side numbers characters from 100, the diary from 1: character 3 here is 103 there.
constexpr int32_t kSTORY_CHARACTER_BASE = 100;
constexpr const char* kPUZZLE_ATLAS = "Puzzle";

// A function-local static is built on first use, so the hook can be set during start-up whatever
// the order in which files are initialised. It stays empty until then, and callers test it before
// use.
UIDiaryIllust::ShareHook& Hook() {
  static UIDiaryIllust::ShareHook hook;
  return hook;
}

std::string BundleText(int32_t code) {
  return TextManager::Instance().GetBundleText(code);
}

// These words are part of the picture file names, so changing one breaks the lookup. Any kind
// other than the first two yields "Ending".
std::string TypeName(kEPISODE_TYPE type) {
  switch (type) {
    case kEPISODE_TYPE::Patrol:
      return "Patrol";
    case kEPISODE_TYPE::NightWatch:
      return "NightWatch";
    default:
      return "Ending";
  }
}

// Fills and shows the existing viewer if there is one, so two are not stacked; otherwise pushes a
// new one. The callback holds its own copies of show and under, and so does not depend on this
// function's locals.
template <typename Show>
void OpenWith(Show show) {
  auto& screens = GameManager::Instance();
  if (auto* viewer = screens.GetObject<UIDiaryIllust>()) {
    show(viewer);
    screens.Show<UIDiaryIllust>();
    return;
  }
  // Taken before the push, because afterwards the viewer itself could be the top layer and would
  // be raised above itself.
  Tirvex::TxLayer* under = screens.GetTopLayer();
  screens.Push<UIDiaryIllust>(
      [show, under](UIDiaryIllust* viewer) {
        Tirvex::RaiseAbove(*viewer, under);
        show(viewer);
      },
      UIDiaryIllust::kPREFAB);
}
}  // namespace

void UIDiaryIllust::SetShareHook(ShareHook hook) {
  Hook() = std::move(hook);
}

// Code 2 with Patrol gives a file name of cha_2_Patrol.png; the share picture has the same name in
// a folder chosen by language.
std::string UIDiaryIllust::PicturePath(int32_t code, kEPISODE_TYPE type) {
  return std::string(Constants::kBUNDLE_TEXTURE_ILLUSTRATION) + "cha_" + std::to_string(code) +
         "_" + TypeName(type) + ".png";
}

std::string UIDiaryIllust::SharePicturePath(int32_t code, kEPISODE_TYPE type, bool japanese) {
  return std::string(japanese ? "Textures/Share/Japanese/" : "Textures/Share/English/") + "cha_" +
         std::to_string(code) + "_" + TypeName(type) + ".png";
}

int32_t UIDiaryIllust::TitleText(int32_t code, kEPISODE_TYPE type) {
  if (code == Constants::kCHAR_INDEX_JG && type == kEPISODE_TYPE::Ending) return kTEXT_TITLE_ENDING;
  switch (type) {
    case kEPISODE_TYPE::Patrol:
      return kTEXT_TITLE_PATROL;
    case kEPISODE_TYPE::NightWatch:
      return kTEXT_TITLE_NIGHT_WATCH;
    default:
      return kTEXT_TITLE_ENDING;
  }
}

void UIDiaryIllust::OpenIllust(int32_t code, kEPISODE_TYPE type) {
  OpenWith([code, type](UIDiaryIllust* v) { v->ShowIllust(code, type); });
}

void UIDiaryIllust::OpenPuzzle(const std::vector<int32_t>& pieces) {
  OpenWith([pieces](UIDiaryIllust* v) { v->ShowPuzzle(pieces); });
}

// Only children with a sprite use up a piece; others are skipped and left as they are. With 9
// sprites and 4 pieces the last 5 sprites are hidden, and pieces beyond the last sprite are
// ignored. The puzzle page uses this too, for its own finished picture.
void UIDiaryIllust::LayPuzzle(ui::Node& picture, const std::vector<int32_t>& pieces) {
  size_t i = 0;
  for (auto& child : picture.Children()) {
    auto* sprite = child->GetComponent<ui::Sprite>();
    if (!sprite) continue;
    child->SetActive(i < pieces.size());
    if (i < pieces.size()) sprite->Set(kPUZZLE_ATLAS, "ITEM_" + std::to_string(pieces[i]));
    ++i;
  }
}

void UIDiaryIllust::OpenChapter(int32_t index) {
  OpenWith([index](UIDiaryIllust* v) { v->ShowChapter(index); });
}

void UIDiaryIllust::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = true;
  m_TexturePicture = Tirvex::FindWidget<ui::Texture>(*this, "Picture");
  m_RootOfPuzzlePicture = FindPart("PuzzlePicture");
  m_LabelTitle = Tirvex::FindWidget<ui::Label>(*this, "Title");
  m_LabelReward = Tirvex::FindWidget<ui::Label>(*this, "Reward");
  m_RootOfButtons = FindPart("Buttons");
  m_RootOfShare = FindPart("Buttons/Share");
  m_RootOfReplay = FindPart("Buttons/Replay");
  BindHandler("OnTouchView", [this] { OnTouchView(); });
  BindHandler("OnTouchShare", [this] { OnTouchShare(); });
  BindHandler("OnTouchReplay", [this] { OnTouchReplay(); });
  // The on-screen back button and the back key share one handler, so both follow the same rules.
  BindHandler("OnTouchBack", [this] { OnEscapeEvent(); });
}

// The mode, code and type are stored first because the reward refresh at the end reads them. The
// buttons are switched on explicitly, as a reused viewer may have been left with them hidden.
void UIDiaryIllust::ShowIllust(int32_t code, kEPISODE_TYPE type) {
  m_Mode = kMODE::Illust;
  m_Code = code;
  m_Type = type;
  m_RootOfButtons->SetActive(true);
  m_RootOfReplay->SetActive(true);
  m_RootOfShare->SetActive(static_cast<bool>(Hook()) && UIDiary::IsShareable(code, type));
  m_LabelTitle->GetNode()->SetActive(true);
  // The character's code is also the id of the text put into the title, so character 3 fills it
  // with text 3.
  m_LabelTitle->SetText(
      Tirvex::FrameTexts::FormatFirst(BundleText(TitleText(code, type)), BundleText(code)));
  m_RootOfPuzzlePicture->SetActive(false);
  m_TexturePicture->GetNode()->SetActive(true);
  m_TexturePicture->SetImage(
      Tirvex::ResourceManager::Instance().LoadBundleResource<Tirvex::ResourceManager::ImagePtr>(
          kBUNDLE_NAME::Textures, PicturePath(code, type)));
  RefreshReward();
}

void UIDiaryIllust::ShowPuzzle(const std::vector<int32_t>& pieces) {
  m_Mode = kMODE::Puzzle;
  // Loaded before the pieces are laid, since their sprites are set by name from this atlas.
  Tirvex::ResourceManager::Instance().LoadUIAtlas(kBUNDLE_NAME::Atlas, kPUZZLE_ATLAS);
  LayPuzzle(*m_RootOfPuzzlePicture, pieces);
  m_RootOfButtons->SetActive(true);
  m_RootOfReplay->SetActive(false);
  m_RootOfShare->SetActive(static_cast<bool>(Hook()));
  m_LabelTitle->GetNode()->SetActive(false);
  m_TexturePicture->GetNode()->SetActive(false);
  m_RootOfPuzzlePicture->SetActive(true);
  RefreshReward();
}

// The index serves twice, as the id of the title text and as the key of the picture. A chapter can
// be neither shared nor replayed from here.
void UIDiaryIllust::ShowChapter(int32_t index) {
  m_Mode = kMODE::Chapter;
  m_RootOfButtons->SetActive(true);
  m_RootOfReplay->SetActive(false);
  m_RootOfShare->SetActive(false);
  m_LabelTitle->GetNode()->SetActive(true);
  m_LabelTitle->SetText(BundleText(index));
  m_RootOfPuzzlePicture->SetActive(false);
  m_TexturePicture->GetNode()->SetActive(true);
  Tirvex::SpriteManager::Instance().UpdateDLCIllust(m_TexturePicture, index);
  RefreshReward();
}

// Decides from the mode whether a reward is still to be earned and how much it is. A chapter
// matches neither branch, so its label stays hidden.
void UIDiaryIllust::RefreshReward() {
  const DataManager& data = DataManager::Instance();
  const TableManager& tables = TableManager::Instance();
  bool shown = false;
  int32_t rubies = 0;
  if (m_Mode == kMODE::Illust && UIDiary::IsShareable(m_Code, m_Type)) {
    const int32_t index =
        StoryManager::Instance().GetEndingIndex(m_Code + kSTORY_CHARACTER_BASE, m_Type);
    // The offer stays until both services are done: shared on one but not the other gives !(true
    // && false), so the label is still shown.
    shown = !(data.HasSharedTwitterIllu(index) && data.HasSharedInstagramIllu(index));
    rubies = tables.GetValue(Constants::kIVALUE_SHARED_ILLU_REWARD);
  } else if (m_Mode == kMODE::Puzzle) {
    shown = data.m_GameData.SHARED_PUZZLE == 0;
    rubies = tables.GetValue(Constants::kIVALUE_SHARED_PUZZLE_REWARD);
  }
  m_LabelReward->GetNode()->SetActive(shown);
  if (shown)
    m_LabelReward->SetText(
        Tirvex::FrameTexts::FormatFirst(BundleText(kTEXT_SHARE_REWARD), std::to_string(rubies)));
}

// False before the widgets are bound, because the label pointer is still null.
bool UIDiaryIllust::ShowsReward() const {
  return m_LabelReward && m_LabelReward->GetNode()->ActiveSelf();
}

bool UIDiaryIllust::ButtonsShown() const {
  return m_RootOfButtons && m_RootOfButtons->ActiveSelf();
}

// A shared puzzle has nothing more to earn, so its label is simply hidden. An illustration may
// still have the other service open, so its label is worked out again, and the diary is told to
// update its marks.
void UIDiaryIllust::Notify(int value) {
  switch (static_cast<kNOTIFY>(value)) {
    case kNOTIFY::SharePuzzle:
      m_LabelReward->GetNode()->SetActive(false);
      break;
    case kNOTIFY::ShareIllust:
      RefreshReward();
      GameManager::Instance().Notify<UIDiary>(UIDiary::kNOTIFY::RefreshAlarm);
      break;
  }
}

// Only hides nodes and leaves the mode alone, so the back key can restore what belongs to it.
void UIDiaryIllust::OnTouchView() {
  Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Touch_01);
  m_RootOfButtons->SetActive(false);
  m_LabelTitle->GetNode()->SetActive(false);
  m_LabelReward->GetNode()->SetActive(false);
}

// The first press after the view button brings the controls back; a press with them shown closes.
// The title stays off for the puzzle, which has none, and the reward is recalculated instead of
// just being switched on.
void UIDiaryIllust::OnEscapeEvent() {
  if (!ButtonsShown()) {
    m_RootOfButtons->SetActive(true);
    m_LabelTitle->GetNode()->SetActive(m_Mode != kMODE::Puzzle);
    RefreshReward();
    return;
  }
  Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Touch_02);
  // The viewer is looked up again inside the callback instead of being captured, so nothing
  // happens if it is gone by then.
  story::OpenFade([] {
    if (auto* viewer = GameManager::Instance().GetObject<UIDiaryIllust>()) viewer->Close();
  });
}

// The picture is cleared before the pop, as members must not be touched once the layer may have
// been destroyed.
void UIDiaryIllust::Close() {
  m_TexturePicture->SetImage(nullptr);
  GameManager::Instance().Pop<UIDiaryIllust>();
}

// Calling an empty std::function throws, hence the early return. For the puzzle the code is 0 and
// the picture path stays empty, while the type is just the last one stored, so a receiver has to
// look at the mode first.
void UIDiaryIllust::OnTouchShare() {
  if (!Hook()) return;
  Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Touch_01);
  ShareRequest request;
  request.mode = m_Mode;
  request.code = m_Mode == kMODE::Illust ? m_Code : 0;
  request.type = m_Type;
  if (m_Mode == kMODE::Illust)
    request.sharePicture = SharePicturePath(
        m_Code, m_Type, LocalizationSettings::Instance().IsCurrentLanguage(Language::Japanese));
  Hook()(request);
}

void UIDiaryIllust::OnTouchReplay() {
  if (m_Mode != kMODE::Illust) return;
  Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Touch_01);
  // Copied to locals because popping this viewer may destroy it, and both values are needed
  // afterwards.
  const int32_t code = m_Code;
  const kEPISODE_TYPE type = m_Type;
  auto& screens = GameManager::Instance();
  screens.Pop<UIDiaryIllust>();
  screens.Pop<UIDiary>();
  // Replay flag, character and kind are all set before the episode is started. Diary character 2
  // is passed on as 102.
  auto& story = StoryManager::Instance();
  story.SetReplay(true);
  story.SetSpinOffCharCode(code + kSTORY_CHARACTER_BASE);
  story.PrepareType(type);
  story.StartEpisode();
  screens.Hide<UILobby>();
}
