#pragma once
// Pictures that change with content or language are not part of the screens' layouts: screens
// ask this manager for them by rule when they are filled (item icons, chapter tabs and
// pictures, lobby banners, the title logo). The name rules are exposed as plain functions so
// every screen builds the same names.
//
// Atlases come from bundle Atlas, named after the kATLAS members; pictures from the bundle
// the rule names. A scene-object singleton of the second family.
#include <cstdint>
#include <string>

#include "frame/SingletonSceneObject.h"
#include "localization/Language.h"

namespace ui {
class Sprite;
class Texture;
}  // namespace ui

namespace Tirvex {

class SpriteManager : public NewSingletonSceneObject<SpriteManager> {
 public:
  enum class kATLAS { Item = 0, DLC = 1 };

  // --- name rules
  static std::string AtlasName(kATLAS atlas);
  // "Atlas/Item.asset": the descriptor of the atlas inside its bundle.
  static std::string AtlasAssetName(kATLAS atlas);
  static std::string ItemIconName(int32_t itemCode) { return "ITEM_" + std::to_string(itemCode); }
  static std::string DLCTabName(int32_t type, int32_t character, bool on);
  static std::string DLCTypeName(int32_t type) { return "type_" + std::to_string(type); }
  // Language folder of the title logo and of the chapter thumbnails.
  static std::string TitleLogoFolder(Language language);
  static std::string DLCThumbnailFolder(Language language);
  static std::string DLCThumbnailPath(Language language, int32_t index);
  static std::string DLCIllustThumbnailPath(int32_t index, bool cleared);
  static std::string DLCIllustPath(int32_t index);
  static std::string LobbyBannerPath(Language language, const std::string& imageName);
  // Shop pictures of bundle Shop: "Shop/Icon/{language}/{sprite}.png" (item rows; French,
  // German, Portuguese, Russian and Spanish have their own, others English) and
  // "Shop/Banner/{language}/{sprite}.png" (packages; also Japanese and Korean).
  static std::string ShopIconPath(Language language, const std::string& spriteName);
  static std::string ShopBannerPath(Language language, const std::string& spriteName);
  static std::string TitleLogoPath(Language language) {
    return "Texture/" + TitleLogoFolder(language);
  }
  static std::string ButtonName(bool active) { return active ? "BTN_2_1" : "BTN_2_2"; }
  static std::string OfferwallCharacterName(int32_t type) {
    return "freecharging_cha_" + std::to_string(type);
  }
  // Size of a picture of natural size w × h shrunk (never grown) to fit maxSize × maxSize,
  // keeping its proportions; maxSize 0 keeps the natural size.
  static void FitSize(float& w, float& h, float maxSize);

  // --- operations on widgets (null widgets are ignored)
  // Loads the atlas unless the sprite already shows it; false when it cannot be had, and the
  // sprite rules below then leave the sprite as the layout made it.
  bool UpdateAtlas(ui::Sprite* sprite, kATLAS atlas);
  void UpdateItemIcon(ui::Sprite* sprite, int32_t itemCode, float maxSize = 0);
  // type and character of the chapter record.
  void UpdateDLCTab(ui::Sprite* on, ui::Sprite* off, int32_t type, int32_t character);
  void UpdateDLCType(ui::Sprite* sprite, int32_t type);
  void UpdateDLCThumbnail(ui::Texture* texture, int32_t index);
  void UpdateDLCIllustThumbnail(ui::Texture* texture, int32_t index, bool cleared);
  void UpdateDLCIllust(ui::Texture* texture, int32_t index);
  void UpdateLobbyBanner(ui::Texture* texture, int32_t type, const std::string& imageName);
  // Shown at the picture's own pixel size; false when the picture is missing.
  bool UpdateShopIcon(ui::Texture* texture, const std::string& spriteName);
  bool UpdateShopBanner(ui::Texture* texture, const std::string& spriteName);
  // A picture of the lobby strip: "Textures/Lobby/<name>.png" of bundle Textures.
  void UpdateLobbyScene(ui::Texture* texture, const std::string& name);
  // An event popup's picture "Event/{Korean|English}/<imageName>.png" of bundle Event.
  void UpdateEventImage(ui::Texture* texture, const std::string& imageName);
  // The picture of a hallway quest place: "Textures/Hallway/Hallway_<place>.png".
  void UpdateHallway(ui::Texture* texture, int32_t place);
  void UpdateTitleLogo(ui::Texture* texture);
  void UpdateButton(ui::Sprite* sprite, bool active);
  void UpdateOfferwallCharacer(ui::Sprite* sprite, int32_t type);

  // Atlas loads made (tests: an atlas already shown is not loaded again).
  int AtlasLoads() const { return m_AtlasLoads; }

 private:
  static Language CurrentLanguage();
  int m_AtlasLoads = 0;
};

}  // namespace Tirvex
