/*
 * Loads one card picture from the texture bundle into a layer of its own, and closes it on a tap
 * or the back key, both through OnEscapeEvent.
 */
#include "lobby/UICardIllust.h"

#include "content/Enums.h"
#include "content/ResourceManager.h"
#include "frame/FindWidget.h"
#include "frame/GameManager.h"
#include "platform/ui/Texture.h"
#include "story/SoundManager.h"

using Tirvex::GameManager;

void UICardIllust::Open(const std::string& picturePath) {
  auto& screens = GameManager::Instance();
  // An instance already registered is refilled and shown again rather than pushed a second time.
  if (auto* illust = screens.GetObject<UICardIllust>()) {
    illust->UpdateUI(picturePath);
    screens.Show<UICardIllust>();
    return;
  }
  // The path is captured by value, so the callback does not depend on the caller's string still
  // being alive when it runs.
  screens.Push<UICardIllust>([picturePath](UICardIllust* illust) { illust->UpdateUI(picturePath); },
                             kPREFAB);
}

void UICardIllust::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = true;
  m_TexturePicture = Tirvex::FindWidget<ui::Texture>(*this, "Picture");
  BindHandler("OnTouchClose", [this] { OnEscapeEvent(); });
}

void UICardIllust::UpdateUI(const std::string& picturePath) {
  m_Path = picturePath;
  if (m_TexturePicture)
    m_TexturePicture->SetImage(
        Tirvex::ResourceManager::Instance().LoadBundleResource<Tirvex::ResourceManager::ImagePtr>(
            kBUNDLE_NAME::Textures, picturePath));
}

void UICardIllust::OnEscapeEvent() {
  Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Touch_02);
  GameManager::Instance().Pop<UICardIllust>();
}
