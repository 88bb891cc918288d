/*
 * Shows the picture behind the story and passes the back key on to the story manager. UpdateUI
 * swaps the picture by name, while Notify turns the back key on or off through EscapeEvent, which
 * starts off.
 */
#include "story/UIBackground.h"

#include "content/Enums.h"
#include "content/ResourceManager.h"
#include "platform/ui/Node.h"
#include "platform/ui/Texture.h"
#include "story/StoryManager.h"

void UIBackground::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = false;
  ui::Node* picture = GetNode()->Find("Picture");
  m_TextureBG = picture ? picture->GetComponent<ui::Texture>() : nullptr;
  if (!m_TextureBG) ReportBindFailure("Picture (texture)");
  Hide();
}

bool UIBackground::UpdateUI(const std::string& bgName) {
  if (!m_TextureBG || bgName.empty()) return false;
  auto image = Tirvex::ResourceManager::Instance().LoadBundleResource<Tirvex::ResourceManager::ImagePtr>(
      kBUNDLE_NAME::Textures, kFOLDER + bgName + ".png");
  // Leaving before both assignments keeps m_sBGName in step with the picture on screen.
  if (!image) return false;
  m_TextureBG->SetImage(image);
  m_sBGName = bgName;
  return true;
}

void UIBackground::Notify(int value) {
  switch (static_cast<kNOTIFY>(value)) {
    case kNOTIFY::EnableGiveUp:
      EscapeEvent = true;
      break;
    case kNOTIFY::DisableGiveUp:
      EscapeEvent = false;
      break;
    case kNOTIFY::GiveUp:
      // Asks directly, whatever EscapeEvent says at the time.
      OnEscapeEvent();
      break;
  }
}

void UIBackground::OnEscapeEvent() {
  if (!StoryManager::Exists()) return;
  StoryManager& story = StoryManager::Instance();
  // With no episode type set there is no story to give up, so nothing is asked.
  if (story.GetCurrentType() != Tirvex::kEPISODE_TYPE::None) story.AskGiveUp();
}
