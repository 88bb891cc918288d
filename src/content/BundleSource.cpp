/*
 * Holds one unowned pointer, so a late Uninstall() from a replaced source leaves its successor in
 * place.
 */
#include "content/BundleSource.h"

namespace Tirvex {

namespace {
BundleSource* g_Installed = nullptr;
}

BundleSource* BundleSource::Installed() {
  return g_Installed;
}

void BundleSource::Install(BundleSource* source) {
  g_Installed = source;
}

void BundleSource::Uninstall(BundleSource* source) {
  if (g_Installed == source) g_Installed = nullptr;
}

}  // namespace Tirvex
