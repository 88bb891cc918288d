/*
 * Drives the screen of a single card, with m_CardCode as the state the refresh steps read. Open
 * reuses a live screen or pushes a new one, and both ways lead to UpdateUI, which rebuilds the
 * story slots and then runs RefreshState and RefreshStories. RefreshState rebuilds the material
 * slots, which in turn are the input of CanLevelUp and OnTouchExpUp. A level-up is worked out
 * locally by LevelUpStep, sent through NetworkManager and redrawn in the callback. Slots are
 * borrowed from PoolManager and go back to it before a rebuild and on disposal.
 */
#include "lobby/UICardInfo.h"

#include <algorithm>

#include "content/Enums.h"
#include "content/ResourceManager.h"
#include "content/TableManager.h"
#include "frame/FindWidget.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "frame/PoolManager.h"
#include "frame/UIToast.h"
#include "lobby/UICardIllust.h"
#include "lobby/UICardList.h"
#include "lobby/UICardMaterialSlot.h"
#include "lobby/UICardStorySlot.h"
#include "localization/TextManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "story/SoundManager.h"

using Tirvex::GameManager;
using Tirvex::PoolManager;

namespace {
constexpr int kMATERIAL_POOL = 3;
constexpr int kSTORY_POOL = 3;
constexpr const char* kBUTTON_ATLAS = "Controls";
constexpr const char* kMAX_ATLAS = "Diary";

void Play(kSOUND_EFFECT effect) {
  Tirvex::SoundManager::Instance().PlayEffect(effect);
}

std::string CardPath(const char* pattern, int32_t code) {
  return Tirvex::FrameTexts::FormatFirst(pattern, std::to_string(code));
}
}  // namespace

// ==== rules

UICardInfo::Step UICardInfo::LevelUpStep(int32_t level, int32_t exp, int32_t need,
                                         const std::vector<int32_t>& materials,
                                         const std::vector<int32_t>& held) {
  // Starts as "no change", so a return without spending hands back the level and exp that came in.
  Step step{{}, level, exp};
  // A level without a need (a short experience list) has no step: nothing is spent.
  if (need <= 0) return step;
  int32_t used = 0;
  // With level 3, exp 8, need 10 and held {1, 0, 4}, the first material gives exp 9, the second is
  // skipped and the third gives 10, so the result is level 4 with exp 0 and two units spent. The
  // shorter of the two lists bounds the loop.
  for (size_t i = 0; i < materials.size() && i < held.size(); ++i) {
    if (held[i] <= 0) continue;
    step.spent.push_back({materials[i], 1});
    ++used;
    step.exp = exp + used;
    // Experience that reaches the need leaves the level, even one stored at or past it.
    if (step.exp >= need) {
      // Surplus is dropped, not carried over: a stored exp of 12 with need 10 still costs one unit
      // and then becomes the next level with exp 0. The break leaves the remaining materials
      // unspent, so one step gains at most one level.
      step.level = level + 1;
      step.exp = 0;
      break;
    }
  }
  return step;
}

float UICardInfo::ScrollPosition(int32_t order, int32_t count) {
  // The first story sits at the top, and an empty list must not reach the division below.
  if (order <= 1 || count <= 0) return 0;
  // Order 3 of 5 gives 0.6 and order 5 gives 1; an order past the count is clamped to 1.
  return std::clamp(float(order) / float(count), 0.f, 1.f);
}

// ==== life cycle

void UICardInfo::Open(int32_t cardCode) {
  auto& screens = GameManager::Instance();
  if (auto* info = screens.GetObject<UICardInfo>()) {
    // A live screen may still hold another card, so its content is replaced before it is shown;
    // Show then refreshes the story slots once more.
    info->UpdateUI(cardCode);
    screens.Show<UICardInfo>();
    return;
  }
  screens.Push<UICardInfo>([cardCode](UICardInfo* info) { info->UpdateUI(cardCode); }, kPREFAB);
}

void UICardInfo::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = true;
  m_LabelTitle = Tirvex::FindWidget<ui::Label>(*this, "Top/Title");
  m_TexturePicture = Tirvex::FindWidget<ui::Texture>(*this, "Picture");
  m_LabelLevel = Tirvex::FindWidget<ui::Label>(*this, "Level");
  m_SpriteMax = Tirvex::FindWidget<ui::Sprite>(*this, "Max");
  m_RootOfExp = FindPart("Exp");
  m_LabelExp = Tirvex::FindWidget<ui::Label>(*this, "Exp/Value");
  m_SpriteExpBar = Tirvex::FindWidget<ui::Sprite>(*this, "Exp/Bar");
  m_RootOfMaterials = FindPart("Materials");
  m_SpriteExpUp = Tirvex::FindWidget<ui::Sprite>(*this, "ExpUp");
  m_ScrollView = Tirvex::FindWidget<ui::ScrollView>(*this, "Scroll");
  BindHandler("OnBtnClose", [this] { OnBtnClose(); });
  BindHandler("OnTouchExpUp", [this] { OnTouchExpUp(); });
  BindHandler("OnTouchPicture", [this] { OnTouchPicture(); });
  // Without the scroll content there is nowhere to put story slots, so pools and atlases are not
  // set up.
  if (BindFailed() || !m_ScrollView || !m_ScrollView->Content()) return;
  auto& pools = PoolManager::Instance();
  // Pools are shared by type and outlive one screen, so they are created only when the type is not
  // there yet.
  if (!pools.HasType<UICardMaterialSlot>())
    pools.Create<UICardMaterialSlot>(UICardMaterialSlot::kPREFAB, kMATERIAL_POOL);
  if (!pools.HasType<UICardStorySlot>())
    pools.Create<UICardStorySlot>(UICardStorySlot::kPREFAB, kSTORY_POOL);
  auto& resources = Tirvex::ResourceManager::Instance();
  resources.LoadUIAtlas(kBUNDLE_NAME::Atlas, UICardMaterialSlot::kATLAS);
  resources.LoadUIAtlas(kBUNDLE_NAME::Atlas, kMAX_ATLAS);
}

void UICardInfo::DisposeObject() {
  // The pool manager may already be gone when the screen is disposed, so it is asked for only
  // while it exists. The lists are cleared either way, leaving no pointers to slots that have been
  // given back.
  if (PoolManager::Exists()) {
    PoolManager::Instance().Push(m_ListOfMaterial);
    PoolManager::Instance().Push(m_ListOfStory);
  }
  m_ListOfMaterial.clear();
  m_ListOfStory.clear();
  TxLayer::DisposeObject();
}

void UICardInfo::OnEscapeEvent() {
  Play(kSOUND_EFFECT::Touch_01);
  // A level-up here can change both the text and the sort place of the card in the list, so the
  // list is told to refresh before this screen goes. The close button takes the same path.
  GameManager::Instance().Notify<UICardList>(UICardList::kNOTIFY::UpdateCard);
  GameManager::Instance().Pop<UICardInfo>();
}

void UICardInfo::Show() {
  TxLayer::Show();
  // Back from a card story: the stories' locks and activity follow the card.
  RefreshStories();
}

// ==== showing

void UICardInfo::UpdateUI(int32_t cardCode) {
  // Set first, because RefreshState below reads the member and not the parameter.
  m_CardCode = cardCode;
  if (m_LabelTitle) m_LabelTitle->SetText(TextManager::Instance().GetBundleText(cardCode));
  if (m_TexturePicture)
    m_TexturePicture->SetImage(
        Tirvex::ResourceManager::Instance().LoadBundleResource<Tirvex::ResourceManager::ImagePtr>(
            kBUNDLE_NAME::Textures, CardPath(kCARD_IMAGE_PATH, cardCode)));
  // The old card's slots go back before new ones are taken, so they can be reused at once.
  PoolManager::Instance().Push(m_ListOfStory);
  m_ListOfStory.clear();
  ui::Node* content = m_ScrollView ? m_ScrollView->Content() : nullptr;
  // Rows are placed by their centres, going down: with a space of 92 they lie at -46, -138, -230
  // and so on.
  float y = -kSTORY_SPACE / 2;
  for (const auto& story : TableManager::Instance().GetCardStorySeqList(cardCode)) {
    auto* slot = content ? PoolManager::Instance().Pop<UICardStorySlot>(content) : nullptr;
    // No content node or no slot from the pool ends the list early; the slots placed so far stay
    // usable.
    if (!slot) break;
    slot->UpdateUI(story);
    slot->GetNode()->position = {0, y};
    y -= kSTORY_SPACE;
    m_ListOfStory.push_back(slot);
  }
  RefreshState();
  RefreshStories();
  // Scrolling comes last since it needs the final number of slots. A card without a record counts
  // as order 1, which is the top, and leftover motion is stopped so that it cannot move the list
  // away from the new position.
  if (m_ScrollView) {
    const UserCardInfoData* card = DataManager::Instance().GetUserCardData(cardCode);
    m_ScrollView->StopMotion();
    m_ScrollView->SetDragAmount(
        0, ScrollPosition(card ? card->ORDER : 1, int32_t(m_ListOfStory.size())));
  }
}

void UICardInfo::RefreshState() {
  const TableManager& tables = TableManager::Instance();
  const UserCardInfoData* card = DataManager::Instance().GetUserCardData(m_CardCode);
  // A card without a record is shown as level 1 with exp 0.
  const int32_t level = card ? card->LEVEL : 1;
  const int32_t max = tables.GetCardLevelMax(m_CardCode);
  const bool atCap = level >= max;
  if (m_LabelLevel)
    m_LabelLevel->SetText("Lv. " + std::to_string(level) + " / " + std::to_string(max));
  if (m_SpriteMax) {
    m_SpriteMax->GetNode()->SetActive(atCap);
    m_SpriteMax->Set(kMAX_ATLAS, "card_max_" + std::to_string(tables.GetCardCharacter(m_CardCode)));
  }
  // Cleared even at the cap, so no material slots remain there and CanLevelUp has nothing to
  // count.
  PoolManager::Instance().Push(m_ListOfMaterial);
  m_ListOfMaterial.clear();
  if (m_RootOfExp) m_RootOfExp->SetActive(!atCap);
  if (m_RootOfMaterials) m_RootOfMaterials->SetActive(!atCap);
  if (!atCap) {
    const int32_t need = tables.GetCardExpMax(m_CardCode, level);
    const int32_t exp = card ? card->EXP : 0;
    if (m_LabelExp)
      m_LabelExp->SetText(std::to_string(exp) + " / " + std::to_string(std::max(need, 0)));
    // The bar shows the filled share, such as 0.3 for exp 3 of 10. A need of 0 or less gives an
    // empty bar instead of a division by zero.
    if (m_SpriteExpBar)
      m_SpriteExpBar->fillAmount = need > 0 ? std::clamp(float(exp) / float(need), 0.f, 1.f) : 0.f;
    const auto materials = tables.GetCardMaterialList(m_CardCode, level);
    for (size_t i = 0; i < materials.size(); ++i) {
      auto* slot = PoolManager::Instance().Pop<UICardMaterialSlot>(m_RootOfMaterials);
      if (!slot) break;
      slot->UpdateUI(materials[i].ITEM_CODE);
      // Centres the row on its parent: three materials lie at -210, 0 and 210, two at -105 and
      // 105.
      slot->GetNode()->position = {kMATERIAL_SPACE * (float(i) - float(materials.size() - 1) / 2),
                                   0};
      m_ListOfMaterial.push_back(slot);
    }
  }
  // Must follow the rebuild above, because CanLevelUp counts through the new material slots. Only
  // the look changes here; OnTouchExpUp makes its own checks.
  if (m_SpriteExpUp) m_SpriteExpUp->Set(kBUTTON_ATLAS, CanLevelUp() ? "BTN_1_1" : "BTN_1_2");
}

void UICardInfo::RefreshStories() {
  for (auto* slot : m_ListOfStory) slot->Refresh();
}

bool UICardInfo::IsAtCap() const {
  const UserCardInfoData* card = DataManager::Instance().GetUserCardData(m_CardCode);
  return (card ? card->LEVEL : 1) >= TableManager::Instance().GetCardLevelMax(m_CardCode);
}

bool UICardInfo::CanLevelUp() const {
  if (IsAtCap()) return false;
  // One held material is enough, as a step spends whatever is there and does not need the full
  // set.
  return std::any_of(m_ListOfMaterial.begin(), m_ListOfMaterial.end(),
                     [](UICardMaterialSlot* s) { return s->Count() > 0; });
}

// ==== taps

void UICardInfo::OnTouchExpUp() {
  // Checked before the materials: at the cap their list is empty, and the player would be told
  // that materials are lacking.
  if (IsAtCap()) {
    Play(kSOUND_EFFECT::Caution);
    Tirvex::UIToast::Toast(kTEXT_AT_CAP);
    return;
  }
  const UserCardInfoData* card = DataManager::Instance().GetUserCardData(m_CardCode);
  // Filled in step from the shown slots, so that index i means the same material in both lists.
  std::vector<int32_t> codes, held;
  for (auto* slot : m_ListOfMaterial) {
    codes.push_back(slot->ItemCode());
    held.push_back(slot->Count());
  }
  const int32_t level = card ? card->LEVEL : 1;
  const Step step =
      LevelUpStep(level, card ? card->EXP : 0,
                  TableManager::Instance().GetCardExpMax(m_CardCode, level), codes, held);
  // A card without a record is refused even when materials are held, although the step above was
  // computed for it as level 1.
  if (!card || step.spent.empty()) {
    Play(kSOUND_EFFECT::Caution);
    Tirvex::UIToast::Toast(kTEXT_NO_MATERIAL);
    return;
  }
  // The request carries the resulting level and exp, not the amounts gained.
  NetworkManager::Instance().ReqCardExpUp(m_CardCode, step.spent, step.level, step.exp, [] {
    Play(kSOUND_EFFECT::Purchase);
    Tirvex::UIToast::Toast(kTEXT_LEVEL_UP);
    // The screen is looked up again instead of captured, since it may have been closed by the time
    // the callback runs. If it shows another card by then, that card is simply refreshed.
    if (auto* info = GameManager::Instance().GetObject<UICardInfo>()) {
      info->RefreshState();
      info->RefreshStories();
    }
  });
}

void UICardInfo::OnTouchPicture() {
  if (TableManager::Instance().GetCardRareity(m_CardCode) == CardInfoData::kRAREITY::N) return;
  Play(kSOUND_EFFECT::Touch_01);
  UICardIllust::Open(CardPath(kCARD_FULL_IMAGE_PATH, m_CardCode));
}
