#include "server/UIGuestLoginPopup.h"

#include <algorithm>

#include "content/Enums.h"
#include "content/ResourceManager.h"
#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "localization/CharacterConstants.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "server/NetworkManager.h"

namespace {
constexpr const char* kCHARACTER_ATLAS = "Cha_101";
constexpr int32_t kCHARACTER_CODE = 101;
}  // namespace

void UIGuestLoginPopup::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = true;
  BindHandler("OnBtnThirdPartyLogin", [this] { OnBtnThirdPartyLogin(); });
  BindHandler("OnBtnGuestLogin", [this] { OnBtnGuestLogin(); });
  BindHandler("OnTouchClose", [this] { OnEscapeEvent(); });
  ui::Node* character = GetNode()->Find("Frame/Character");
  ui::Node* face = GetNode()->Find("Frame/Character/Face");
  m_SpriteOfChar = character ? character->GetComponent<ui::Sprite>() : nullptr;
  m_SpriteOfFace = face ? face->GetComponent<ui::Sprite>() : nullptr;
  if (!m_SpriteOfChar || !m_SpriteOfFace) {
    ReportBindFailure("no sprites 'Frame/Character' and 'Frame/Character/Face'");
    return;
  }
  if (Tirvex::ResourceManager::Instance().LoadUIAtlas(kBUNDLE_NAME::Atlas, kCHARACTER_ATLAS)) {
    // The template's box for the figure stands clear of the message: the whole figure is
    // shrunk to fit inside it, whatever the size of the content's picture.
    const platform::Vec2 box = character->size;
    m_SpriteOfChar->Set(kCHARACTER_ATLAS, "1");
    m_SpriteOfChar->MakePixelPerfect();
    m_SpriteOfFace->Set(kCHARACTER_ATLAS, "Sad");
    m_SpriteOfFace->MakePixelPerfect();
    // The face sits where the story puts it on this character's body.
    face->position = CharacterConstants::Instance().GetFacePos(kCHARACTER_CODE);
    const platform::Vec2 body = character->size;
    if (body.x > 0 && body.y > 0 && box.x > 0 && box.y > 0) {
      const float fit = std::min({1.f, box.x / body.x, box.y / body.y});
      character->scale = {fit, fit};
    }
  } else {
    // Without the content's character the popup still works; it just shows no one.
    character->SetActive(false);
  }
}

void UIGuestLoginPopup::OnEscapeEvent() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_02);
  Tirvex::GameManager::Instance().Pop<UIGuestLoginPopup>();
}

void UIGuestLoginPopup::OnBtnThirdPartyLogin() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  NetworkManager::Instance().ReqSignIn(static_cast<int>(kLOGIN_TYPE::Google));
}

void UIGuestLoginPopup::OnBtnGuestLogin() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  NetworkManager::Instance().ReqSignIn(static_cast<int>(kLOGIN_TYPE::Guest));
}
