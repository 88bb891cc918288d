/*
 * Turns codes, languages and flags into picture names and puts the pictures on widgets. Sprite
 * methods that need an atlas go through UpdateAtlas and then pick a name in it, while most texture
 * methods build a path and load the image from a bundle through ResourceManager. When a load
 * fails, the widget keeps what it showed. The language is read at the time of the call, so a
 * widget filled earlier changes only when its method is called again.
 */
#include "delivery/SpriteManager.h"

#include <algorithm>

#include "content/Enums.h"
#include "content/ResourceManager.h"
#include "frame/EnumName.h"
#include "localization/LocalizationSettings.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"

namespace Tirvex {

std::string SpriteManager::AtlasName(kATLAS atlas) {
  // Every value other than Item gives "DLC", so a new kATLAS member needs its own case here.
  return atlas == kATLAS::Item ? "Item" : "DLC";
}

std::string SpriteManager::AtlasAssetName(kATLAS atlas) {
  return "Atlas/" + AtlasName(atlas) + ".asset";
}

std::string SpriteManager::DLCTabName(int32_t type, int32_t character, bool on) {
  // Type 2 with character 5 gives "tab_2_5_on" or "tab_2_5_off".
  return "tab_" + std::to_string(type) + "_" + std::to_string(character) + (on ? "_on" : "_off");
}

std::string SpriteManager::TitleLogoFolder(Language language) {
  // The listed languages use the folder named by LanguageName; any other value falls back to
  // "English".
  switch (language) {
    case Language::French:
    case Language::German:
    case Language::Japanese:
    case Language::Korean:
    case Language::Portuguese:
    case Language::Russian:
    case Language::Spanish:
      return localization::LanguageName(language);
    default:
      return "English";
  }
}

std::string SpriteManager::DLCThumbnailFolder(Language language) {
  // A shorter list than the logo's: French, German and Japanese take the English thumbnails.
  switch (language) {
    case Language::Korean:
    case Language::Portuguese:
    case Language::Russian:
    case Language::Spanish:
      return localization::LanguageName(language);
    default:
      return "English";
  }
}

std::string SpriteManager::DLCThumbnailPath(Language language, int32_t index) {
  return "DLC/Thumbnail/" + DLCThumbnailFolder(language) + "/" + std::to_string(index) + ".png";
}

std::string SpriteManager::DLCIllustThumbnailPath(int32_t index, bool cleared) {
  // Index 3 gives "DLC/IllustThumbnail/3_on.png" once cleared and "3_off.png" in the same folder
  // before that.
  return "DLC/IllustThumbnail/" + std::to_string(index) + "_" + (cleared ? "on" : "off") + ".png";
}

std::string SpriteManager::DLCIllustPath(int32_t index) {
  return "DLC/Illust/" + std::to_string(index) + ".png";
}

std::string SpriteManager::LobbyBannerPath(Language language, const std::string& imageName) {
  // The std::string has to come first, because a literal and the const char* from the conditional
  // cannot be added.
  return std::string("Textures/Lobby/Banner/") +
         (language == Language::Korean ? "Korean" : "English") + "/" + imageName + ".png";
}

void SpriteManager::FitSize(float& w, float& h, float maxSize) {
  // Testing the sides here also keeps a zero out of the divisions below.
  if (maxSize == 0 || w <= 0 || h <= 0) return;
  // The tighter side sets one factor for both. A 200 × 100 picture with maxSize 50 gives min(0.25,
  // 0.5) = 0.25 and becomes 50 × 25; a 40 × 20 one gives 1.25 and is left alone.
  float k = std::min(maxSize / w, maxSize / h);
  if (k >= 1) return;
  w *= k;
  h *= k;
}

Language SpriteManager::CurrentLanguage() {
  return LocalizationSettings::Instance().GetCurrentLanguage();
}

bool SpriteManager::UpdateAtlas(ui::Sprite* sprite, kATLAS atlas) {
  if (!sprite) return false;
  // Atlases are registered with the scene's assets under their member name.
  const std::string name = AtlasName(atlas);
  // The comparison is by name, so a sprite already on this atlas costs no load and does not move
  // the counter.
  if (sprite->AtlasName() == name) return true;
  // Counted before the attempt, so a load that fails is included.
  ++m_AtlasLoads;
  ResourceManager& resources = ResourceManager::Instance();
  // The second loader runs only when the first one fails, and the sprite is switched only after
  // one of them succeeds.
  if (resources.LoadNewUIAtlas(kBUNDLE_NAME::Atlas, name) ||
      resources.LoadUIAtlas(kBUNDLE_NAME::Atlas, name)) {
    sprite->SetAtlas(name);
    return true;
  }
  return false;
}

void SpriteManager::UpdateItemIcon(ui::Sprite* sprite, int32_t itemCode, float maxSize) {
  // Without its atlas the sprite keeps the layout's picture.
  if (!UpdateAtlas(sprite, kATLAS::Item)) return;
  sprite->SetSpriteName(ItemIconName(itemCode));
  // Comes after the name, since the natural size depends on the chosen picture, and before
  // FitSize, which only shrinks and therefore needs the natural size to start from. Without this
  // step an icon shrunk earlier could stay small for a larger maxSize.
  sprite->MakePixelPerfect();
  if (ui::Node* node = sprite->GetNode()) FitSize(node->size.x, node->size.y, maxSize);
}

void SpriteManager::UpdateDLCTab(ui::Sprite* on, ui::Sprite* off, int32_t type, int32_t character) {
  // The two sprites are handled separately, so a null one or a failed atlas does not keep the
  // other from being set.
  if (UpdateAtlas(on, kATLAS::DLC)) on->SetSpriteName(DLCTabName(type, character, true));
  if (UpdateAtlas(off, kATLAS::DLC)) off->SetSpriteName(DLCTabName(type, character, false));
}

void SpriteManager::UpdateDLCType(ui::Sprite* sprite, int32_t type) {
  if (UpdateAtlas(sprite, kATLAS::DLC)) sprite->SetSpriteName(DLCTypeName(type));
}

namespace {
void SetBundleTexture(ui::Texture* texture, kBUNDLE_NAME bundle, const std::string& path) {
  // Tested before the load, so a null widget causes no bundle access.
  if (!texture) return;
  // A missing picture leaves the layout's own.
  if (auto image =
          ResourceManager::Instance().LoadBundleResource<ResourceManager::ImagePtr>(bundle, path))
    texture->SetImage(std::move(image));
}
}  // namespace

void SpriteManager::UpdateDLCThumbnail(ui::Texture* texture, int32_t index) {
  SetBundleTexture(texture, kBUNDLE_NAME::DLC, DLCThumbnailPath(CurrentLanguage(), index));
}

void SpriteManager::UpdateDLCIllustThumbnail(ui::Texture* texture, int32_t index, bool cleared) {
  SetBundleTexture(texture, kBUNDLE_NAME::DLC, DLCIllustThumbnailPath(index, cleared));
}

void SpriteManager::UpdateDLCIllust(ui::Texture* texture, int32_t index) {
  SetBundleTexture(texture, kBUNDLE_NAME::DLC, DLCIllustPath(index));
}

void SpriteManager::UpdateLobbyBanner(ui::Texture* texture, int32_t /*type*/,
                                      const std::string& imageName) {
  SetBundleTexture(texture, kBUNDLE_NAME::Textures, LobbyBannerPath(CurrentLanguage(), imageName));
}

namespace {
// Unlike SetBundleTexture, this tells the caller whether the picture was found and resizes the
// widget to it. On false both the image and the size are untouched.
bool SetShopPicture(ui::Texture* texture, const std::string& path) {
  if (!texture) return false;
  auto image = ResourceManager::Instance().LoadBundleResource<ResourceManager::ImagePtr>(
      kBUNDLE_NAME::Shop, path);
  if (!image) return false;
  texture->SetImage(std::move(image));
  texture->MakePixelPerfect();
  return true;
}

// The caller passes the languages that have their own folder, because the icon and banner sets
// differ: Japanese gets its own banners but English icons.
std::string ShopFolder(Language language, std::initializer_list<Language> own) {
  for (Language l : own)
    if (l == language) return localization::LanguageName(language);
  return localization::LanguageName(Language::English);
}
}  // namespace

std::string SpriteManager::ShopIconPath(Language language, const std::string& spriteName) {
  using L = Language;
  return "Shop/Icon/" +
         ShopFolder(language, {L::French, L::German, L::Portuguese, L::Russian, L::Spanish}) + "/" +
         spriteName + ".png";
}

std::string SpriteManager::ShopBannerPath(Language language, const std::string& spriteName) {
  using L = Language;
  return "Shop/Banner/" +
         ShopFolder(language, {L::French, L::German, L::Japanese, L::Korean, L::Portuguese,
                               L::Russian, L::Spanish}) +
         "/" + spriteName + ".png";
}

bool SpriteManager::UpdateShopIcon(ui::Texture* texture, const std::string& spriteName) {
  return SetShopPicture(texture, ShopIconPath(CurrentLanguage(), spriteName));
}

bool SpriteManager::UpdateShopBanner(ui::Texture* texture, const std::string& spriteName) {
  return SetShopPicture(texture, ShopBannerPath(CurrentLanguage(), spriteName));
}

void SpriteManager::UpdateLobbyScene(ui::Texture* texture, const std::string& name) {
  SetBundleTexture(texture, kBUNDLE_NAME::Textures, "Textures/Lobby/" + name + ".png");
}

void SpriteManager::UpdateEventImage(ui::Texture* texture, const std::string& imageName) {
  const char* folder = CurrentLanguage() == Language::Korean ? "Korean" : "English";
  SetBundleTexture(texture, kBUNDLE_NAME::Event,
                   std::string("Event/") + folder + "/" + imageName + ".png");
}

void SpriteManager::UpdateHallway(ui::Texture* texture, int32_t place) {
  SetBundleTexture(texture, kBUNDLE_NAME::Textures,
                   "Textures/Hallway/Hallway_" + std::to_string(place) + ".png");
}

void SpriteManager::UpdateTitleLogo(ui::Texture* texture) {
  if (!texture) return;
  // This picture comes from LoadResourceImage instead of a bundle, and its path has no file
  // extension: a language without its own logo gives "Texture/English".
  if (auto image = ResourceManager::LoadResourceImage(TitleLogoPath(CurrentLanguage())))
    texture->SetImage(std::move(image));
}

void SpriteManager::UpdateButton(ui::Sprite* sprite, bool active) {
  // Only the name changes, so the sprite must already use an atlas that holds both button
  // pictures.
  if (sprite) sprite->SetSpriteName(ButtonName(active));
}

void SpriteManager::UpdateOfferwallCharacer(ui::Sprite* sprite, int32_t type) {
  // The atlas is left alone here too; type 3 selects "freecharging_cha_3" in whatever atlas the
  // sprite has.
  if (sprite) sprite->SetSpriteName(OfferwallCharacterName(type));
}

}  // namespace Tirvex
