// Screen templates: a node tree with its components built from JSON text.
#include <string>

#include "FuzzInput.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "platform/ui/Template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog quiet;
  ui::Scene scene;
  (void)ui::Template::InstantiateFromText(scene, std::string(fuzz::Text(data, size)),
                                          "Prefabs/UI/Fuzz.json", &scene.Root());
  return 0;
}
