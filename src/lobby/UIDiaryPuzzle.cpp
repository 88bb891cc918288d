/*
 * Runs the puzzle page without storing any progress of its own: completeness, duplicates and both
 * button states are worked out from the pieces each time, and the pieces read the player's item
 * counts. A refresh redraws everything from those answers. The two buttons check the same rules
 * again, send a request, and have the page refreshed when the reply comes. Piece order matters
 * throughout, because codes, duplicates and amounts taken are matched by index.
 */
#include "lobby/UIDiaryPuzzle.h"

#include <numeric>

#include "content/Constants.h"
#include "content/Enums.h"
#include "content/ResourceManager.h"
#include "content/TableManager.h"
#include "content/UtilManager.h"
#include "content/records/EventRewardData.h"
#include "frame/FindWidget.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "frame/UIPopup.h"
#include "lobby/UIDiary.h"
#include "lobby/UIDiaryIllust.h"
#include "lobby/UIDiaryPuzzlePiece.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "story/SoundManager.h"

using Tirvex::GameManager;

namespace {
// This is only a colour. The buttons still receive touches, so their handlers have to repeat the
// check.
constexpr platform::Color kDISABLED_TINT{0.55f, 0.55f, 0.6f, 1};

void PlayTouch() {
  Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Touch_01);
}

// Reply callbacks use this instead of keeping a pointer to the page, since the diary may have been
// closed while the request was under way; then nothing is done.
void RefreshShownPuzzle() {
  if (auto* diary = GameManager::Instance().GetObject<UIDiary>())
    if (auto* puzzle = diary->Puzzle()) puzzle->Refresh();
}
}  // namespace

// Duplicates {2, 0, 3} with a need of 4 give {2, 0, 2}; with a need of 6 one is still missing, so
// the result is empty. Negative entries count as 0. A successful result is as long as the input,
// with zeros for pieces that give nothing, so its indexes still match the pieces.
std::vector<int32_t> UIDiaryPuzzle::ExchangeWalk(const std::vector<int32_t>& duplicates,
                                                 int32_t need) {
  if (need <= 0) return {};
  std::vector<int32_t> taken(duplicates.size(), 0);
  int32_t missing = need;
  for (size_t i = 0; i < duplicates.size() && missing > 0; ++i) {
    taken[i] = std::min(std::max(duplicates[i], 0), missing);
    missing -= taken[i];
  }
  if (missing > 0) return {};
  return taken;
}

bool UIDiaryPuzzle::IsComplete(const std::vector<bool>& owned) {
  for (bool o : owned)
    if (!o) return false;
  return true;
}

void UIDiaryPuzzle::Initialization() {
  // Every refresh calls this, so the guard keeps the handlers from being bound and the pieces from
  // being collected twice.
  if (m_bBound) return;
  m_bBound = true;
  m_RootOfPieces = FindPart("Pieces");
  m_RootOfFinished = FindPart("Finished");
  m_SpriteObtain = Tirvex::FindWidget<ui::Sprite>(*this, "Obtain");
  m_SpriteExchange = Tirvex::FindWidget<ui::Sprite>(*this, "Exchange");
  m_LabelCount = Tirvex::FindWidget<ui::Label>(*this, "Count");
  m_LabelDescription = Tirvex::FindWidget<ui::Label>(*this, "Description");
  BindHandler("OnTouchObtain", [this] { OnTouchObtain(); });
  BindHandler("OnTouchExchange", [this] { OnTouchExchange(); });
  BindHandler("OnTouchPicture", [this] { OnTouchPicture(); });
  if (m_RootOfPieces) m_RootOfPieces->GetComponentsInChildren(m_ListOfPiece, true);
  Tirvex::ResourceManager::Instance().LoadUIAtlas(kBUNDLE_NAME::Atlas, UIDiaryPuzzlePiece::kATLAS);
  // The atlas has to be loaded by now, as each piece sets its sprite from it. The finished picture
  // is laid only after this loop, because the item codes it uses are still 0 until the pieces have
  // read them from their names.
  for (auto* piece : m_ListOfPiece) {
    piece->Initialization();
    if (piece->BindFailed()) ReportBindFailure("Pieces (a piece)");
  }
  // The finished picture: the pieces edge to edge, in page order.
  if (m_RootOfFinished) UIDiaryIllust::LayPuzzle(*m_RootOfFinished, PieceCodes());
}

std::vector<int32_t> UIDiaryPuzzle::PieceCodes() const {
  std::vector<int32_t> codes;
  for (auto* piece : m_ListOfPiece) codes.push_back(piece->ItemCode());
  return codes;
}

bool UIDiaryPuzzle::Complete() const {
  std::vector<bool> owned;
  for (auto* piece : m_ListOfPiece) owned.push_back(piece->Owned());
  return IsComplete(owned);
}

// Counts of 3, 1 and 0 add up to 2, since the first copy of a piece is not a duplicate.
int32_t UIDiaryPuzzle::DuplicateTotal() const {
  int32_t total = 0;
  for (auto* piece : m_ListOfPiece) total += UIDiaryPuzzlePiece::Duplicates(piece->Count());
  return total;
}

// The reward flag is 0 until the reward has been taken, which limits it to once.
bool UIDiaryPuzzle::CanObtain() const {
  return Complete() && DataManager::Instance().m_GameData.REWARD_PUZZLE == 0;
}

bool UIDiaryPuzzle::CanExchange() const {
  // An exchange that takes nothing (value 42 unset) would pay for nothing: never enabled.
  const int32_t need = TableManager::Instance().GetValue(Constants::kIVALUE_PUZZLE_NEED_QTY);
  // This sums the same duplicates that the exchange later walks through, so a true answer means
  // the walk can reach the needed amount.
  return need > 0 && DuplicateTotal() >= need;
}

// Binds on demand, so it can be the first call made on the page. The loose pieces and the finished
// picture exclude each other.
void UIDiaryPuzzle::Refresh() {
  Initialization();
  const bool complete = Complete();
  if (m_RootOfPieces) m_RootOfPieces->SetActive(!complete);
  if (m_RootOfFinished) m_RootOfFinished->SetActive(complete);
  for (auto* piece : m_ListOfPiece) piece->Refresh();
  if (m_SpriteObtain) m_SpriteObtain->color = CanObtain() ? platform::Color{} : kDISABLED_TINT;
  if (m_SpriteExchange)
    m_SpriteExchange->color = CanExchange() ? platform::Color{} : kDISABLED_TINT;
  if (m_LabelCount)
    m_LabelCount->SetText(Tirvex::FrameTexts::FormatFirst(
        Tirvex::FrameTexts::Get(kTEXT_DUPLICATES, true), std::to_string(DuplicateTotal())));
  if (m_LabelDescription)
    m_LabelDescription->SetText(Tirvex::FrameTexts::Get(kTEXT_DESCRIPTION, true));
}

void UIDiaryPuzzle::OnTouchObtain() {
  PlayTouch();
  if (!CanObtain()) return;
  // Several table rows may carry the puzzle's event number; each adds one item to the same
  // request.
  std::vector<Tirvex::ITEM_DATA> reward;
  for (const auto& row : Tirvex::UtilManager::Instance().ParseToBundleJson<EVENT_REWARD_DATA>(
           kBUNDLE_NAME::Scripts, kREWARD_TABLE))
    if (row.INDEX == Constants::kEVENT_PUZZLE) reward.push_back({row.ITEM_CODE, row.QTY});
  NetworkManager::Instance().ReqObtainPuzzleReward(reward, [] {
    if (auto* popup = GameManager::Instance().GetObject<UIPopup>()) {
      popup->UpdateUI(kTEXT_REWARD_SENT);
      // The popup only informs: a confirm button without an action, and no cancel button.
      popup->UpdateConfirmBtn(true, nullptr);
      popup->UpdateCancelBtn(false, nullptr);
      popup->Show();
    }
    RefreshShownPuzzle();
  });
}

// With counts {3, 1, 2} the duplicates are {2, 0, 1}; a need of 3 sends two of the first piece and
// one of the third. Only duplicates are offered, so at least one of each owned piece remains.
void UIDiaryPuzzle::OnTouchExchange() {
  PlayTouch();
  if (!CanExchange()) return;
  std::vector<int32_t> duplicates;
  for (auto* piece : m_ListOfPiece)
    duplicates.push_back(UIDiaryPuzzlePiece::Duplicates(piece->Count()));
  const auto taken = ExchangeWalk(
      duplicates, TableManager::Instance().GetValue(Constants::kIVALUE_PUZZLE_NEED_QTY));
  NetworkManager::ItemDictionary exchange;
  // The walk's result is either empty or one entry per piece, so the index stays within the list.
  // Zero amounts are left out of the request.
  for (size_t i = 0; i < taken.size(); ++i)
    if (taken[i] > 0) exchange.emplace_back(m_ListOfPiece[i]->ItemCode(), taken[i]);
  if (exchange.empty()) return;
  NetworkManager::Instance().ReqExchangePuzzlePiece(exchange, [] { RefreshShownPuzzle(); });
}

void UIDiaryPuzzle::OnTouchPicture() {
  // Checked before the sound, so touching an unfinished picture is silent.
  if (!Complete()) return;
  PlayTouch();
  UIDiaryIllust::OpenPuzzle(PieceCodes());
}
