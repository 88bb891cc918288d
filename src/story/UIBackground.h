#pragma once
// The story's background picture ("Textures/BG/<name>.png" from the Textures bundle). A name
// whose picture is missing keeps the old one. While a story shows, the back key asks whether
// to give the story up; the entry card switches that off while it plays.
//
// Template nodes: "Picture" (texture).
#include <string>

#include "content/Constants.h"
#include "frame/TxLayer.h"

namespace ui {
class Texture;
}

class UIBackground : public Tirvex::TxLayer {
 public:
  enum class kNOTIFY { EnableGiveUp = 0, DisableGiveUp = 1, GiveUp = 2 };

  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_BACKGROUND;
  static constexpr const char* kFOLDER = "Textures/BG/";

  ui::Texture* m_TextureBG = nullptr;
  // The name of the picture shown.
  std::string m_sBGName;

  void Initialization() override;
  // False (and the old picture kept) when the picture cannot be had.
  bool UpdateUI(const std::string& bgName);
  void Notify(int value) override;
  void Notify(kNOTIFY value) { Notify(static_cast<int>(value)); }
  void OnEscapeEvent() override;
};
