/*
 * Greets the player with the lobby's chosen character and offers two memories and a gift list.
 * Open registers the layer once and sends SelectMemory, which fills and shows everything anew for
 * the character. The memory buttons hide the popup and notify the lobby which memory was picked.
 * m_Mode remembers whether the greeting or the thanks is showing, and so decides what the lobby
 * hears when the popup is closed by the player.
 */
#include "lobby/UIMemoryPopup.h"

#include "content/ResourceManager.h"
#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "lobby/UIGiftList.h"
#include "lobby/UILobby.h"
#include "lobby/UIMemoryButton.h"
#include "localization/TextManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "story/StoryManager.h"
#include "story/UICharacter.h"

using Tirvex::GameManager;

void UIMemoryPopup::Open() {
  auto& gm = GameManager::Instance();
  if (!gm.HasKey<UIMemoryPopup>()) gm.Push<UIMemoryPopup>(kPREFAB);
  gm.Notify<UIMemoryPopup>(kNOTIFY::SelectMemory);
}

int UIMemoryPopup::GreetingText(int32_t charCode, int pick) {
  // Character 103 with pick 4 gives 600137 + 2 * 10 + 4 = 600161.
  return kTEXT_GREETING_FIRST + (charCode - 101) * kGREETINGS_PER_CHARACTER + pick;
}

void UIMemoryPopup::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = true;
  if (ui::Node* c = FindPart("Frame/Character")) m_SpriteCharacter = c->GetComponent<ui::Sprite>();
  if (ui::Node* t = FindPart("Frame/Talk")) m_LabelTalk = t->GetComponent<ui::Label>();
  if (!m_LabelTalk) ReportBindFailure("Frame/Talk (label)");
  // Pairs each path with the address of the field it fills, so both buttons share the same binding
  // and failure report.
  for (auto [path, field] :
       {std::pair{"Frame/Memory1", &m_Memory1}, std::pair{"Frame/Memory2", &m_Memory2}})
    if (ui::Node* node = FindPart(path)) {
      *field = node->GetComponent<UIMemoryButton>();
      if (!*field)
        ReportBindFailure(std::string(path) + " (UIMemoryButton)");
      else
        (*field)->Initialization();
    }
  m_RootOfGifts = FindPart("Frame/Gifts");
  BindHandler("OnBtnClose", [this] { OnBtnClose(); });
  // The base version is named on purpose: this class's own Hide would also close the gift list and
  // notify the lobby.
  TxLayer::Hide();
}

void UIMemoryPopup::Notify(int value) {
  switch (static_cast<kNOTIFY>(value)) {
    case kNOTIFY::SelectMemory:
      SelectMemory();
      break;
    case kNOTIFY::RefreshGiftTalk:
      m_Mode = kNOTIFY::RefreshGiftTalk;
      // The thanks go by the last digit of the code: 103 reads text 600188 + 3 = 600191.
      if (m_LabelTalk)
        m_LabelTalk->SetText(
            TextManager::Instance().GetBundleText(kTEXT_THANKS_BASE + m_CharCode % 10));
      break;
  }
}

void UIMemoryPopup::SelectMemory() {
  m_Mode = kNOTIFY::SelectMemory;
  m_CharCode = StoryManager::Instance().GetSpinOffCharCode();
  // Both bounds are inclusive, so the pick runs from 0 to 9.
  const int pick = std::uniform_int_distribution<int>(0, kGREETINGS_PER_CHARACTER - 1)(m_Random);
  if (m_LabelTalk)
    m_LabelTalk->SetText(TextManager::Instance().GetBundleText(GreetingText(m_CharCode, pick)));
  if (m_SpriteCharacter) {
    const std::string atlas = UICharacter::AtlasName(m_CharCode);
    // The atlas is loaded before the sprite is pointed at it.
    Tirvex::ResourceManager::Instance().LoadUIAtlas(kBUNDLE_NAME::Atlas, atlas);
    m_SpriteCharacter->Set(atlas, "1");
  }
  // Builds a button's action. The notification is captured by value, since the action is kept in
  // the button and runs after SelectMemory has returned.
  auto tell = [](UILobby::kNOTIFY notify) {
    return [notify] {
      GameManager::Instance().Hide<UIMemoryPopup>();
      GameManager::Instance().Notify<UILobby>(notify);
    };
  };
  if (m_Memory1) m_Memory1->UpdateUI(m_CharCode, 1, tell(UILobby::kNOTIFY::SelectedMemory1));
  if (m_Memory2) m_Memory2->UpdateUI(m_CharCode, 2, tell(UILobby::kNOTIFY::SelectedMemory2));
  Show();
  auto& gm = GameManager::Instance();
  // The gift list is registered once, under this popup's node, and refilled for the character at
  // each opening.
  if (!gm.HasKey<UIGiftList>()) gm.Push<UIGiftList>(UIGiftList::kPREFAB, {}, m_RootOfGifts);
  if (auto* gifts = gm.GetObject<UIGiftList>()) gifts->UpdateUI(m_CharCode);
  // Sent after Show, so a check for the top screen already finds this popup there.
  gm.Notify<UILobby>(UILobby::kNOTIFY::UpdateMapParticle);
}

void UIMemoryPopup::OnEscapeEvent() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_02);
  // Read before Hide, which calls into the gift list and the lobby, so the answer rests on the
  // mode at the moment of closing.
  const kNOTIFY mode = m_Mode;
  Hide();
  GameManager::Instance().Notify<UILobby>(mode == kNOTIFY::SelectMemory
                                              ? UILobby::kNOTIFY::CancelMemory
                                              : UILobby::kNOTIFY::DeactiveLoading);
}

void UIMemoryPopup::Hide() {
  if (auto* gifts = GameManager::Instance().GetObject<UIGiftList>()) gifts->Close();
  TxLayer::Hide();
  GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::UpdateMapParticle);
}
