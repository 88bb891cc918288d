/*
 * Shares a picture of an outfit, an illustration or the puzzle to Twitter or Instagram and claims
 * a reward for the first share on each network. The static Open methods push a fresh popup, and
 * the matching Update method stores what is shared before Refresh draws the picture and the reward
 * markers. A successful post leads to ClaimReward, whose server request updates the player's
 * record and hides the marker. Answers can arrive after the popup has closed, so the callbacks
 * reach it through a weak reference to m_Self.
 */
#include "lobby/UISharePopup.h"

#include "content/ResourceManager.h"
#include "content/TableManager.h"
#include "frame/FindWidget.h"
#include "frame/FrameSounds.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "frame/UIPopup.h"
#include "lobby/UIDiary.h"
#include "lobby/UIDiaryIllust.h"
#include "localization/Language.h"
#include "localization/LocalizationSettings.h"
#include "localization/TextManager.h"
#include "platform/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Texture.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "services/ShareInstagram.h"
#include "services/TwitterManager.h"
#include "story/SoundManager.h"
#include "story/StoryManager.h"

using Tirvex::GameManager;

namespace {
// Added to the popup's character number to get the character code: 3 becomes 103.
constexpr int32_t kSTORY_CHARACTER_BASE = 100;

// Part of the picture's file name. Types other than 3 and 4 use the ending's name.
const char* EpisodeTypeName(int32_t episodeType) {
  switch (episodeType) {
    case 3:
      return "Patrol";
    case 4:
      return "NightWatch";
    default:
      return "Ending";
  }
}

std::string ShareFolder() {
  return DataManager::Instance().GetShareIllustLanguagePath();
}

UISharePopup* Push() {
  auto& gm = GameManager::Instance();
  // A popup still registered is removed first, so each opening starts with a newly initialized
  // one.
  if (gm.HasKey<UISharePopup>()) gm.Pop<UISharePopup>();
  gm.Push<UISharePopup>(UISharePopup::kPREFAB);
  return gm.GetObject<UISharePopup>();
}
}  // namespace

std::string UISharePopup::IllustPicturePath(int32_t charIndex, int32_t episodeType) {
  // Character 3 with episode type 4 gives "cha_3_NightWatch.png" in the language's share folder.
  return ShareFolder() + "cha_" + std::to_string(charIndex) + "_" + EpisodeTypeName(episodeType) +
         ".png";
}

std::string UISharePopup::PuzzlePicturePath() {
  return ShareFolder() + "Puzzle.png";
}

int32_t UISharePopup::WornClothes() {
  const DataManager& data = DataManager::Instance();
  if (const int32_t worn = data.EquipClothesCode(); worn != 0) return worn;
  // Nothing chosen: the player wears the first outfit owned (the uniform of a new player).
  for (const CostumeTableData& row : TableManager::Instance().ListOfCostumeData())
    if (!row.ACCESSORY && data.HasItem(row.ITEM_CODE, 1)) return row.ITEM_CODE;
  // No outfit is owned: the popup is still opened, with code 0.
  return 0;
}

void UISharePopup::OpenClothes() {
  if (auto* popup = Push()) popup->UpdateClothesUI(WornClothes());
}

void UISharePopup::OpenIllust(int32_t charIndex, int32_t episodeType) {
  if (auto* popup = Push()) popup->UpdateIllustUI(charIndex, episodeType);
}

void UISharePopup::OpenPuzzle() {
  if (auto* popup = Push()) popup->UpdatePuzzleUI();
}

void UISharePopup::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = true;
  m_Texture = Tirvex::FindWidget<ui::Texture>(*this, "Frame/Picture");
  m_RootOfTwitterReward = FindPart("Frame/Twitter/Reward");
  m_LabelOfTwitterReward = Tirvex::FindWidget<ui::Label>(*this, "Frame/Twitter/Reward/Label");
  m_RootOfInstagramReward = FindPart("Frame/Instagram/Reward");
  m_LabelOfInstagramReward = Tirvex::FindWidget<ui::Label>(*this, "Frame/Instagram/Reward/Label");
  if (!m_Texture || !m_RootOfTwitterReward || !m_LabelOfTwitterReward || !m_RootOfInstagramReward ||
      !m_LabelOfInstagramReward) {
    ReportBindFailure("the share popup misses a node of its template");
    return;
  }
  // Reached only when the nodes above were all found; otherwise the handlers stay unbound.
  BindHandler("OnBtnTwitter", [this] { OnBtnTwitter(); });
  BindHandler("OnBtnInstagram", [this] { OnBtnInstagram(); });
  BindHandler("OnTouchClose", [this] { OnEscapeEvent(); });
}

// Clears the pointer that pending share callbacks look through. Their weak reference can still
// lock while this object exists, so they test the pointer too and leave a disposed popup alone.
void UISharePopup::DisposeObject() {
  *m_Self = nullptr;
  if (m_Texture) m_Texture->SetImage(nullptr);
  TxLayer::DisposeObject();
}

void UISharePopup::OnEscapeEvent() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_02);
  // Closing removes the popup instead of hiding it, which fits Push creating a new one each time.
  GameManager::Instance().Pop<UISharePopup>();
}

// Like the other two Update methods, sets the type and code before Refresh, because the reward
// markers are worked out from them.
void UISharePopup::UpdateClothesUI(int32_t code) {
  m_Type = kTYPE::Clothes;
  m_SharedCode = code;
  m_PicturePath = TwitterManager::ClothesPicturePath(
      code, LocalizationSettings::Instance().IsCurrentLanguage(Language::Japanese));
  Refresh(Constants::kIVALUE_SHARED_CLOTHES_REWARD);
}

void UISharePopup::UpdateIllustUI(int32_t code, int32_t episodeType) {
  m_Type = kTYPE::Illust;
  m_SharedCode = code;
  m_EpisodeType = episodeType;
  m_PicturePath = IllustPicturePath(code, episodeType);
  Refresh(Constants::kIVALUE_SHARED_ILLU_REWARD);
}

void UISharePopup::UpdatePuzzleUI() {
  m_Type = kTYPE::Puzzle;
  // There is a single puzzle picture, so no code tells it apart.
  m_SharedCode = 0;
  m_PicturePath = PuzzlePicturePath();
  Refresh(Constants::kIVALUE_SHARED_PUZZLE_REWARD);
}

// The record keeps illustration shares by ending index, not by character, so the character and
// episode type are turned into one here. Other types yield 0.
int32_t UISharePopup::EndingIndex() const {
  if (m_Type != kTYPE::Illust) return 0;
  return StoryManager::Instance().GetEndingIndex(m_SharedCode + kSTORY_CHARACTER_BASE,
                                                 static_cast<Tirvex::kEPISODE_TYPE>(m_EpisodeType));
}

// True while this content has not been shared on this network. The two networks are recorded
// separately, so one outfit can earn a reward on each.
bool UISharePopup::IsRewardOpen(kSHARE_TYPE network) const {
  const DataManager& data = DataManager::Instance();
  const bool twitter = network == kSHARE_TYPE::Twitter;
  switch (m_Type) {
    case kTYPE::Clothes:
      return twitter ? !data.HasSharedTwitterClothes(m_SharedCode)
                     : !data.HasSharedInstagramClothes(m_SharedCode);
    case kTYPE::Puzzle:
      return (twitter ? data.m_GameData.SHARED_PUZZLE : data.m_GameData.SHARED_INSTAGRAM_PUZZLE) ==
             0;
    case kTYPE::Illust: {
      const int32_t index = EndingIndex();
      // Without an ending index no share could be recorded, so no reward is offered.
      return index != 0 &&
             (twitter ? !data.HasSharedTwitterIllu(index) : !data.HasSharedInstagramIllu(index));
    }
  }
  return false;
}

void UISharePopup::Refresh(int rewardValueKey) {
  if (!m_Texture) return;
  auto picture =
      Tirvex::ResourceManager::Instance().LoadBundleResource<Tirvex::ResourceManager::ImagePtr>(
          kBUNDLE_NAME::Textures, m_PicturePath);
  // A missing picture is only logged; the reward labels and markers below are still updated.
  if (!picture) platform::LogWarning("sharing: " + m_PicturePath + " is not in the bundles");
  m_Texture->SetImage(std::move(picture));
  // Both networks pay the same amount, read from the value row of the shared type, so one text
  // serves both labels.
  const std::string label = Tirvex::FrameTexts::FormatFirst(
      TextManager::Instance().GetBundleText(kTEXT_REWARD),
      std::to_string(TableManager::Instance().GetValue(rewardValueKey)));
  m_LabelOfTwitterReward->SetText(label);
  m_LabelOfInstagramReward->SetText(label);
  m_RootOfTwitterReward->SetActive(IsRewardOpen(kSHARE_TYPE::Twitter));
  m_RootOfInstagramReward->SetActive(IsRewardOpen(kSHARE_TYPE::Instagram));
}

void UISharePopup::OnBtnTwitter() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  // Held weakly, so a pending post does not keep the popup's pointer alive; the answer is dropped
  // if the popup is gone.
  std::weak_ptr<UISharePopup*> self = m_Self;
  auto done = [self](bool success) {
    if (auto alive = self.lock(); alive && *alive && success)
      (*alive)->ClaimReward(kSHARE_TYPE::Twitter);
  };
  TwitterManager& twitter = TwitterManager::Instance();
  // An outfit is tweeted by its code alone, so no picture is loaded here for it.
  if (m_Type == kTYPE::Clothes) {
    twitter.TweetForClothes(m_SharedCode, done);
    return;
  }
  // Posting takes the picture's bytes, whereas Refresh loads it as an image to display.
  auto picture = Tirvex::ResourceManager::Instance().LoadBundleResourceBytes(kBUNDLE_NAME::Textures,
                                                                             m_PicturePath);
  if (!picture) {
    platform::LogWarning("sharing: " + m_PicturePath + " is not in the bundles");
    // Nothing was posted, so the callback is not handed over and no reward is claimed.
    return;
  }
  if (m_Type == kTYPE::Puzzle)
    twitter.Tweet(*picture, done);
  else
    twitter.Tweet(m_SharedCode, m_EpisodeType, *picture, done);
}

void UISharePopup::OnBtnInstagram() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  auto picture = Tirvex::ResourceManager::Instance().LoadBundleResourceBytes(kBUNDLE_NAME::Textures,
                                                                             m_PicturePath);
  if (!picture) {
    platform::LogWarning("sharing: " + m_PicturePath + " is not in the bundles");
    return;
  }
  std::weak_ptr<UISharePopup*> self = m_Self;
  ShareInstagram::Instance().Post(*picture, [self](ShareInstagram::kPOST_RESULT result) {
    // A missing app is the one failure the player is told about. This branch uses no part of the
    // share popup, so the message appears even if that has been closed.
    if (result == ShareInstagram::kPOST_RESULT::NotFoundApp) {
      if (auto* popup = GameManager::Instance().GetObject<UIPopup>()) {
        popup->UpdateUI(kTEXT_NO_INSTAGRAM);
        popup->UpdateConfirmBtn(true, {}, Tirvex::FrameTexts::kTEXT_CONFIRM, true);
        popup->SetIgnoreBackgroundEvent(true);
        popup->Show();
      }
      return;
    }
    // Other failures end silently, with the reward still open for another try.
    if (result != ShareInstagram::kPOST_RESULT::Success) return;
    if (auto alive = self.lock(); alive && *alive) (*alive)->ClaimReward(kSHARE_TYPE::Instagram);
  });
}

// The first-share reward of the network, when it is still open; a picture shared before is
// posted again but claims nothing.
void UISharePopup::ClaimReward(kSHARE_TYPE network) {
  // Tested when the post succeeds, not when the button is touched, so a reward claimed in the
  // meantime is not requested again.
  if (!IsRewardOpen(network)) return;
  const int32_t type = static_cast<int32_t>(network);
  const bool twitter = network == kSHARE_TYPE::Twitter;
  std::weak_ptr<UISharePopup*> self = m_Self;
  // Runs once the server has answered. The sound plays even if the popup has closed by then; only
  // the marker needs it alive.
  auto hideMarker = [self, twitter] {
    Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::GetItem);
    if (auto alive = self.lock(); alive && *alive)
      (twitter ? (*alive)->m_RootOfTwitterReward : (*alive)->m_RootOfInstagramReward)
          ->SetActive(false);
  };
  NetworkManager& net = NetworkManager::Instance();
  switch (m_Type) {
    case kTYPE::Clothes: {
      // Copied, so the answer is recorded for the outfit that was requested without needing the
      // popup.
      const int32_t code = m_SharedCode;
      net.ReqSharedClothes(type, code, [hideMarker, twitter, code] {
        // The record changes only in the answer, so a request that never reaches this callback
        // leaves the reward open. The value stored under the outfit's code is 0, unlike the
        // puzzle's flag, where 0 means not yet shared.
        GAME_DATA& r = DataManager::Instance().m_GameData;
        (twitter ? r.SHARED_CLOTHES : r.SHARED_INSTAGRAM_CLOTHES)[code] = 0;
        hideMarker();
      });
      break;
    }
    case kTYPE::Puzzle:
      net.ReqSharedPuzzleIllu(type, [hideMarker, twitter] {
        GAME_DATA& r = DataManager::Instance().m_GameData;
        (twitter ? r.SHARED_PUZZLE : r.SHARED_INSTAGRAM_PUZZLE) = 1;
        hideMarker();
        // Sent after the flag is set, so the illustration screen finds the new record when it
        // reacts.
        GameManager::Instance().Notify<UIDiaryIllust>(UIDiaryIllust::kNOTIFY::SharePuzzle);
      });
      break;
    case kTYPE::Illust: {
      // Not 0 here, since IsRewardOpen has already turned down an illustration without an ending
      // index.
      const int32_t index = EndingIndex();
      net.ReqSharedIllu(type, index, [hideMarker, twitter, index] {
        GAME_DATA& r = DataManager::Instance().m_GameData;
        (twitter ? r.SHARED_ILLU : r.SHARED_INSTAGRAM_ILLU)[index] = 0;
        hideMarker();
        auto& gm = GameManager::Instance();
        gm.Notify<UIDiaryIllust>(UIDiaryIllust::kNOTIFY::ShareIllust);
        // The diary hears of it as well as the illustration screen, again only after the record
        // has changed.
        gm.Notify<UIDiary>(UIDiary::kNOTIFY::RefreshAlarm);
      });
      break;
    }
  }
}
