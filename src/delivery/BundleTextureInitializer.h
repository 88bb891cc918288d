#pragma once
// Fills a texture of a layout from bundle Textures once the layout is built: the picture
// m_sTexturePath + m_sTextureName + ".png". Runs once; the texture defaults to the node's own.
#include <string>

#include "platform/ui/Component.h"

namespace ui {
class Texture;
}

namespace Tirvex {

class BundleTextureInitializer : public ui::Behaviour {
 public:
  ui::Texture* m_Texture = nullptr;
  std::string m_sTexturePath;
  std::string m_sTextureName;

  // Loads and sets now; true when the picture was found.
  bool Apply();
  void Update(const platform::FrameTime& time) override;
  bool Done() const { return m_bDone; }
  std::string EntryPath() const { return m_sTexturePath + m_sTextureName + ".png"; }

 private:
  bool m_bDone = false;
};

}  // namespace Tirvex
