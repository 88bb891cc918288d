#pragma once
// The pieces of the generated content, each drawn by its own file; ContentAll.cpp decides
// which names go where.
#include <functional>
#include <string>
#include <vector>

#include "AtlasPacker.h"
#include "Canvas.h"
#include "Sounds.h"

namespace gen {

// Atlas "Emotions": one sprite per emotion mark, named by the mark.
std::vector<Sprite> EmotionSprites();

// Story backgrounds, 720 x 1280. Every known place has a drawing of its own; Place() answers
// the drawing for a background name (its place is recognised from words in the name, so
// "Classroom_Night" is the classroom at night), or a calm sky for a name it cannot place.
enum class Place {
  Classroom,
  Library,
  Courtyard,
  Rooftop,
  Corridor,
  Chapel,
  Garden,
  Dormitory,
  Hall,
  Forest,
  Infirmary,
  Town,
  Sky
};
enum class TimeOfDay { Day, Evening, Night };
struct Scene {
  Place place = Place::Sky;
  TimeOfDay time = TimeOfDay::Day;
};
Scene SceneOf(const std::string& name);
Canvas DrawBackground(Scene scene, int width = 720, int height = 1280);

// Full-screen pictures of the screen effects ("Highlighting", "Fillter", "HighlightingLineH",
// "HighlightingLineV", "Suspected_1" … "Suspected_3", "Door1", "Door2").
struct NamedPicture {
  std::string name;
  Canvas picture;
};
std::vector<NamedPicture> ScreenEffectPictures();

// Story illustrations: a character (or two, or the whole cast) in a place, framed and lit for
// the moment. `mood` picks the light: warm, moonlit, tearful, festive.
enum class Mood { Warm, Moonlit, Tender, Festive, Melancholy };
struct IllustrationSpec {
  std::vector<int> cast;  // character codes, front first
  Scene scene;
  Mood mood = Mood::Warm;
  int face = 2;           // face of the first character
  bool closeUp = true;    // one character large, or several at full height
};
Canvas DrawIllustration(const IllustrationSpec& spec, int width = 720, int height = 1280);

// Icons of items by item code ("ITEM_<code>"), 128 x 128.
Canvas DrawItemIcon(int code);
// The picture the event puzzle is cut from, and one piece of it as an icon.
Canvas PuzzlePicture();
Canvas DrawPuzzlePiece(const Canvas& picture, int index, int columns, int rows);

// Title logos: the word mark over the moon emblem with a subtitle in the language.
Canvas DrawTitleLogo(const std::string& language);

// Music loops and story sound effects.
std::vector<SoundFile> BuildMusic(const std::vector<std::string>& names);
std::vector<SoundFile> BuildStoryEffects(const std::vector<std::string>& names);
// A one-shot effect by interface name (Touch_01, …, EnterEpisode), 44.1 kHz WAVE.
std::vector<uint8_t> InterfaceEffect(const std::string& name);

}  // namespace gen
