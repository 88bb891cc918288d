#pragma once
// One mail: its title, message, expiry, the item cells of its rewards (darkened once claimed)
// and one button, which claims the rewards or, when there is nothing (left) to claim, removes
// the mail.
//
// Claiming opens the mail's boxes on the device: the gift selection box (9112) asks for a
// character (UIMailSelect) and gives that character's gift, once whatever the box's count;
// the puzzle box (9110), or else the gift box (9111), is drawn QTY times through the tables'
// weighted pick. A costume the player owns already (or that the same claim grants before) is
// exchanged for its price in rubies instead of being granted again. The claim goes to the
// server with the final list; only then does anything change here. Drawn items are shown
// afterwards, and the mail's link (http or https only) opens in the browser.
//
// Template nodes: "Frame/Title", "Frame/Message", "Frame/Expire" (labels), "Frame/Items" (the
// cells' parent), "Frame/Confirm" (button OnBtnConfirm) with "Frame/Confirm/Label",
// "Frame/Close" (button OnBtnExit).
#include <cstdint>
#include <random>
#include <vector>

#include "content/Constants.h"
#include "content/records/CommonData.h"
#include "frame/TxLayer.h"
#include "server/MAIL_DATA.h"

namespace ui {
class Label;
class Node;
}  // namespace ui
class UIItemSlot;

class UIMailPopup : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_MAIL_POPUP;
  enum class kNOTIFY { NonSelect = 0, SelectYS, SelectSY, SelectJK, SelectYH, SelectSM };
  // Bundle texts.
  static constexpr int kTEXT_EXPIRE = 911004;
  static constexpr int kTEXT_CLAIM = 911005;
  static constexpr int kTEXT_CLOSE = 911003;
  // Item codes of the boxes opened while claiming, and of rubies.
  static constexpr int32_t kPUZZLE_BOX = 9110;
  static constexpr int32_t kGIFT_BOX = 9111;
  static constexpr int32_t kGIFT_SELECT_BOX = 9112;
  static constexpr int32_t kRUBY = 5001;
  // Half the width of the row of reward cells.
  static constexpr float kROW_HALF_WIDTH = 270;

  ui::Node* m_Grid = nullptr;
  ui::Label* m_LabelOfTitle = nullptr;
  ui::Label* m_LabelOfMessage = nullptr;
  ui::Label* m_LabelOfExpire = nullptr;
  ui::Label* m_LabelOfButton = nullptr;
  ui::Node* m_RootOfBtnExit = nullptr;
  bool m_IsHideBtnExit = false;
  MAIL_DATA m_MailData;
  std::vector<UIItemSlot*> m_ListOfItemSlot;
  // The character whose gift the selection box gives; 0 until one is chosen.
  int32_t m_nCharIndex = 0;

  // Opens (or refreshes) the popup with a mail.
  static void Open(const MAIL_DATA& mail, bool isHideBtnExit);

  void Initialization() override;
  void DisposeObject() override;
  void Notify(int value) override;
  void OnEscapeEvent() override;
  void UpdateUI(const MAIL_DATA& mail, bool isHideBtnExit);
  void OnBtnConfirm();

  // The reward list of a claim, before the costume exchange: the mail's items other than
  // boxes, then the gift of `charCode` (0: none), then the draws of the one random box opened
  // (drawn gets them too).
  static std::vector<Tirvex::ITEM_DATA> ExpandReward(const MAIL_DATA& mail, int32_t charCode,
                                                     std::mt19937& random,
                                                     std::vector<Tirvex::ITEM_DATA>* drawn);
  // Costumes the player owns, or that an earlier entry grants, leave the list; their prices
  // join the ruby entry (made when there is none).
  static void ExchangeOwnedCostumes(std::vector<Tirvex::ITEM_DATA>& list);

 private:
  void ObtainReward();
  void FinishClaim();
  void Close();
  void ReturnSlots();
  bool HasReward(int32_t code) const;
  bool m_bWaitingSelect = false;
  bool m_bClaiming = false;
  std::mt19937 m_Random{std::random_device{}()};
};
