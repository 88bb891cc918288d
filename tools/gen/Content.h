#pragma once
// The generated content: the pictures and sounds that the story, tables and screens of the
// sample game name, written into a content source folder laid out as
// <folder>/<bundle>/<resource path> (bundles: atlas, textures, sound, shop, event, dlc).
#include <string>
#include <vector>

#include "Canvas.h"
#include "Output.h"
#include "Sounds.h"

namespace gen {

// Writes every content picture, atlas and sound. `out` is rooted at the content folder.
void GenerateContent(Output& out);

// The interface effects that the built-in resources lack besides those of BuildSounds:
// Hint, PurchaseRuby, ChoiceConfirm, ChoiceSuccess, ChoiceFail and EnterEpisode, 44.1 kHz.
std::vector<SoundFile> BuildInterfaceEffects();

// Built-in pictures the content relies on: the title logo per language folder
// ("Texture/<language>.png") and the "Controls" atlas of interface states.
void WriteBuiltInPictures(Output& out);

// The intro clip (360 x 640, kIntroFps frames a second, 8 s): as numbered frames
// "Intro_0001.png" … and its sound track "Intro.wav", for people to look at; and encoded, the
// Matroska bytes the game plays (empty, with `error`, when FFmpeg cannot encode it).
constexpr int kIntroFps = 12;
int IntroFrameCount();
void WriteIntroClip(Output& out);
std::vector<uint8_t> IntroClip(std::string& error);

// One picture that shows the five characters with several faces, three backgrounds and an
// illustration, for people to look at.
Canvas ContactSheet();

}  // namespace gen
