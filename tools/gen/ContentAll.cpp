// What the content folder receives, bundle by bundle.
#include "AtlasPacker.h"
#include "Characters.h"
#include "Content.h"

namespace gen {

void GenerateContent(Output& out) {
  (void)out;
}

std::vector<SoundFile> BuildInterfaceEffects() {
  return {};
}

void WriteTitleLogos(Output& out) {
  (void)out;
}

void WriteIntroClip(Output& out) {
  (void)out;
}

}  // namespace gen
