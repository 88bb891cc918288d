/*
 * Turns the picture fields of one story line into prefetch requests, taking folders and atlas
 * names from the presenters' own constants.
 */
#include "story/StoryPrefetch.h"

#include "content/Enums.h"
#include "content/ResourceManager.h"
#include "story/UIAnimationEffect.h"
#include "story/UIBackground.h"
#include "story/UICharacter.h"

namespace story {

void PrefetchLinePictures(const Tirvex::EPISODE_DATA& line) {
  if (!Tirvex::ResourceManager::Exists()) return;
  auto& resources = Tirvex::ResourceManager::Instance();
  // Empty and "0" both mean no background here; PlayDirection makes the same test, so "0" is not
  // turned into a file name.
  if (!line.BG.empty() && line.BG != "0")
    resources.PrefetchBundlePicture(kBUNDLE_NAME::Textures,
                                    std::string(UIBackground::kFOLDER) + line.BG + ".png");
  if (line.CHA_CODE != 0)
    resources.PrefetchUIAtlas(kBUNDLE_NAME::Atlas, UICharacter::AtlasName(line.CHA_CODE));
  if (line.CHA_MARK != 0)
    resources.PrefetchUIAtlas(kBUNDLE_NAME::Atlas, UICharacter::kEMOTION_ATLAS);
  if (!line.ANI_EFFECT.empty())
    resources.PrefetchBundlePicture(
        kBUNDLE_NAME::Textures, std::string(UIAnimationEffect::kFOLDER) + line.ANI_EFFECT + ".png");
}

}  // namespace story
