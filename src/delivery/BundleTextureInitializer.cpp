/*
 * Swaps a node's texture for a bundle image on the first frame update, or earlier when a caller
 * runs Apply directly.
 */
#include "delivery/BundleTextureInitializer.h"

#include "content/ResourceManager.h"
#include "platform/ui/Node.h"
#include "platform/ui/Texture.h"

namespace Tirvex {

bool BundleTextureInitializer::Apply() {
  // Set before any check, so Update does not retry a failed attempt; a direct Apply call still
  // tries again.
  m_bDone = true;
  if (!m_Texture && GetNode()) m_Texture = GetNode()->GetComponent<ui::Texture>();
  if (!m_Texture) return false;
  auto image = ResourceManager::Instance().LoadBundleResource<ResourceManager::ImagePtr>(
      kBUNDLE_NAME::Textures, EntryPath());
  if (!image) return false;  // keep the layout's own picture
  m_Texture->SetImage(std::move(image));
  return true;
}

void BundleTextureInitializer::Update(const platform::FrameTime& /*time*/) {
  if (!m_bDone) Apply();
}

}  // namespace Tirvex
