// ombrelune-gen: draws the built-in placeholder pictures and synthesises the placeholder
// sounds into a resource folder at build time, so the repository holds no large binaries.
// Usage: ombrelune-gen <output folder>
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>

#include "AtlasPacker.h"
#include "Generators.h"
#include "Output.h"
#include "Sounds.h"

namespace {

void Generate(gen::Output& out) {
  gen::AtlasSheet common = gen::BuildAtlas("Common.png", gen::CommonSprites());
  if (common.ok) {
    out.WritePng("Atlas/Common.png", common.picture);
    out.Write("Atlas/Common.json", common.descriptor);
  } else {
    out.AddError("Atlas/Common.png: the sprites do not fit in one 4096 x 4096 sheet");
  }
  out.WritePng("Textures/Demo/Background.png", gen::DemoBackground());
  out.WritePng("Textures/Logo/Logo.png", gen::LogoPlate());
  for (const gen::SoundFile& sound : gen::BuildSounds()) out.Write(sound.path, sound.wav);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    std::fprintf(argc == 2 ? stdout : stderr,
                 "Usage: %s <output folder>\n"
                 "Writes the built-in placeholder atlas, pictures and sounds; files whose content "
                 "is unchanged are left alone.\n",
                 argc > 0 ? argv[0] : "ombrelune-gen");
    return argc == 2 ? 0 : 2;
  }
  SDL_SetMainReady();
  // Only the PNG codec is needed: pictures are drawn in memory, no display is opened.
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
    std::fprintf(stderr, "ombrelune-gen: %s (using the built-in PNG writer)\n", IMG_GetError());

  gen::Output out(argv[1]);
  Generate(out);
  IMG_Quit();

  for (const std::string& error : out.Errors())
    std::fprintf(stderr, "ombrelune-gen: %s\n", error.c_str());
  if (!out.Errors().empty()) return 1;
  std::printf("ombrelune-gen: %d written, %d unchanged in %s\n", out.Written(), out.Unchanged(),
              argv[1]);
  return 0;
}
