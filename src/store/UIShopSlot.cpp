/*
 * Shows one shop row in a pooled slot, either as a package banner or as an item with icon and
 * description. UpdateUI binds the template on first use, copies the row, looks up its normal
 * version if it is a sale row and fills the matching half of the template. It also sets the node's
 * size, which the shop then reads through GetHeight to stack the slots. OnBtn hands the stored row
 * to m_TouchCallback, which the shop sets after each fill.
 */
#include "store/UIShopSlot.h"

#include "content/TableManager.h"
#include "delivery/SpriteManager.h"
#include "localization/TextManager.h"
#include "platform/ui/Collider.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"
#include "server/DataManager.h"
#include "store/IAPManager.h"

namespace {
constexpr int32_t kRUBY = 5001;
constexpr int32_t kAD_REMOVAL = 6000;

std::string BundleText(int32_t code) {
  return TextManager::Instance().GetBundleText(code);
}
}  // namespace

void UIShopSlot::Initialization() {
  if (m_bBound) return;
  // Set before the lookups, so a template with missing nodes is reported once and not searched
  // again; UpdateUI then stops at BindFailed.
  m_bBound = true;
  auto find = [this](const char* path) { return GetNode()->Find(path); };
  auto label = [&](const char* path) -> ui::Label* {
    ui::Node* n = find(path);
    return n ? n->GetComponent<ui::Label>() : nullptr;
  };
  auto texture = [&](const char* path) -> ui::Texture* {
    ui::Node* n = find(path);
    return n ? n->GetComponent<ui::Texture>() : nullptr;
  };
  m_RootOfItem = find("Item");
  m_RootOfPackage = find("Package");
  m_TextureOfIcon = texture("Item/Icon");
  m_TextureOfPackage = texture("Package/Banner");
  if (ui::Node* bg = find("Item/BG")) m_SpriteOfItemBG = bg->GetComponent<ui::Sprite>();
  m_LabelOfItemDesc = label("Item/Desc");
  m_RootOfRuby = find("Item/Ruby");
  m_RootOfCash = find("Item/Cash");
  m_LabelOfRubyQty = label("Item/Ruby/Qty");
  m_LabelOfItemPrice = label("Item/Cash/Price");
  m_LabelOfPackagePrice = label("Package/NoneSale/Price");
  m_BoxCollider = GetNode()->GetComponent<ui::Collider>();
  if (ui::Node* sale = find("Package/Sale")) m_ListOfSaleObjects = {sale};
  if (ui::Node* none = find("Package/NoneSale")) m_ListOfNoneSaleObjects = {none};
  m_LabelOfSalePrice = label("Package/Sale/SalePrice");
  m_LabelOfDefaultPrice = label("Package/Sale/DefaultPrice");
  m_LabelOfSalePercentage = label("Package/Sale/Percentage");
  if (!m_RootOfItem || !m_RootOfPackage || !m_TextureOfIcon || !m_TextureOfPackage ||
      !m_SpriteOfItemBG || !m_LabelOfItemDesc || !m_RootOfRuby || !m_RootOfCash ||
      !m_LabelOfRubyQty || !m_LabelOfItemPrice || !m_LabelOfPackagePrice || !m_BoxCollider ||
      !m_LabelOfSalePrice || !m_LabelOfDefaultPrice || !m_LabelOfSalePercentage) {
    ReportBindFailure("a shop slot misses a node of its template");
    return;
  }
  BindHandler("OnBtn", [this] { OnBtn(); });
}

// Gives an empty text when there is no IAPManager, so the price label is blank.
std::string UIShopSlot::StorePrice(const SHOP_DATA& row) {
  if (!IAPManager::Exists()) return {};
  return IAPManager::Instance().GetProductPriceString(row.AOS_ID);
}

void UIShopSlot::UpdateUI(const SHOP_DATA& row) {
  Initialization();
  if (BindFailed()) return;
  m_ShopData = row;
  // A reused slot may still hold the normal row of an earlier sale, which would make this one look
  // reduced.
  m_DefaultData.reset();
  TableManager& tables = TableManager::Instance();
  // The slot counts as a sale only if both lookups succeed: the sale entry, then the normal row at
  // its DefaultIndex.
  if (const auto* sale = tables.TryGetShopSaleData(row))
    if (const SHOP_DATA* normal = tables.GetIndexShopData(sale->DefaultIndex()))
      m_DefaultData = *normal;
  auto& sprites = Tirvex::SpriteManager::Instance();
  const bool package = row.PACKAGE == 1;
  m_RootOfPackage->SetActive(package);
  m_RootOfItem->SetActive(!package);
  if (package) {
    const bool sale = m_DefaultData.has_value();
    // A sale shows the banner of the normal row, while the prices below come from both rows.
    sprites.UpdateShopBanner(m_TextureOfPackage,
                             sale ? m_DefaultData->SPRITE_NAME : row.SPRITE_NAME);
    for (ui::Node* n : m_ListOfSaleObjects) n->SetActive(sale);
    for (ui::Node* n : m_ListOfNoneSaleObjects) n->SetActive(!sale);
    if (sale) {
      // A SALE bonus of 30 shows "-30%". Other bonus types set an empty text, which also clears
      // what a reused slot showed before.
      m_LabelOfSalePercentage->SetText(row.BONUS.TYPE == SHOP_BONUS::kTYPE::SALE
                                           ? "-" + std::to_string(row.BONUS.VALUE) + "%"
                                           : "");
      m_LabelOfSalePrice->SetText(StorePrice(row));
      m_LabelOfDefaultPrice->SetText("[s]" + StorePrice(*m_DefaultData) + "[/s]");
    } else {
      m_LabelOfPackagePrice->SetText(StorePrice(row));
    }
    // The touch area is the banner.
    GetNode()->size = m_TextureOfPackage->GetNode()->size;
    m_BoxCollider->size = {0, 0};
    return;
  }
  sprites.UpdateShopIcon(m_TextureOfIcon, row.SPRITE_NAME);
  // The description's text code is derived from the product code: 1203 gives 120301.
  std::string desc = BundleText(row.CODE * 100 + 1);
  bool adRemoval = false;
  // One ad-removal item among the row's items is enough to add the extra line, except in the
  // review version.
  for (const auto& item : row.ITEM) adRemoval = adRemoval || item.ITEM_CODE == kAD_REMOVAL;
  if (adRemoval && !DataManager::Instance().IsReviewVersion())
    desc += "\n" + BundleText(kTEXT_AD_REMOVAL_LINE);
  m_LabelOfItemDesc->SetText(desc);
  const auto way = static_cast<kPAY_WAY>(row.PAY_WAY);
  // Social rows use the ruby display too, since they show an amount of rubies and have no store
  // price.
  const bool ruby = way != kPAY_WAY::Cash;
  m_RootOfRuby->SetActive(ruby);
  m_RootOfCash->SetActive(!ruby);
  if (way == kPAY_WAY::Twitter || way == kPAY_WAY::Facebook) {
    // For social rows the number is the reward, not a price: ruby items of 10 and 5 show 15, and
    // other items are ignored.
    int32_t qty = 0;
    for (const auto& item : row.ITEM)
      if (item.ITEM_CODE == kRUBY) qty += item.QTY;
    m_LabelOfRubyQty->SetText(std::to_string(qty));
  } else if (way == kPAY_WAY::Ruby) {
    m_LabelOfRubyQty->SetText(std::to_string(row.PRICE));
  } else {
    m_LabelOfItemPrice->SetText(StorePrice(row));
  }
  // The node takes the background's size, so GetHeight returns the height of the visible item.
  GetNode()->size = m_SpriteOfItemBG->GetNode()->size;
  m_BoxCollider->size = {0, 0};
}

void UIShopSlot::OnBtn() {
  if (m_TouchCallback) m_TouchCallback(m_ShopData);
}

// Valid after UpdateUI has set the size for the current row; without a node the height is 0.
float UIShopSlot::GetHeight() const {
  return GetNode() ? GetNode()->size.y : 0;
}
