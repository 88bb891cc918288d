/*
 * Resolves the sprite on the first update and fills blank names from the sprite itself.
 */
#include "delivery/BundleSpriteInitializer.h"

#include "content/ResourceManager.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"

namespace Tirvex {

bool BundleSpriteInitializer::Apply() {
  // Set before any early return, so Update does not retry after a failure; Apply can still be
  // called directly.
  m_bDone = true;
  if (!m_Sprite && GetNode()) m_Sprite = GetNode()->GetComponent<ui::Sprite>();
  if (!m_Sprite) return false;
  if (m_sAtlasName.empty()) m_sAtlasName = m_Sprite->AtlasName();
  if (m_sSpriteName.empty()) m_sSpriteName = m_Sprite->SpriteName();
  ResourceManager& resources = ResourceManager::Instance();
  bool found = resources.LoadUIAtlas(kBUNDLE_NAME::Atlas, m_sAtlasName) != nullptr ||
               resources.LoadNewUIAtlas(kBUNDLE_NAME::Atlas, m_sAtlasName) != nullptr;
  // The names are set even when neither atlas loaded.
  m_Sprite->Set(m_sAtlasName, m_sSpriteName);
  return found;
}

void BundleSpriteInitializer::Update(const platform::FrameTime& /*time*/) {
  if (!m_bDone) Apply();
}

}  // namespace Tirvex
