#pragma once
// The diary's full-screen viewer, in three modes: a character's illustration (title, share
// with its ruby reward, replay of the story), the finished puzzle (share with its reward) and
// a chapter picture (title only). The view button hides the buttons and title until the back
// key; the back key with them shown closes the viewer.
//
// Sharing opens the share popup through a hook set by whoever provides it; without one the
// share button is hidden.
//
// Template nodes: "Picture" (texture), "PuzzlePicture" (the finished puzzle's sprites),
// "Title" and "Reward" (labels), "Buttons" with "View" (OnTouchView), "Share" (OnTouchShare),
// "Replay" (OnTouchReplay), "Back" (OnTouchBack).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "content/Constants.h"
#include "frame/TxLayer.h"
#include "story/StoryData.h"

namespace ui {
class Label;
class Node;
class Texture;
}  // namespace ui

class UIDiaryIllust : public Tirvex::TxLayer {
 public:
  using kEPISODE_TYPE = Tirvex::kEPISODE_TYPE;
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_DIARY_ILLUST;
  enum class kNOTIFY { SharePuzzle = 0, ShareIllust = 1 };
  enum class kMODE { Illust, Puzzle, Chapter };
  static constexpr int kTEXT_TITLE_PATROL = 600220;
  static constexpr int kTEXT_TITLE_NIGHT_WATCH = 600073;
  static constexpr int kTEXT_TITLE_ENDING = 600221;
  static constexpr int kTEXT_SHARE_REWARD = 600266;

  // What the share popup is asked to share: the puzzle (code 0), or a character's
  // illustration with its share picture.
  struct ShareRequest {
    kMODE mode = kMODE::Illust;
    int32_t code = 0;
    kEPISODE_TYPE type = kEPISODE_TYPE::Ending;
    std::string sharePicture;
  };
  using ShareHook = std::function<void(const ShareRequest&)>;
  // The sharing screens set this (lobby/SharingScreens.h); the share popup notifies
  // ShareIllust or SharePuzzle after a rewarded share.
  static void SetShareHook(ShareHook hook);

  static std::string PicturePath(int32_t code, kEPISODE_TYPE type);
  // "Textures/Share/Japanese/" in Japanese, else the English folder.
  static std::string SharePicturePath(int32_t code, kEPISODE_TYPE type, bool japanese);
  static int32_t TitleText(int32_t code, kEPISODE_TYPE type);

  static void OpenIllust(int32_t code, kEPISODE_TYPE type);
  // The finished puzzle from its pieces' item codes in page order.
  static void OpenPuzzle(const std::vector<int32_t>& pieces);
  // Sets the sprites of a finished picture's children (one per piece, in order).
  static void LayPuzzle(ui::Node& picture, const std::vector<int32_t>& pieces);
  // A cleared chapter's illustration (bundle DLC), titled with the chapter's title text.
  static void OpenChapter(int32_t index);

  void Initialization() override;
  void OnEscapeEvent() override;
  void Notify(int value) override;

  void ShowIllust(int32_t code, kEPISODE_TYPE type);
  void ShowPuzzle(const std::vector<int32_t>& pieces);
  void ShowChapter(int32_t index);
  void OnTouchView();
  void OnTouchShare();
  void OnTouchReplay();

  kMODE Mode() const { return m_Mode; }
  bool ShowsReward() const;
  bool ButtonsShown() const;

 private:
  void Close();
  void RefreshReward();

  ui::Texture* m_TexturePicture = nullptr;
  ui::Node* m_RootOfPuzzlePicture = nullptr;
  ui::Label* m_LabelTitle = nullptr;
  ui::Label* m_LabelReward = nullptr;
  ui::Node* m_RootOfButtons = nullptr;
  ui::Node* m_RootOfShare = nullptr;
  ui::Node* m_RootOfReplay = nullptr;
  kMODE m_Mode = kMODE::Illust;
  int32_t m_Code = 0;
  kEPISODE_TYPE m_Type = kEPISODE_TYPE::Ending;
};
