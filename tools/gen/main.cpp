// ombrelune-gen: draws the built-in placeholder pictures and synthesises the placeholder
// sounds into a resource folder at build time, so the repository holds no large binaries; with
// --content it draws the sample game's content pictures and sounds into a content source
// folder instead. The built-in resources include the intro clip, encoded with FFmpeg.
// Usage: ombrelune-gen <output folder>
//        ombrelune-gen --content <content folder> [--contact-sheet <file.png>]
//        ombrelune-gen --contact-sheet <file.png>
//        ombrelune-gen --intro <folder>
//        ombrelune-gen --icons <folder> <name>
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "AtlasPacker.h"
#include "Content.h"
#include "Generators.h"
#include "Output.h"
#include "Sounds.h"

namespace {

// The clip has no words but the Latin word mark, so every language folder the game looks in
// ("Video/<language>/Intro") gets the same one.
void WriteIntroVideo(gen::Output& out) {
  std::string error;
  std::vector<uint8_t> clip = gen::IntroClip(error);
  if (clip.empty()) {
    out.AddError("Video/English/Intro.mkv: " + error);
    return;
  }
  for (const char* language : {"English", "Korean"})
    out.Write(std::string("Video/") + language + "/Intro.mkv", clip);
}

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
  for (const gen::SoundFile& sound : gen::BuildSounds()) {
    out.Write(sound.path, sound.wav);
    // The content names the title music by the key "TITLE".
    if (sound.path == "Sound/BGM/Title.wav") out.Write("Sound/BGM/TITLE.wav", sound.wav);
  }
  for (const gen::SoundFile& sound : gen::BuildInterfaceEffects()) out.Write(sound.path, sound.wav);
  gen::WriteBuiltInPictures(out);
  WriteIntroVideo(out);
}

int Usage(const char* self, bool error) {
  std::fprintf(error ? stderr : stdout,
               "Usage: %s <output folder>\n"
               "       %s --content <content folder> [--contact-sheet <file.png>]\n"
               "       %s --contact-sheet <file.png>\n"
               "       %s --intro <folder>\n"
               "       %s --icons <folder> <name>\n"
               "Writes the built-in placeholder atlas, pictures and sounds; with --content, the "
               "sample game's content pictures and sounds laid out as <bundle>/<path>; with "
               "--contact-sheet, an overview picture of the cast, places and illustrations; with "
               "--intro, the intro clip as numbered PNG frames, a WAVE sound track and the encoded "
               "Intro.mkv; with "
               "--icons, the application icon as <folder>/hicolor/<N>x<N>/apps/<name>.png. Files "
               "whose content is unchanged are left alone.\n",
               self, self, self, self, self);
  return error ? 2 : 0;
}

int Finish(const gen::Output& out, const std::string& where) {
  for (const std::string& error : out.Errors())
    std::fprintf(stderr, "ombrelune-gen: %s\n", error.c_str());
  if (!out.Errors().empty()) return 1;
  std::printf("ombrelune-gen: %d written, %d unchanged in %s\n", out.Written(), out.Unchanged(),
              where.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* self = argc > 0 ? argv[0] : "ombrelune-gen";
  std::string resources, content, sheet, intro, icons, iconName;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') return false;
      into = argv[++i];
      return true;
    };
    if (arg == "--help" || arg == "-h") return Usage(self, false);
    if (arg == "--content") {
      if (!value(content)) return Usage(self, true);
    } else if (arg == "--contact-sheet") {
      if (!value(sheet)) return Usage(self, true);
    } else if (arg == "--intro") {
      if (!value(intro)) return Usage(self, true);
    } else if (arg == "--icons") {
      if (!value(icons) || !value(iconName)) return Usage(self, true);
    } else if (!arg.empty() && arg[0] != '-' && resources.empty()) {
      resources = arg;
    } else {
      return Usage(self, true);
    }
  }
  const int modes =
      !resources.empty() + (!content.empty() || !sheet.empty()) + !intro.empty() + !icons.empty();
  if (modes != 1) return Usage(self, true);

  SDL_SetMainReady();
  // Only the PNG codec is needed: pictures are drawn in memory, no display is opened.
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
    std::fprintf(stderr, "ombrelune-gen: %s (using the built-in PNG writer)\n", IMG_GetError());

  int rc = 0;
  if (!resources.empty()) {
    gen::Output out(resources);
    Generate(out);
    rc = Finish(out, resources);
  }
  if (!content.empty()) {
    const auto start = std::chrono::steady_clock::now();
    gen::Output out(content);
    gen::GenerateContent(out);
    rc = Finish(out, content);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("ombrelune-gen: content drawn in %.1f s\n", seconds);
  }
  if (rc == 0 && !sheet.empty()) {
    const std::filesystem::path path(sheet);
    gen::Output out(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."));
    out.WritePng(path.filename().string(), gen::ContactSheet());
    rc = Finish(out, sheet);
  }
  if (!intro.empty()) {
    gen::Output out(intro);
    gen::WriteIntroClip(out);
    std::string error;
    std::vector<uint8_t> clip = gen::IntroClip(error);
    if (clip.empty())
      out.AddError("Intro.mkv: " + error);
    else
      out.Write("Intro.mkv", clip);
    rc = Finish(out, intro);
  }
  if (!icons.empty()) {
    gen::Output out(icons);
    for (int size : gen::AppIconSizes()) {
      const std::string n = std::to_string(size);
      out.WritePng("hicolor/" + n + "x" + n + "/apps/" + iconName + ".png", gen::AppIcon(size));
    }
    rc = Finish(out, icons);
  }
  IMG_Quit();
  return rc;
}
