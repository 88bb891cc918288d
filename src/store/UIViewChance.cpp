/*
 * Builds one text that lists the random boxes in the shop table with each reward's share, and
 * shows it in a popup. The text is put together once, when the popup initializes, from the shop,
 * gacha and text tables; the label keeps that text until the popup closes.
 */
#include "store/UIViewChance.h"

#include <cstdio>

#include "content/TableManager.h"
#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "localization/TextManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"

namespace {
bool IsRandomBox(int32_t code) {
  return code == 9110 || code == 9111;
}
}  // namespace

void UIViewChance::Open() {
  auto& gm = Tirvex::GameManager::Instance();
  // An open popup is popped first, so a second call does not stack another one on top of it.
  if (gm.HasKey<UIViewChance>()) gm.Pop<UIViewChance>();
  gm.Push<UIViewChance>(kPREFAB);
}

std::string UIViewChance::GetShopProbString() {
  const TableManager& tables = TableManager::Instance();
  const TextManager& texts = TextManager::Instance();
  std::string out;
  for (const SHOP_DATA& row : tables.ListOfShopData()) {
    // A row with AOS_ID 0 is left out even if it holds a box.
    if (row.AOS_ID == 0) continue;
    bool hasBox = false;
    for (const auto& item : row.ITEM) hasBox = hasBox || IsRandomBox(item.ITEM_CODE);
    if (!hasBox) continue;
    out += "[b][" + texts.GetBundleText(row.CODE) + "][/b]\n";
    for (const auto& item : row.ITEM) {
      if (!IsRandomBox(item.ITEM_CODE)) continue;
      const auto rows = tables.GetGachaRewardData(item.ITEM_CODE);
      int64_t sum = 0;
      // Negative weights count as 0 here and in the share below, so a share stays between 0 and
      // 100. Weights 1, 3 and 4 sum to 8 and read 12.50%, 37.50% and 50.00%.
      for (const auto& g : rows) sum += g.PROB > 0 ? g.PROB : 0;
      for (const auto& g : rows) {
        // A box whose weights are all 0 draws nothing: every row reads 0.00%.
        const double share = sum > 0 ? double(g.PROB > 0 ? g.PROB : 0) / double(sum) * 100 : 0;
        char percent[32];
        std::snprintf(percent, sizeof percent, "%.2f", share);
        out += texts.GetBundleText(g.ITEM_CODE) + " : " + percent + "%\n";
      }
      out += "\n";
    }
    out += "\n";
  }
  const char* ws = " \t\r\n";
  out.erase(0, out.find_first_not_of(ws));
  const size_t last = out.find_last_not_of(ws);
  // When no box was listed the text is empty and last is npos, so the erase starts at 0.
  out.erase(last == std::string::npos ? 0 : last + 1);
  return out;
}

void UIViewChance::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = true;
  ui::Node* label = FindPart("Frame/Scroll/Content/Label");
  m_Label = label ? label->GetComponent<ui::Label>() : nullptr;
  if (!m_Label) {
    ReportBindFailure("Frame/Scroll/Content/Label (label)");
    return;
  }
  BindHandler("OnTouchClose", [this] { OnEscapeEvent(); });
  m_Label->SetText(GetShopProbString());
}

void UIViewChance::OnEscapeEvent() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  Tirvex::GameManager::Instance().Pop<UIViewChance>();
}
