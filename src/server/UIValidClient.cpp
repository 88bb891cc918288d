/*
 * Runs validation as a chain of callbacks. The server data leads to a request for the bundle list,
 * and OnBundleResult turns its result into the download question or the load pass. Both passes
 * count bundles in ProceedToTheNext, which tells them apart by m_State; the last download goes
 * back to LoadServerBundleData for a second round, which loads once nothing is missing. m_bStopped
 * marks the end of loading, and DisposeObject reads it together with m_State to decide whether the
 * title may go on. Callbacks into the screen hold m_Self weakly and do nothing once it is cleared.
 */
#include "server/UIValidClient.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "content/Constants.h"
#include "delivery/DownloadManager.h"
#include "frame/Engine.h"
#include "frame/GameManager.h"
#include "frame/SDebug.h"
#include "frame/UIPopup.h"
#include "frame/UITitleNotify.h"
#include "localization/LocalizationSettings.h"
#include "localization/TextManager.h"
#include "platform/Device.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"
#include "platform/video/FfmpegVideoPlayer.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "server/SERVER_DATA.h"

using Tirvex::BundleManager;
using Tirvex::GameManager;

namespace {

std::string LocalText(int code) {
  return TextManager::Instance().GetLocalText(code);
}

const PlatformData& Platform() {
  return DataManager::Instance().m_ServerData.PLATFORM;
}

// A megabyte is 1048576 bytes here, so 1572864 bytes give "1.50MB".
std::string Megabytes(double bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2fMB", bytes / 1048576.0);
  return text;
}

}  // namespace

// Dropping the shared pointer alone is not enough: a callback that has already locked it keeps the
// cell alive and must still read null.
UIValidClient::~UIValidClient() {
  if (m_Self) *m_Self = nullptr;
}

ui::Node* UIValidClient::Bind(const char* path) {
  ui::Node* node = GetNode() ? GetNode()->Find(path) : nullptr;
  if (!node) ReportBindFailure(std::string("no node '") + path + "'");
  return node;
}

template <typename T>
T* UIValidClient::BindWidget(const char* path) {
  ui::Node* node = Bind(path);
  T* widget = node ? node->GetComponent<T>() : nullptr;
  // Reported only when the node exists, because Bind has already reported a missing one.
  if (node && !widget) ReportBindFailure(std::string("no widget of its kind on '") + path + "'");
  return widget;
}

void UIValidClient::Initialization() {
  TxLayer::Initialization();
  // Made before the first request, since each callback of the chain takes its weak pointer from
  // here.
  m_Self = std::make_shared<UIValidClient*>(this);
  m_RootOfProgress = Bind("Progress");
  m_SpriteProgress = BindWidget<ui::Sprite>("Progress/Bar");
  m_LabelDescription = BindWidget<ui::Label>("Progress/Description");
  m_LabelProgress = BindWidget<ui::Label>("Progress/Percent");
  m_LabelCount = BindWidget<ui::Label>("Progress/Count");
  m_RootOfComplete = Bind("Complete");
  m_RootOfVideo = Bind("Video");
  m_TextureVideo = BindWidget<ui::Texture>("Video");
  m_RootOfSkip = Bind("Skip");
  BindHandler("OnTouchSkip", [this] { OnTouchSkip(); });
  // Checked after all the bindings, so one run reports everything the template lacks. Past this
  // point the nodes are used without null checks, and the chain does not start if one is missing.
  if (BindFailed()) return;

  m_RootOfProgress->SetActive(false);
  m_LabelCount->SetText("");
  m_LabelProgress->SetText("");
  m_RootOfComplete->SetActive(false);
  m_RootOfSkip->SetActive(false);
  m_RootOfVideo->SetActive(false);
  m_bVideoEnabled = false;
  m_VideoPlayer = platform::CreateVideoPlayer();
  ReqGetServerData();
}

// --- step 1: the server configuration

void UIValidClient::ReqGetServerData() {
  std::weak_ptr<UIValidClient*> self = m_Self;
  NetworkManager::Instance().ReqGetServerData(
      [self] {
        if (auto alive = self.lock(); alive && *alive) (*alive)->ShowBundleError();
      },
      [self] {
        if (auto alive = self.lock(); alive && *alive) (*alive)->OnServerData();
      });
}

void UIValidClient::OnServerData() {
  if (m_bStopped) return;
  if (!CheckOldVersion()) {
    auto* popup = GameManager::Instance().GetObject<UIPopup>();
    if (!popup) return;
    popup->UpdateUI(LocalText(kTEXT_NEED_NEW_VERSION));
    std::weak_ptr<UIValidClient*> self = m_Self;
    popup->UpdateConfirmBtn(true, [self] {
      if (auto alive = self.lock(); alive && *alive) (*alive)->OpenStorePage();
    });
    popup->SetIgnoreBackgroundEvent(true);
    popup->Show();
    return;
  }
  LoadServerBundleData();
  GameManager::Instance().Notify<UITitle>(UITitleNotify::kNOTIFY::ShowAppOpenAd);
}

bool UIValidClient::CheckOldVersion() {
  return !DataManager::Instance().IsNeedDownloadApp();
}

// The address from the server wins over the built-in setting. With neither, nothing opens, but the
// popup is still put up again.
void UIValidClient::OpenStorePage() {
  std::string url = Platform().URL;
  if (url.empty()) url = platform::Settings::Instance().GetString("store.pageUrl");
  if (!url.empty()) platform::Device::Instance().OpenAddress(url);
  // There is no way forward in this build: the refusal stays up.
  if (auto* popup = GameManager::Instance().GetObject<UIPopup>()) {
    popup->UpdateUI(LocalText(kTEXT_NEED_NEW_VERSION));
    std::weak_ptr<UIValidClient*> self = m_Self;
    popup->UpdateConfirmBtn(true, [self] {
      if (auto alive = self.lock(); alive && *alive) (*alive)->OpenStorePage();
    });
    popup->SetIgnoreBackgroundEvent(true);
    popup->Show();
  }
}

// --- step 2: the bundle list of the version

void UIValidClient::LoadServerBundleData() {
  int version = Platform().BUNDLE_VERSION;
  auto& config = DataManager::Instance().GetConfigData();
  // With 11 stored and 12 on the server, version 11 is cleared. The stored number stays 11 until
  // all downloads are done, so a start after an interruption clears 11 again and not the part of
  // 12 already fetched.
  if (version != config.BUNDLE_VERSION) {
    BundleManager::Instance().ClearCache(config.BUNDLE_VERSION);
  }
  // The version and the flag must be in place before the Update call below, which may find the
  // address ready and use both at once.
  m_nPendingVersion = version;
  m_bWaitingForAddress = true;
  m_ContentAddress.Begin(version);
  // The address is often known at once; otherwise Update waits for it.
  Update(platform::FrameTime{});
}

void UIValidClient::Update(const platform::FrameTime& time) {
  if (m_bWaitingForAddress && m_ContentAddress.Ready()) {
    // Cleared first, so one address leads to one bundle list request, however often Update runs
    // afterwards.
    m_bWaitingForAddress = false;
    if (!m_ContentAddress.Error().empty()) {
      platform::LogError("validation: " + m_ContentAddress.Error());
      ShowBundleError();
    } else {
      auto& bundles = BundleManager::Instance();
      // For version 12 the folder is the base address followed by "AOS/12/". No separator is put
      // in between, so the base address has to bring its own slash.
      bundles.Initialization(
          m_ContentAddress.BaseUrl() + "AOS/" + std::to_string(m_nPendingVersion) + "/",
          m_nPendingVersion);
      std::weak_ptr<UIValidClient*> self = m_Self;
      bundles.ReqBundleDataFromServer(BundleManager::kBUNDLE_DATA_FILE,
                                      [self](BundleManager::kRESULT_TYPE result) {
                                        if (auto alive = self.lock(); alive && *alive)
                                          (*alive)->OnBundleResult(result);
                                      });
    }
  }
  if (m_bVideoEnabled && m_VideoPlayer) {
    m_VideoPlayer->Advance(time.unscaledDeltaTime);
    if (m_TextureVideo) m_TextureVideo->SetImage(m_VideoPlayer->Frame());
    // Finished stays true from frame to frame, so the flag limits the end of a clip to one report.
    // The report is the last step because it may pop this screen.
    if (m_VideoPlayer->Finished() && !m_bVideoEndSent) {
      m_bVideoEndSent = true;
      OnVideoFinished();
    }
  }
}

// --- step 3: the bundle manager's results

void UIValidClient::OnBundleResult(BundleManager::kRESULT_TYPE result) {
  if (m_bStopped) return;
  switch (result) {
    case BundleManager::kRESULT_TYPE::None:
      LoadServerBundle();
      break;
    // Both cases ask the same question, as the size shown comes from the bundle manager and covers
    // whatever is missing.
    case BundleManager::kRESULT_TYPE::NeedToAll:
    case BundleManager::kRESULT_TYPE::NeedToPart:
      ShowDownloadPopup();
      break;
    case BundleManager::kRESULT_TYPE::ProceedToTheNext:
      ProceedToTheNext();
      break;
    case BundleManager::kRESULT_TYPE::Error:
      ShowBundleError();
      break;
  }
}

// --- step 4: the question

void UIValidClient::ShowDownloadPopup() {
  auto* popup = GameManager::Instance().GetObject<UIPopup>();
  if (!popup) return;
  popup->UpdateUI(Ombrelune::SDebug::Format(LocalText(kTEXT_DOWNLOAD_QUESTION),
                                            {BundleManager::Instance().GetDownloadSizeToString()}));
  std::weak_ptr<UIValidClient*> self = m_Self;
  popup->UpdateCancelBtn(
      true, [] { Tirvex::Host().Quit(); }, Constants::kTEXT_CANCEL);
  popup->UpdateConfirmBtn(
      true,
      [self] {
        if (auto alive = self.lock(); alive && *alive) (*alive)->ServerBundleDownload();
      },
      Constants::kTEXT_CONFIRM);
  popup->Show();
}

// --- step 5: downloads

void UIValidClient::ServerBundleDownload() {
  if (m_bStopped) return;
  auto& bundles = BundleManager::Instance();
  // UpdateProgress returns early without these sizes, so they are taken before the first call to
  // it.
  m_BundleSizes = bundles.GetDownloadSizes();
  m_MaxSize = std::accumulate(m_BundleSizes->begin(), m_BundleSizes->end(), 0);
  curIndex = 0;
  if (m_SpriteProgress) m_SpriteProgress->fillAmount = 0;
  m_CurProgressIndex = 0;
  m_MaxProgressIndex = bundles.GetDownloadPacketCount();
  // Set before the request, because ProceedToTheNext picks its branch by this state when a bundle
  // completes.
  m_State = kSTATE::Downloading;
  UpdateProgress(0);
  UpdateProgressCount();
  ShowVideo();
  std::weak_ptr<UIValidClient*> self = m_Self;
  bundles.ReqBundleDownloadFromServer([self](float per) {
    if (auto alive = self.lock(); alive && *alive) (*alive)->UpdateProgress(per);
  });
}

// --- step 6: loads

void UIValidClient::LoadServerBundle() {
  auto& bundles = BundleManager::Instance();
  // From here on UpdateProgress does nothing, so a late byte report cannot draw over the loading
  // bar.
  m_BundleSizes.reset();
  m_CurProgressIndex = 0;
  m_MaxProgressIndex = bundles.GetLoadPacketCount();
  m_State = kSTATE::Loading;
  m_fLoadShare = 0;
  // The loading bar only moves forward, so one left full by the downloads would stay full unless
  // it is emptied here.
  if (m_SpriteProgress) m_SpriteProgress->fillAmount = 0;
  UpdateLoadProgress(0);
  if (m_MaxProgressIndex == 0) {
    // Nothing to load gives no completion to wait for.
    m_bStopped = true;
    GameManager::Instance().Pop<UIValidClient>();
    return;
  }
  std::weak_ptr<UIValidClient*> self = m_Self;
  bundles.ReqBundleLoadFromServer([self](float per) {
    if (auto alive = self.lock(); alive && *alive) (*alive)->UpdateLoadProgress(per);
  });
}

// --- step 7: one bundle done

void UIValidClient::ProceedToTheNext() {
  // Counts one finished bundle of the current pass. With three bundles, the first two calls only
  // refresh the labels and the third ends the pass.
  ++m_CurProgressIndex;
  m_fLoadShare = 0;
  bool more = m_CurProgressIndex < m_MaxProgressIndex;
  if (m_State == kSTATE::Downloading) {
    if (more) {
      m_LabelProgress->SetText(Ombrelune::SDebug::Format(LocalText(kTEXT_DOWNLOADING), {"0"}));
      UpdateProgressCount();
      return;
    }
    auto& data = DataManager::Instance();
    // Stored before the second round begins: LoadServerBundleData then finds equal versions and
    // does not clear the cache that has just been filled.
    data.GetConfigData().BUNDLE_VERSION = m_nPendingVersion;
    data.SaveConfigData();
    BundleManager::Instance().DisposeObject();
    m_State = kSTATE::Idle;
    LoadServerBundleData();
    return;
  }
  // A completion that arrives between passes ends here; the next pass sets the counter back to 0.
  if (m_State != kSTATE::Loading) return;
  if (more) {
    m_LabelProgress->SetText(Ombrelune::SDebug::Format(LocalText(kTEXT_LOADING), {"0"}));
    UpdateProgressCount();
    return;
  }
  UpdateProgressCount();
  // Must come before any pop, since DisposeObject reads it to tell finished loading from leaving
  // early.
  m_bStopped = true;
  // With the clip still running the screen stays up and offers Skip; either the touch or the end
  // of the clip then pops it.
  if (IsVideoPlaying()) {
    m_RootOfComplete->SetActive(true);
    if (auto* animator = m_RootOfComplete->GetComponent<ui::Animator>()) {
      animator->Play("Complete");
    }
    m_RootOfSkip->SetActive(true);
    return;
  }
  GameManager::Instance().Pop<UIValidClient>();
}

// --- step 8: leaving

void UIValidClient::OnVideoFinished() {
  // An active Skip button means loading is over. If the clip ends earlier, nothing happens here,
  // and ProceedToTheNext pops the screen itself when the last bundle is loaded.
  if (!m_RootOfSkip || !m_RootOfSkip->ActiveSelf()) return;
  m_RootOfVideo->SetActive(false);
  GameManager::Instance().Pop<UIValidClient>();
}

void UIValidClient::OnTouchSkip() {
  GameManager::Instance().Pop<UIValidClient>();
}

void UIValidClient::DisposeObject() {
  TxLayer::DisposeObject();
  // Cleared before packets are dropped below, so a callback run by that finds no screen to act on.
  if (m_Self) *m_Self = nullptr;
  if (m_RootOfVideo) m_RootOfVideo->SetActive(false);
  if (m_VideoPlayer) m_VideoPlayer->Stop();
  m_bVideoEnabled = false;
  bool loaded = m_bStopped && m_State == kSTATE::Loading;
  // Downloads still pending mean the content is not complete, so they are dropped and the title is
  // not notified.
  if (BundleManager::Exists() && BundleManager::Instance().GetDownloadPacketCount() > 0) {
    BundleManager::Instance().DisposePacket();
    return;
  }
  if (!loaded) {
    // Left before the content was ready (a restart): what is still queued is dropped, and the
    // title is not told to go on.
    if (BundleManager::Exists()) BundleManager::Instance().DisposePacket();
    if (Tirvex::DownloadManager::Exists()) Tirvex::DownloadManager::Instance().DisposeObject();
    return;
  }
  auto& gm = GameManager::Instance();
  // ShowVideo hides the title when downloads start, so it is brought back before it gets the
  // notification.
  gm.Show<UITitle>();
  gm.Notify<UITitle>(UITitleNotify::kNOTIFY::SuccessValidation);
}

// --- step 9: errors

void UIValidClient::ShowBundleError() {
  // m_bStopped is left alone: were it set here, OnServerData would ignore the answer to the retry.
  std::weak_ptr<UIValidClient*> self = m_Self;
  NetworkManager::Instance().ShowErrorPopup([self] {
    if (auto alive = self.lock(); alive && *alive) (*alive)->ReqGetServerData();
  });
}

// --- video

std::string UIValidClient::VideoLanguageFolder() {
  // Every language other than Korean gets the English clip.
  return LocalizationSettings::Instance().GetCurrentLanguage() == Language::Korean ? "Korean"
                                                                                   : "English";
}

void UIValidClient::ShowVideo() {
  GameManager::Instance().Hide<UITitle>();
  m_bVideoEnabled = true;
  // Reset for each showing, so a download started again after an error can report the end of its
  // clip too.
  m_bVideoEndSent = false;
  std::string clip =
      Ombrelune::SDebug::Format(kINTRO_VIDEO_PATH, {VideoLanguageFolder(), kINTRO_VIDEO_NAME});
  std::string path;
  // The first extension found wins, so an .mkv is preferred to an .mp4 of the same clip, for
  // example "Video/Korean/Intro".
  for (const char* extension : {".mkv", ".mp4", ".webm", ".ogv"}) {
    auto found = platform::Resources::Instance().LocateBuiltin(clip + extension);
    if (!found.empty()) {
      path = found.string();
      break;
    }
  }
  if (m_VideoPlayer) {
    if (path.empty()) {
      platform::LogWarning("validation: no intro clip \"" + clip + "\" in the resources");
      m_VideoPlayer->Open(clip);  // reports once and counts as finished
    } else if (m_VideoPlayer->Open(path)) {
      m_VideoPlayer->Play();
    }
  }
  m_RootOfVideo->SetActive(true);
}

bool UIValidClient::IsVideoPlaying() const {
  return m_bVideoEnabled && m_VideoPlayer && !m_VideoPlayer->Finished();
}

// --- progress

void UIValidClient::UpdateProgress(float per) {
  if (!m_BundleSizes || BindFailed()) return;
  m_RootOfProgress->SetActive(true);
  m_LabelCount->GetNode()->SetActive(false);
  m_LabelProgress->GetNode()->SetActive(false);
  // A value of 1 closes a bundle: curIndex moves to the count of finished ones and the partial
  // share drops to 0. ProceedToTheNext has to have counted the bundle by then, or its bytes are
  // missing from the sum.
  if (per == 1.f) {
    curIndex = m_CurProgressIndex;
    per = 0;
  }
  // Sums the finished bundles and adds the share of the current one. With sizes 100 and 300,
  // curIndex 1 and per 0.5, that is 100 + 150 = 250 of 400, a fill of 0.625 shown as 62%.
  const auto& sizes = *m_BundleSizes;
  int64_t downloaded = 0;
  for (int i = 0; i < curIndex && i < static_cast<int>(sizes.size()); ++i) downloaded += sizes[i];
  if (per > 0 && curIndex >= 0 && curIndex < static_cast<int>(sizes.size())) {
    downloaded += static_cast<int64_t>(per * static_cast<float>(sizes[curIndex]));
  }
  // The share is computed in float and may round up, so the sum is capped at the total. A total of
  // 0 gives an empty bar instead of a division by zero.
  downloaded = std::min<int64_t>(downloaded, m_MaxSize);
  float fill = m_MaxSize > 0 ? static_cast<float>(downloaded) / static_cast<float>(m_MaxSize) : 0;
  m_SpriteProgress->fillAmount = fill;
  m_LabelDescription->SetText(Ombrelune::SDebug::Format(
      LocalText(kTEXT_DOWNLOAD_PROGRESS),
      {std::to_string(static_cast<int>(fill * 100)), Megabytes(static_cast<double>(downloaded)),
       Megabytes(m_MaxSize)}));
}

void UIValidClient::UpdateLoadProgress(float per) {
  if (BindFailed()) return;
  m_RootOfProgress->SetActive(true);
  m_LabelDescription->SetText(LocalText(kTEXT_LOAD_PROGRESS));
  // UpdateProgress hides the count during downloads, so it has to be switched on again for
  // loading.
  m_LabelCount->GetNode()->SetActive(true);
  // The bar grows with the bundles loaded so far (a full bar at 0 of N would tell the player
  // it was done); the share of the one loading now only ever moves it forward.
  const float share = m_CurProgressIndex < m_MaxProgressIndex ? std::clamp(per, 0.f, 1.f) : 0.f;
  m_fLoadShare = std::max(m_fLoadShare, share);
  UpdateProgressCount();
}

// Moves the bar only while loading; during downloads UpdateProgress sets it from bytes. With one
// of four bundles loaded and a share of 0.5, the fill is 1.5 / 4 = 0.375. With no bundles at all
// it is 1.
void UIValidClient::UpdateProgressCount() {
  if (m_State == kSTATE::Loading && m_SpriteProgress) {
    const float share = m_CurProgressIndex < m_MaxProgressIndex ? m_fLoadShare : 0;
    const float fill =
        m_MaxProgressIndex > 0 ? std::min(1.f, (static_cast<float>(m_CurProgressIndex) + share) /
                                                   static_cast<float>(m_MaxProgressIndex))
                               : 1.f;
    m_SpriteProgress->fillAmount = std::max(m_SpriteProgress->fillAmount, fill);
  }
  if (!m_LabelCount) return;
  m_LabelCount->SetText("( " + std::to_string(m_CurProgressIndex) + " / " +
                        std::to_string(m_MaxProgressIndex) + " )");
}
