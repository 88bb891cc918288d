#pragma once
// One entry of the store catalogue, built from a shop row with a store product number: the
// Android and iOS product numbers in decimal, and whether the row is non-consumable (carried
// only; the catalogue sells every product as a consumable).
#include <string>

struct ProductData {
  std::string AOS_ID;
  std::string IOS_ID;
  bool NONCONSUMABLES = false;
};
