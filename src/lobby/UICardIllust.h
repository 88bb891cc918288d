#pragma once
// A card's full picture over everything; a tap or the back key closes it.
//
// Template nodes: "Screen" (OnTouchClose), "Picture" (texture).
#include <string>

#include "content/Constants.h"
#include "frame/TxLayer.h"

namespace ui {
class Texture;
}

class UICardIllust : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_CARD_ILLUST;

  static void Open(const std::string& picturePath);

  void Initialization() override;
  void OnEscapeEvent() override;
  void UpdateUI(const std::string& picturePath);
  const std::string& PicturePath() const { return m_Path; }

 private:
  ui::Texture* m_TexturePicture = nullptr;
  std::string m_Path;
};
