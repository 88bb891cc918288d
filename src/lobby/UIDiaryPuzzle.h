#pragma once
// The diary's puzzle page: its pieces (UIDiaryPuzzlePiece, in page order), the finished
// picture once every piece is owned, the reward of the completed puzzle (by mail, once), and
// the exchange of duplicate pieces for rubies.
//
// Template nodes (under the page's node): "Pieces" (the pieces), "Finished" (the finished
// picture, OnTouchPicture), "Obtain" (OnTouchObtain), "Exchange" (OnTouchExchange), "Count"
// and "Description" (labels).
#include <cstdint>
#include <vector>

#include "content/records/CommonData.h"
#include "frame/TxObject.h"

namespace ui {
class Collider;
class Label;
class Node;
class Sprite;
}  // namespace ui

class UIDiaryPuzzlePiece;

class UIDiaryPuzzle : public Tirvex::TxObject {
 public:
  static constexpr const char* kREWARD_TABLE = "Scripts/EVENT_REWARD";
  static constexpr int kTEXT_DUPLICATES = 800027;
  static constexpr int kTEXT_DESCRIPTION = 800039;
  static constexpr int kTEXT_REWARD_SENT = 800037;

  // --- rules
  // Walking the pieces' duplicates in page order, what each gives up so that exactly `need`
  // are taken (the last only what is still missing). None when need is not above 0 or the
  // duplicates do not reach it.
  static std::vector<int32_t> ExchangeWalk(const std::vector<int32_t>& duplicates, int32_t need);
  // An empty set counts as complete.
  static bool IsComplete(const std::vector<bool>& owned);

  void Initialization() override;
  void Refresh();
  void OnTouchObtain();
  void OnTouchExchange();
  void OnTouchPicture();

  const std::vector<UIDiaryPuzzlePiece*>& Pieces() const { return m_ListOfPiece; }
  bool Complete() const;
  int32_t DuplicateTotal() const;
  bool CanObtain() const;
  bool CanExchange() const;
  std::vector<int32_t> PieceCodes() const;

 private:
  bool m_bBound = false;
  ui::Node* m_RootOfPieces = nullptr;
  ui::Node* m_RootOfFinished = nullptr;
  ui::Sprite* m_SpriteObtain = nullptr;
  ui::Sprite* m_SpriteExchange = nullptr;
  ui::Label* m_LabelCount = nullptr;
  ui::Label* m_LabelDescription = nullptr;
  std::vector<UIDiaryPuzzlePiece*> m_ListOfPiece;
};
