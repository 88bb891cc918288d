/*
 * Builds the list of languages a player can pick and carries out a confirmed change.
 * Initialization matches the settings' list against the template's nodes and keeps the usable rows
 * in m_Rows, from which LayOut sets the geometry and RefreshRows the tint and tick. A touch goes
 * through Choose, which only moves m_ChoiceLanguage; OnTouchComfirm stores the pick, runs the
 * hooks around that step and asks RestartHook for the restart. The hooks are shared by all
 * instances of the screen, and one that is not connected is skipped.
 */
#include "localization/UILanguage.h"

#include <algorithm>

#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "localization/LocalizationSettings.h"
#include "localization/RestartHook.h"
#include "localization/TextInitializer.h"
#include "localization/TextManager.h"
#include "platform/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"

namespace {

UILanguage::Hooks g_Hooks;

// The look of a row: the pick tinted rose, the others plain cream (the accent itself is the
// confirm button's).
constexpr platform::Color kROW_TINT{1, 1, 1, 1};
constexpr platform::Color kCHOSEN_ROW_TINT{0xF6 / 255.f, 0xB8 / 255.f, 0xAE / 255.f, 1};

// Frame geometry around the rows, in UI units.
constexpr float kROW_PITCH = 100;
constexpr float kFRAME_EXTRA_HEIGHT = 330;  // title, note and confirm button
constexpr float kTITLE_FROM_TOP = 64;
constexpr float kNOTE_FROM_TOP = 112;
constexpr float kFIRST_ROW_FROM_TOP = 200;
constexpr float kCONFIRM_FROM_BOTTOM = 88;
constexpr float kCLOSE_INSET = 50;

}  // namespace

void UILanguage::SetHooks(Hooks hooks) {
  // Replaces the whole set at once, so a hook left empty in the new set is disconnected.
  g_Hooks = std::move(hooks);
}

bool UILanguage::IsOffered(Language language) {
  if (!LocalizationSettings::Instance().Find(language)) return false;
  return TextManager::Instance().CarriesLanguage(language);
}

std::vector<Language> UILanguage::OfferedLanguages() {
  std::vector<Language> offered;
  for (const LocalizationData& data : LocalizationSettings::Instance().GetLanguageList()) {
    bool seen = std::find(offered.begin(), offered.end(), data.m_Language) != offered.end();
    if (!seen && IsOffered(data.m_Language)) offered.push_back(data.m_Language);
  }
  return offered;
}

void UILanguage::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  BindHandler("OnTouchUS", [this] { OnTouchUS(); });
  BindHandler("OnTouchzhTW", [this] { OnTouchzhTW(); });
  BindHandler("OnTouchzhCN", [this] { OnTouchzhCN(); });
  BindHandler("OnTouchjaJP", [this] { OnTouchjaJP(); });
  BindHandler("OnTouchjaSpanish", [this] { OnTouchjaSpanish(); });
  BindHandler("OnTouchKorean", [this] { OnTouchKorean(); });
  BindHandler("OnTouchRussian", [this] { OnTouchRussian(); });
  BindHandler("OnTouchFrench", [this] { OnTouchFrench(); });
  BindHandler("OnTouchGerman", [this] { OnTouchGerman(); });
  BindHandler("OnTouchPortuguese", [this] { OnTouchPortuguese(); });
  BindHandler("OnTouchComfirm", [this] { OnTouchComfirm(); });
  BindHandler("OnTouchClose", [this] { OnTouchClose(); });

  ui::Node* root = GetNode();
  for (const char* path :
       {"Frame", "Frame/Title", "Frame/Note", "Frame/Close", "Frame/Confirm", "Frame/Languages"}) {
    if (!root->Find(path)) ReportBindFailure(std::string("no node '") + path + "'");
  }
  // LayOut and RefreshRows use these nodes without null checks, so a failure ends the set-up here,
  // before any row is stored.
  if (BindFailed()) return;
  TextInitializer::AttachToLabels(root);

  ui::Node* list = root->Find("Frame/Languages");
  // All rows start hidden, so a template row whose language is not offered stays out of sight; the
  // accepted ones are switched on again below.
  for (auto& child : list->Children()) child->SetActive(false);
  m_Rows.clear();
  for (const LocalizationData& data : LocalizationSettings::Instance().GetLanguageList()) {
    Language language = data.m_Language;
    // A language that the settings name twice gets one row, labelled from the entry that was
    // accepted first.
    bool listed = std::any_of(m_Rows.begin(), m_Rows.end(),
                              [&](const Row& row) { return row.language == language; });
    if (listed || !IsOffered(language)) continue;
    ui::Node* node = list->Find(localization::LanguageName(language));
    if (!node) {
      platform::LogWarning("language screen: no row for " + localization::LanguageName(language));
      continue;
    }
    ui::Node* labelNode = node->Find("Label");
    auto* label = labelNode ? labelNode->GetComponent<ui::Label>() : nullptr;
    // RefreshRows dereferences the sprite and the 'Check' of each stored row, so a row may enter
    // m_Rows only when both are present.
    if (!label || !node->GetComponent<ui::Sprite>() || !node->Find("Check")) {
      ReportBindFailure("the row '" + node->Path() + "' needs a sprite, a 'Label' and a 'Check'");
      continue;
    }
    label->SetText(data.m_Name);
    node->SetActive(true);
    m_Rows.push_back({language, node});
  }
  if (m_Rows.empty()) platform::LogWarning("language screen: no language has texts to offer");
  LayOut();
  RefreshRows();
}

void UILanguage::LayOut() {
  ui::Node* frame = GetNode()->Find("Frame");
  // Positions count from the frame's centre. Three rows give a height of 330 + 3 * 100 = 630 and a
  // top of 315, which puts the title at 251, the rows at 115, 15 and -85, and the confirm button
  // at -227.
  float height = kFRAME_EXTRA_HEIGHT + kROW_PITCH * static_cast<float>(m_Rows.size());
  frame->size.y = height;
  float top = height / 2;
  frame->Find("Title")->position.y = top - kTITLE_FROM_TOP;
  frame->Find("Note")->position.y = top - kNOTE_FROM_TOP;
  ui::Node* close = frame->Find("Close");
  close->position = {frame->size.x / 2 - kCLOSE_INSET, top - kCLOSE_INSET};
  frame->Find("Confirm")->position.y = -top + kCONFIRM_FROM_BOTTOM;
  ui::Node* list = frame->Find("Languages");
  list->position = {0, 0};
  for (size_t i = 0; i < m_Rows.size(); ++i)
    m_Rows[i].node->position = {0, top - kFIRST_ROW_FROM_TOP - kROW_PITCH * static_cast<float>(i)};
}

void UILanguage::RefreshRows() {
  Language current = LocalizationSettings::Instance().GetCurrentLanguage();
  for (const Row& row : m_Rows) {
    // The tint follows the unconfirmed pick and the tick follows the stored language, so two
    // different rows can be marked until the pick is confirmed.
    bool chosen = row.language == m_ChoiceLanguage;
    row.node->GetComponent<ui::Sprite>()->color = chosen ? kCHOSEN_ROW_TINT : kROW_TINT;
    row.node->Find("Check")->SetActive(row.language == current);
  }
}

void UILanguage::Choose(Language language) {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  if (!IsOffered(language)) return;  // no row for it; nothing to pick
  m_ChoiceLanguage = language;
  RefreshRows();
}

void UILanguage::OnTouchComfirm() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_02);
  LocalizationSettings& settings = LocalizationSettings::Instance();
  if (m_ChoiceLanguage == settings.GetCurrentLanguage()) return;
  if (g_Hooks.pushOff) g_Hooks.pushOff();
  settings.SetLanguage(m_ChoiceLanguage);
  if (g_Hooks.pushRestore) g_Hooks.pushRestore();
  if (g_Hooks.hideBanner) g_Hooks.hideBanner();
  // Comes last because loading a table keeps only the column of the language current at that
  // moment, so the new language must be stored first. If no restart is connected, the language
  // stays stored all the same.
  Tirvex::RestartHook::Request();
}

void UILanguage::OnEscapeEvent() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_02);
  // The pick lives only in this screen, so closing without confirming leaves the stored language
  // as it was.
  Tirvex::GameManager::Instance().Pop<UILanguage>();
}
