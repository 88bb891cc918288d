/*
 * Draws the player character from the equipped item codes and runs its blink. Initialization finds
 * the parts, then UpdateClothes turns the codes held by DataManager into sprite names of the lobby
 * atlas and positions from CharacterConstants; the UpdateClothes notification repeats that step
 * later. Update drives the eyes with two countdowns, one until the next blink and one while the
 * eyes node is shown.
 */
#include "lobby/UILobbyCharacter.h"

#include <string>

#include "content/ResourceManager.h"
#include "frame/FrameSounds.h"
#include "lobby/LobbyFeatures.h"
#include "localization/CharacterConstants.h"
#include "platform/Host.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "server/DataManager.h"

namespace {
// Only a node that lacks its sprite is reported here. Either failure gives null, which Place
// accepts.
ui::Sprite* SpriteAt(Tirvex::TxObject& o, const char* path) {
  ui::Node* node = o.FindPart(path);
  ui::Sprite* sprite = node ? node->GetComponent<ui::Sprite>() : nullptr;
  if (node && !sprite) o.ReportBindFailure(std::string(path) + " (sprite)");
  return sprite;
}

// Shows `name` of the lobby atlas at `pos`, or hides the sprite when the atlas lacks it.
void Place(ui::Sprite* sprite, const std::string& name, platform::Vec2 pos) {
  if (!sprite) return;
  auto atlas = Tirvex::ResourceManager::Instance().LoadUIAtlas(kBUNDLE_NAME::Atlas,
                                                               UILobbyCharacter::kATLAS);
  // An empty name comes from code 0, nothing equipped, and hides the sprite just as a missing
  // atlas does.
  const bool has = !name.empty() && atlas && atlas->Find(name);
  sprite->GetNode()->SetActive(has);
  if (!has) return;
  sprite->Set(UILobbyCharacter::kATLAS, name);
  sprite->GetNode()->position = pos;
}
}  // namespace

void UILobbyCharacter::Initialization() {
  TxLayer::Initialization();
  TopCheckable = false;
  EscapeEvent = false;
  m_SpriteClothes = SpriteAt(*this, "Clothes");
  m_SpriteAcc = SpriteAt(*this, "Acc");
  m_SpriteSubAcc = SpriteAt(*this, "SubAcc");
  m_RootOfEyes = FindPart("Eyes");
  m_RootOfShare = FindPart("Share");
  BindHandler("OnBtnShared", [this] { OnBtnShared(); });
  if (m_RootOfEyes) m_RootOfEyes->SetActive(false);
  // Without this first draw the wait would start at 0 and the eyes would close on the first
  // Update.
  m_fBlinkWait = NextBlink();
  UpdateClothes();
}

float UILobbyCharacter::NextBlink() {
  return std::uniform_real_distribution<float>(3, 10)(m_Random);
}

void UILobbyCharacter::Notify(int value) {
  if (static_cast<kNOTIFY>(value) == kNOTIFY::UpdateClothes) UpdateClothes();
}

void UILobbyCharacter::UpdateClothes() {
  const auto& data = DataManager::Instance();
  const auto& constants = CharacterConstants::Instance();
  const int32_t clothes = data.EquipClothesCode();
  const int32_t acc = data.EquipAccCode();
  Place(m_SpriteClothes, clothes ? std::to_string(clothes) : std::string(),
        constants.GetMyClothesPos(clothes));
  Place(m_SpriteAcc, acc ? std::to_string(acc) : std::string(), constants.GetMainAccPos(acc));
  // Both accessory sprites come from one code: 1203 looks up "1203" and "1203_1".
  Place(m_SpriteSubAcc, acc ? std::to_string(acc) + "_1" : std::string(),
        constants.GetSubAccPos(acc));
  if (m_RootOfShare) m_RootOfShare->SetActive(lobby::LobbyFeatures::Has(lobby::kFEATURE::Share));
}

void UILobbyCharacter::Update(const platform::FrameTime& time) {
  TxLayer::Update(time);
  if (!m_RootOfEyes) return;
  if (m_fBlinkLeft > 0) {
    m_fBlinkLeft -= time.deltaTime;
    if (m_fBlinkLeft <= 0) m_RootOfEyes->SetActive(false);
    // The next wait is already drawn while the eyes are closed, but this return holds it until
    // they open.
    return;
  }
  m_fBlinkWait -= time.deltaTime;
  if (m_fBlinkWait > 0) return;
  m_RootOfEyes->SetActive(true);
  m_fBlinkLeft = kBLINK_TIME;
  m_fBlinkWait = NextBlink();
}

void UILobbyCharacter::OnBtnShared() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  lobby::LobbyFeatures::Open(lobby::kFEATURE::Share);
}
