/*
 * Shows one mail and carries its claim through. OnBtnConfirm either removes the mail or starts
 * ObtainReward, which goes straight to FinishClaim or, for a selection box, waits until Notify
 * brings the chosen character. FinishClaim turns the rewards into a final list with ExpandReward
 * and ExchangeOwnedCostumes and sends it; the callback marks the popup's copy of the mail as
 * claimed and redraws it. m_bWaitingSelect and m_bClaiming hold the state between these steps.
 */
#include "store/UIMailPopup.h"

#include <algorithm>
#include <set>
#include <string>

#include "content/TableManager.h"
#include "frame/DateTime.h"
#include "frame/FindWidget.h"
#include "frame/FrameSounds.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "frame/LayerDepth.h"
#include "frame/PoolManager.h"
#include "frame/UILobbyNotify.h"
#include "localization/TextManager.h"
#include "platform/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "store/UIItemSlot.h"
#include "store/UIMail.h"
#include "store/UIMailSelect.h"
#include "story/UIHallwayReward.h"

using Tirvex::GameManager;
using Tirvex::ITEM_DATA;

namespace {

std::string BundleText(int code) {
  return TextManager::Instance().GetBundleText(code);
}

// "yyyy-MM-dd HH:mm:ss" of a time read as UTC, whatever the device's time zone.
std::string UtcText(int64_t ms) {
  // Cuts off the fraction of a second. Without a dot, find returns npos and substr keeps the whole
  // text.
  const std::string text = Tirvex::DateTime::UtcFromEpoch(ms).ToString();
  return text.substr(0, text.find('.'));
}

}  // namespace

void UIMailPopup::Open(const MAIL_DATA& mail, bool isHideBtnExit) {
  auto& gm = GameManager::Instance();
  Tirvex::TxLayer* under = gm.GetTopLayer();
  // A popup that is already open is kept and refilled by UpdateUI below.
  if (!gm.HasKey<UIMailPopup>()) gm.Push<UIMailPopup>(kPREFAB);
  if (auto* popup = gm.GetObject<UIMailPopup>()) {
    Tirvex::RaiseAbove(*popup, under);
    popup->UpdateUI(mail, isHideBtnExit);
  }
}

void UIMailPopup::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = true;
  auto label = [this](const char* path) { return Tirvex::FindWidget<ui::Label>(*this, path); };
  m_LabelOfTitle = label("Frame/Title");
  m_LabelOfMessage = label("Frame/Message");
  m_LabelOfExpire = label("Frame/Expire");
  m_LabelOfButton = label("Frame/Confirm/Label");
  m_Grid = FindPart("Frame/Items");
  m_RootOfBtnExit = FindPart("Frame/Close");
  // Missing nodes are reported but do not stop the set-up: UpdateUI tests each pointer before
  // using it.
  if (!m_LabelOfTitle || !m_LabelOfMessage || !m_LabelOfExpire || !m_LabelOfButton || !m_Grid)
    ReportBindFailure("Frame/Title, Message, Expire, Items and Confirm/Label");
  BindHandler("OnBtnConfirm", [this] { OnBtnConfirm(); });
  BindHandler("OnBtnExit", [this] { OnEscapeEvent(); });
}

// The cells go back to the pool before the base class disposes of the layer. The lobby is notified
// last, on each way of closing, so that it can check the mails again.
void UIMailPopup::DisposeObject() {
  ReturnSlots();
  TxLayer::DisposeObject();
  GameManager::Instance().Notify<UILobby>(UILobbyNotify::CheckMail);
}

void UIMailPopup::UpdateUI(const MAIL_DATA& mail, bool isHideBtnExit) {
  m_MailData = mail;
  m_IsHideBtnExit = isHideBtnExit;
  const DataManager& record = DataManager::Instance();
  if (m_LabelOfTitle) m_LabelOfTitle->SetText(record.GetMailTitle(mail));
  if (m_LabelOfMessage) m_LabelOfMessage->SetText(record.GetMailMessage(mail));
  if (m_RootOfBtnExit) m_RootOfBtnExit->SetActive(!isHideBtnExit);
  if (m_LabelOfExpire) {
    // The expiry is shown only when both ends of the window are set; a 0 in either leaves the
    // label empty.
    m_LabelOfExpire->SetText(
        mail.STDT != 0 && mail.EDDT != 0
            ? Tirvex::FrameTexts::FormatFirst(BundleText(kTEXT_EXPIRE), UtcText(mail.EDDT))
            : std::string());
  }
  ReturnSlots();
  auto& pools = Tirvex::PoolManager::Instance();
  const size_t n = mail.REWARD.size();
  for (size_t i = 0; i < n && m_Grid; ++i) {
    UIItemSlot* slot = pools.Pop<UIItemSlot>(m_Grid);
    if (!slot) break;
    // Fewer than three cells are centred; more start at the left of the row.
    const float w = UIItemSlot::kCELL_WIDTH;
    // Cells are 130 wide. One cell sits at 0, two at -65 and 65; from three on the first is at
    // -270 + 65 = -205, the next at -75, then 55. The loop runs only when n is at least 1, so n -
    // 1 does not wrap.
    const float first = n < 3 ? -w * static_cast<float>(n - 1) / 2 : -kROW_HALF_WIDTH + w / 2;
    slot->GetNode()->SetActive(true);
    slot->GetNode()->position = {first + w * static_cast<float>(i), 0};
    slot->UpdateUI(mail.REWARD[i], mail.OBTAIN_DT != 0);
    m_ListOfItemSlot.push_back(slot);
  }
  // The same condition, turned round, makes OnBtnConfirm remove the mail, so the button's text and
  // its action must change together.
  const bool claimable = n > 0 && mail.OBTAIN_DT == 0;
  if (m_LabelOfButton) m_LabelOfButton->SetText(BundleText(claimable ? kTEXT_CLAIM : kTEXT_CLOSE));
}

void UIMailPopup::OnBtnConfirm() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  // Stays true while the character choice is open, so a further touch cannot open a second one.
  if (m_bClaiming) return;
  if (m_MailData.REWARD.empty() || m_MailData.OBTAIN_DT != 0) {
    // The callback captures nothing and goes through GameManager, then has the mailbox rebuild its
    // list without the removed mail.
    NetworkManager::Instance().ReqRemoveMail(m_MailData, [] {
      auto& gm = GameManager::Instance();
      gm.Pop<UIMailPopup>();
      gm.Notify<UIMail>(UIMail::kNOTIFY::Refresh);
    });
    return;
  }
  ObtainReward();
}

bool UIMailPopup::HasReward(int32_t code) const {
  return std::any_of(m_MailData.REWARD.begin(), m_MailData.REWARD.end(),
                     [code](const ITEM_DATA& r) { return r.ITEM_CODE == code; });
}

void UIMailPopup::ObtainReward() {
  m_bClaiming = true;
  if (HasReward(kGIFT_SELECT_BOX)) {
    m_nCharIndex = 0;
    // Set before the selection opens, because Notify ignores any value that arrives while this
    // flag is false.
    m_bWaitingSelect = true;
    UIMailSelect::Open();
    return;
  }
  FinishClaim();
}

void UIMailPopup::Notify(int value) {
  if (!m_bWaitingSelect) return;
  m_bWaitingSelect = false;
  const auto notify = static_cast<kNOTIFY>(value);
  if (notify < kNOTIFY::SelectYS || notify > kNOTIFY::SelectSM) {
    // The choice was given up: nothing is claimed.
    m_bClaiming = false;
    return;
  }
  // SelectYS is 1, so it gives kFIRST_CHAR_CODE itself, and SelectJK, which is 3, gives
  // kFIRST_CHAR_CODE + 2. The values of kNOTIFY must therefore stay in the order of the character
  // codes.
  m_nCharIndex = UIMailSelect::kFIRST_CHAR_CODE + (value - static_cast<int>(kNOTIFY::SelectYS));
  FinishClaim();
}

std::vector<ITEM_DATA> UIMailPopup::ExpandReward(const MAIL_DATA& mail, int32_t charCode,
                                                 std::mt19937& random,
                                                 std::vector<ITEM_DATA>* drawn) {
  const TableManager& tables = TableManager::Instance();
  std::vector<ITEM_DATA> list;
  int32_t puzzleDraws = 0, giftDraws = 0;
  bool hasPuzzleBox = false;
  // Sorts the rewards: boxes are only noted, and other items pass through unchanged. The selection
  // box is left out, since its gift comes in through charCode.
  for (const ITEM_DATA& r : mail.REWARD) {
    if (r.ITEM_CODE == kPUZZLE_BOX) {
      hasPuzzleBox = true;
      puzzleDraws = r.QTY;
    } else if (r.ITEM_CODE == kGIFT_BOX) {
      giftDraws = r.QTY;
    } else if (r.ITEM_CODE != kGIFT_SELECT_BOX) {
      list.push_back(r);
    }
  }
  if (charCode != 0) {
    // A character without a gift row adds nothing.
    if (const ItemTableData* gift = tables.GetGiftItemData(charCode))
      list.push_back({gift->ITEM_CODE, 1});
  }
  // Only one random box is opened per mail, the puzzle box first.
  const int32_t box = hasPuzzleBox ? kPUZZLE_BOX : kGIFT_BOX;
  const int32_t draws = hasPuzzleBox ? puzzleDraws : giftDraws;
  for (int32_t i = 0; i < draws; ++i) {
    auto row = tables.PickGachaRewardData(box, random);
    if (!row) break;  // a box without rows gives nothing
    list.push_back({row->ITEM_CODE, row->QTY});
    // Callers that do not need the draws on their own may pass null.
    if (drawn) drawn->push_back({row->ITEM_CODE, row->QTY});
  }
  return list;
}

// Say the list has 100 rubies and an owned costume priced at 300: the costume is left out,
// exchange becomes 300, and the ruby entry ends at 400. The entries that stay keep their order,
// and with nothing to exchange the list comes out as it went in.
void UIMailPopup::ExchangeOwnedCostumes(std::vector<ITEM_DATA>& list) {
  const TableManager& tables = TableManager::Instance();
  const DataManager& record = DataManager::Instance();
  int64_t exchange = 0;
  std::set<int32_t> granted;
  std::vector<ITEM_DATA> kept;
  for (const ITEM_DATA& item : list) {
    const CostumeTableData* costume = tables.GetCostumeData(item.ITEM_CODE);
    // granted holds the costumes this list has kept so far, so of two equal costumes the player
    // lacks, the first is granted and the second exchanged.
    if (costume && (record.HasItem(item.ITEM_CODE, 1) || granted.count(item.ITEM_CODE))) {
      exchange += costume->PAY.QTY;
      continue;
    }
    if (costume) granted.insert(item.ITEM_CODE);
    kept.push_back(item);
  }
  if (exchange > 0) {
    auto ruby = std::find_if(kept.begin(), kept.end(),
                             [](const ITEM_DATA& i) { return i.ITEM_CODE == kRUBY; });
    if (ruby != kept.end()) {
      ruby->QTY += static_cast<int32_t>(exchange);
    } else {
      kept.push_back({kRUBY, static_cast<int32_t>(exchange)});
    }
  }
  list = std::move(kept);
}

void UIMailPopup::FinishClaim() {
  std::vector<ITEM_DATA> drawn;
  // drawn is filled before the exchange, so the reward window names a drawn costume even when the
  // claim turned it into rubies.
  std::vector<ITEM_DATA> list = ExpandReward(m_MailData, m_nCharIndex, m_Random, &drawn);
  ExchangeOwnedCostumes(list);
  const MAIL_DATA mail = m_MailData;
  NetworkManager::Instance().ReqObtainMail(mail, list, [this, drawn] {
    m_bClaiming = false;
    // Elsewhere in this class OBTAIN_DT is only compared with 0, so 1 is enough to mark the mail
    // as claimed. UpdateUI then darkens the cells and changes the button's text, and the next
    // confirm removes the mail.
    m_MailData.OBTAIN_DT = 1;
    UpdateUI(m_MailData, m_IsHideBtnExit);
    // needs UIWardrobe: the wardrobe updates its slots here (UpdateSlot).
    if (!drawn.empty()) {
      if (UIHallwayReward* reward = UIHallwayReward::Open()) reward->UpdateUI(drawn);
    }
    const std::string link = DataManager::Instance().GetMailOpenURL(m_MailData);
    // An empty link, or one that Device does not accept, is passed over silently.
    if (!link.empty() && platform::Device::IsOpenableAddress(link))
      platform::Device::Instance().OpenAddress(link);
  });
  // A refused claim changes nothing; the button works again.
  m_bClaiming = false;
}

void UIMailPopup::OnEscapeEvent() {
  // With the exit button hidden, the back key is ignored too, which leaves the confirm button as
  // the way on. While a choice is pending the popup has to stay, since Notify finishes the claim
  // on it.
  if (m_IsHideBtnExit || m_bWaitingSelect) return;
  Close();
}

void UIMailPopup::Close() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  GameManager::Instance().Pop<UIMailPopup>();
}

void UIMailPopup::ReturnSlots() {
  // Instance is not asked for once the pool manager is gone, which can be so when the layer is
  // disposed of late.
  if (!m_ListOfItemSlot.empty() && Tirvex::PoolManager::Exists())
    Tirvex::PoolManager::Instance().Push(m_ListOfItemSlot);
  m_ListOfItemSlot.clear();
}
