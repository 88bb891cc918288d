#pragma once
// The gift selection box: the player picks one of the five characters, whose gift the mail
// then gives. The first character is picked when it opens; the picked one has a coloured
// background and a bright face, the others a white background and a dimmed face. Select
// tells the mail popup the choice; the back key or Cancel tells it there is none. Closing any
// other way counts as no choice, so the claim never waits for ever.
//
// Template nodes: "Frame/Char<n>" (n = 1..5, buttons OnTouchChar<n> whose sprite is the
// background) each with a "Face" sprite, "Frame/Select" (button OnBtnSelect), "Frame/Cancel" (button OnBtnCancel).
#include <array>
#include <cstdint>

#include "content/Constants.h"
#include "frame/TxLayer.h"
#include "platform/Geometry.h"

namespace ui {
class Sprite;
}

class UIMailSelect : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_MAIL_SELECT;
  static constexpr int32_t kFIRST_CHAR_CODE = 101;
  static constexpr int kCHAR_COUNT = 5;
  // The highlight colours: settings "mail.select_background" and "mail.select_dim_face"
  // ("#RRGGBB"), with these defaults.
  static constexpr uint32_t kDEFAULT_ENABLE_BG = 0xF2B8CC;
  static constexpr uint32_t kDEFAULT_DISABLE_FACE = 0x8C8C8C;
  static platform::Color kCOLOR_ENABLE_BG();
  static platform::Color kCOLOR_DISABLE_FACE();

  // Backgrounds and faces in the order YS, SY, JK, YH, SM (codes 101-105).
  std::array<ui::Sprite*, kCHAR_COUNT> m_SpriteOfBG{};
  std::array<ui::Sprite*, kCHAR_COUNT> m_SpriteOfFace{};
  int32_t m_CharCode = kFIRST_CHAR_CODE;
  ui::Sprite* m_SpriteOfSelectedBG = nullptr;
  ui::Sprite* m_SpriteOfSelectedFace = nullptr;

  static void Open();

  void Initialization() override;
  void DisposeObject() override;
  void OnEscapeEvent() override;
  void OnTouchChar(int32_t charCode);
  void OnBtnSelect();

 private:
  void Answer(int notify);
  bool m_bAnswered = false;
};
