#pragma once
// The validation screen between start-up and sign-in. It runs one chain: fetch the server
// configuration, refuse an outdated build (the store popup, for good), find which content
// bundles are missing from the cache, ask before downloading them (with their size), download
// them one at a time while the intro video plays (progress bar with the bytes and the count),
// reset the bundle manager and load every bundle from the cache, then hand over to the title
// screen with SuccessValidation. Any failure shows the network error popup; confirming it starts
// the chain again from the server configuration. Declining the download quits.
//
// The stored content version (CONFIG_DATA.BUNDLE_VERSION) changes only once every download of
// the new version is done, so a start cut off in the middle resumes the next time; a new version
// clears the old version's cache first.
//
// Template nodes: "Video" (the video camera root, with a texture), "Progress" (root) with
// "Progress/Bar" (filled sprite), "Progress/Description", "Progress/Percent" and
// "Progress/Count" (labels), "Complete" (shown with its animation "Complete" when loading ends
// while the video still plays), and "Skip" (button, OnTouchSkip).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "delivery/BundleManager.h"
#include "delivery/ContentAddress.h"
#include "frame/TxLayer.h"
#include "platform/Video.h"

namespace ui {
class Label;
class Node;
class Sprite;
class Texture;
}  // namespace ui

class UIValidClient : public Tirvex::TxLayer {
 public:
  enum class kSTATE : int { Idle = 0, Downloading = 1, Loading = 2 };

  static constexpr const char* kINTRO_VIDEO_PATH = "Video/{0}/{1}";
  static constexpr const char* kINTRO_VIDEO_NAME = "Intro";
  static constexpr int kTEXT_DOWNLOAD_QUESTION = 600021;
  static constexpr int kTEXT_NEED_NEW_VERSION = 600246;
  static constexpr int kTEXT_DOWNLOADING = 900034;
  static constexpr int kTEXT_LOADING = 900035;
  // The description line: "Downloading {0}% ({1}/{2})" and "Loading...".
  static constexpr int kTEXT_DOWNLOAD_PROGRESS = 620063;
  static constexpr int kTEXT_LOAD_PROGRESS = 620064;

  // --- bound to the template
  ui::Node* m_RootOfProgress = nullptr;
  ui::Sprite* m_SpriteProgress = nullptr;
  ui::Node* m_RootOfComplete = nullptr;
  ui::Label* m_LabelDescription = nullptr;
  ui::Label* m_LabelProgress = nullptr;
  ui::Label* m_LabelCount = nullptr;
  ui::Texture* m_TextureVideo = nullptr;
  ui::Node* m_RootOfVideo = nullptr;
  ui::Node* m_RootOfSkip = nullptr;

  // --- state
  int m_CurProgressIndex = 0;
  int m_MaxProgressIndex = 0;
  // While loading: the share (0..1) of the bundle that is loading now.
  float m_fLoadShare = 0;
  kSTATE m_State = kSTATE::Idle;
  int m_MaxSize = 0;
  std::optional<std::vector<int>> m_BundleSizes;
  int curIndex = 0;

  ~UIValidClient() override;

  void Initialization() override;
  void DisposeObject() override;
  void Update(const platform::FrameTime& time) override;

  // --- the chain
  void ReqGetServerData();
  bool CheckOldVersion();
  void LoadServerBundleData();
  void ShowDownloadPopup();
  void ServerBundleDownload();
  void LoadServerBundle();
  void ProceedToTheNext();
  void ShowBundleError();
  void ShowVideo();

  // --- progress
  void UpdateProgress(float per);
  void UpdateLoadProgress(float per);
  void UpdateProgressCount();

  // --- handlers
  void OnTouchSkip();
  void OnVideoFinished();
  bool IsDownloading() const { return m_State == kSTATE::Downloading; }

  // Whether the video player is enabled and still playing (tests read it too).
  bool IsVideoPlaying() const;
  // The language folder of the intro clip for the current language.
  static std::string VideoLanguageFolder();

 private:
  void OnServerData();
  void OnBundleResult(Tirvex::BundleManager::kRESULT_TYPE result);
  void OpenStorePage();
  ui::Node* Bind(const char* path);
  template <typename T>
  T* BindWidget(const char* path);

  std::unique_ptr<platform::VideoPlayer> m_VideoPlayer;
  bool m_bVideoEnabled = false;
  bool m_bVideoEndSent = false;
  // The content address being found (the built-in content may have to be built first).
  Tirvex::ContentAddress m_ContentAddress;
  bool m_bWaitingForAddress = false;
  int m_nPendingVersion = 0;
  // Whether the chain has been handed over or given up (popped without notifying).
  bool m_bStopped = false;
  // Callbacks handed to managers and popups hold this weakly.
  std::shared_ptr<UIValidClient*> m_Self;
};
