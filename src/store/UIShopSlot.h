#pragma once
// One row of the shop: a package banner (with its sale look while a sale row replaces the
// normal one: the normal row's banner, "-N%", this row's price and the normal price struck
// through) or an item row (icon, description, and the price in rubies or in the store's
// currency). Slots are pooled; a slot holds copies of its rows, so the shop table can be read
// again under it.
//
// Template nodes: "Item" with "Item/BG" (sprite), "Item/Icon" (texture), "Item/Desc" (label),
// "Item/Ruby" with "Item/Ruby/Qty" (label), "Item/Cash" with "Item/Cash/Price" (label);
// "Package" with "Package/Banner" (texture), "Package/Price" (label), "Package/Sale" holding
// "SalePrice", "DefaultPrice", "Percentage" (labels), "Package/NoneSale"; the node itself is a
// button (OnBtn) with a collider.
#include <functional>
#include <optional>
#include <vector>

#include "content/Constants.h"
#include "content/records/ShopData.h"
#include "frame/TxObject.h"

namespace ui {
class Collider;
class Label;
class Node;
class Sprite;
class Texture;
}  // namespace ui

class UIShopSlot : public Tirvex::TxObject {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_SHOP_SLOT;
  static constexpr int kTEXT_AD_REMOVAL_LINE = 600257;

  ui::Node* m_RootOfItem = nullptr;
  ui::Node* m_RootOfPackage = nullptr;
  ui::Texture* m_TextureOfIcon = nullptr;
  ui::Texture* m_TextureOfPackage = nullptr;
  ui::Sprite* m_SpriteOfItemBG = nullptr;
  ui::Label* m_LabelOfItemDesc = nullptr;
  ui::Node* m_RootOfRuby = nullptr;
  ui::Node* m_RootOfCash = nullptr;
  ui::Label* m_LabelOfRubyQty = nullptr;
  ui::Label* m_LabelOfItemPrice = nullptr;
  ui::Label* m_LabelOfPackagePrice = nullptr;
  ui::Collider* m_BoxCollider = nullptr;
  std::vector<ui::Node*> m_ListOfSaleObjects;
  std::vector<ui::Node*> m_ListOfNoneSaleObjects;
  ui::Label* m_LabelOfSalePrice = nullptr;
  ui::Label* m_LabelOfDefaultPrice = nullptr;
  ui::Label* m_LabelOfSalePercentage = nullptr;
  SHOP_DATA m_ShopData;
  std::function<void(const SHOP_DATA&)> m_TouchCallback;
  std::optional<SHOP_DATA> m_DefaultData;

  void Initialization() override;
  void UpdateUI(const SHOP_DATA& row);
  void OnBtn();
  float GetHeight() const;
  // The store's price text of a row (empty when the store does not know it).
  static std::string StorePrice(const SHOP_DATA& row);

 private:
  bool m_bBound = false;
};
