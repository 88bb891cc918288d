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

// Icons of items by item code ("ITEM_<code>"), 128 x 128: gifts 2000–2006, hint 3000,
// ticket 4000, ruby 5001, advertisement removal 6000, puzzle pieces 9000–9023, the random and
// selectable boxes 9110–9112 and the characters' preference hearts 101–105.
Canvas DrawItemIcon(int code);
// A costume: clothes or an accessory of one of a few designs, in the given colour.
Canvas DrawCostumeIcon(int code, bool accessory, int style, Rgba color);
// A character card and a chat picture, for card and picture items.
Canvas DrawCardIcon(int character);
Canvas DrawPhotoIcon();
// The picture the event puzzle is cut from (an illustration of the cast), and one piece of it
// as an icon: piece i is column i mod 4 and row i / 4 of a 4 x 6 grid.
constexpr int kPuzzleColumns = 4, kPuzzleRows = 6;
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
