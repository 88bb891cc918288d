#pragma once
// The chapters: one tab per chapter (UIDLCTab) in table order, the first selected. The
// selected chapter shows its title, synopsis, thumbnail and illustration (cleared or not), the
// payment button with the store price until it is bought, and the play button, active once
// it is owned. A chapter not open yet cannot be selected (except in the review version).
// Buying goes through the store (IAPManager); the purchase handling notifies PaymentComplete.
//
// Template nodes: "Tabs" (where the tabs go), "Frame/Title", "Frame/Synopsis" (labels),
// "Frame/Thumbnail", "Frame/Illust" (textures; the illustration is a button OnTouchIllust),
// "Frame/Payment" (OnTouchPayment) with "Frame/Payment/Price", "Frame/Play" (OnTouchPlay, a
// sprite), "Close" (OnTouchClose).
#include <vector>

#include "content/Constants.h"
#include "content/records/DLCTableData.h"
#include "frame/TxLayer.h"
#include "frame/UIDLCNotify.h"

namespace ui {
class Label;
class Node;
class Sprite;
class Texture;
}  // namespace ui
class UIDLCTab;

class UIDLC : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_DLC;
  using kNOTIFY = UIDLCNotify::kNOTIFY;
  static constexpr int kTEXT_LANGUAGE_WARNING = 90005;
  static constexpr int kTEXT_BUY_ANYWAY = 90002;
  static constexpr int kTEXT_NOT_OPEN = 90030;
  static constexpr float kTAB_WIDTH = 170;

  std::vector<UIDLCTab*> m_ListTab;
  UIDLCTab* m_Selected = nullptr;

  static void Open();
  // Whether a chapter may be selected now: always in the review version, else once OPEN_DT
  // has passed on the client clock.
  static bool IsOpenDLC(int64_t openDT);
  // Whether the player owns the chapter (its item numbered PID).
  static bool IsOwned(const DLCTableData& data);

  void Initialization() override;
  void DisposeObject() override;
  void OnEscapeEvent() override;
  void Notify(int value) override;
  void Select(UIDLCTab* tab);
  void OnTouchTab(UIDLCTab* tab);
  void OnTouchPayment();
  void OnTouchPlay();
  void OnTouchIllust();
  void UpdateButtons();

 private:
  ui::Node* m_RootOfTabs = nullptr;
  ui::Label* m_LabelTitle = nullptr;
  ui::Label* m_LabelSynopsis = nullptr;
  ui::Texture* m_TextureThumbnail = nullptr;
  ui::Texture* m_TextureIllust = nullptr;
  ui::Node* m_RootOfPayment = nullptr;
  ui::Label* m_LabelPrice = nullptr;
  ui::Sprite* m_SpritePlay = nullptr;
};
