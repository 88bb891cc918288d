#pragma once
// Fills a sprite of a layout from a bundle atlas once the layout is built: loads the UI atlas
// m_sAtlasName from bundle Atlas (the ".asset" descriptor first, then the older one), then
// sets the sprite name. Runs once; the sprite defaults to the node's own.
#include <string>

#include "platform/ui/Component.h"

namespace ui {
class Sprite;
}

namespace Tirvex {

class BundleSpriteInitializer : public ui::Behaviour {
 public:
  ui::Sprite* m_Sprite = nullptr;
  std::string m_sAtlasName;
  std::string m_sSpriteName;

  // Loads and sets now; true when the atlas was found.
  bool Apply();
  void Update(const platform::FrameTime& time) override;
  bool Done() const { return m_bDone; }

 private:
  bool m_bDone = false;
};

}  // namespace Tirvex
