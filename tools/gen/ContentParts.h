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

// Sprites drawn together; an atlas is made of groups drawn in parallel.
using SpriteGroup = std::function<std::vector<Sprite>()>;

// Atlas "Portrait": talk log icons "Cha_<speaker>", map faces, diary profiles, card and chat
// portraits, the free-charging characters.
std::vector<SpriteGroup> PortraitGroups();
// Atlas "Diary": the diary's illustration thumbnails, open and locked, cut from the full
// illustrations that `illustration` answers by name; the cards' level-cap badges.
std::vector<SpriteGroup> DiaryGroups(
    const std::function<const Canvas&(const std::string&)>& illustration);
// Atlas "DM": the chat rooms' backgrounds.
std::vector<SpriteGroup> ChatBackgroundGroups();
// Atlas "DLC": chapter tabs and type badges.
std::vector<Sprite> ChapterSprites();
// Atlas "TitleCharacter": sprites "101" … "105".
std::vector<SpriteGroup> TitleCharacterGroups();
// Atlas "Lobby": the new student's body ("body", blinking "eyes_closed") and the costume
// sprites named by item code ("1000" …, "1103", "1103_1"); LobbyPlacements gives each
// sprite's centre relative to the body picture's centre, in pixels with y up.
struct CostumePlacement {
  std::string name;
  Vec offset;
};
std::vector<SpriteGroup> LobbyGroups();
std::vector<CostumePlacement> LobbyPlacements();
// The built-in atlas "Controls": auto-play buttons, button and lock states, the settings
// switch and the episode gauge's critical markers.
std::vector<Sprite> ControlSprites();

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
  Sky,
  Archive,
  Balcony,
  Ballroom,
  BellTower,
  BellTop,
  Cliff,
  StoneCorridor,
  CouncilRoom,
  Dawn,
  FencingHall,
  Festival,
  Gate,
  HeadOffice,
  Memory,
  Observatory,
  Roofs
};
enum class TimeOfDay { Day, Evening, Night };
struct Scene {
  Place place = Place::Sky;
  TimeOfDay time = TimeOfDay::Day;
};
Scene SceneOf(const std::string& name);
Canvas DrawBackground(Scene scene, int width = 720, int height = 1280);

// Full-screen pictures of the screen effects ("Highlighting", "Fillter", "HighlightingLineH",
// "HighlightingLineV", "Suspected_1" … "Suspected_3", "Door1" a door swinging open, "Door2" a
// bookshelf swinging inwards).
std::vector<std::string> ScreenEffectNames();
Canvas DrawScreenEffect(const std::string& name);

// Story illustrations: a character (or two, or the whole cast) in a place, framed and lit for
// the moment. `mood` picks the light: warm, moonlit, tearful, festive.
enum class Mood { Warm, Moonlit, Tender, Festive, Melancholy };
// Things drawn into an illustration besides the cast.
enum Prop : uint32_t {
  kLantern = 1,     // a glowing lantern held low
  kBellRings = 2,   // rings of sound spreading from the bell tower
  kRedMoon = 4,     // the eclipsed moon, red
  kComet = 8,       // a comet's silver stroke
  kMeteors = 16,    // a shower of falling stars
  kTea = 32,        // two cups of tea
  kStar = 64,       // a lit paper star hanging, and snow
  kPumpkins = 128,  // pumpkin lanterns
  kLetter = 256,    // a yellowed letter
  kKey = 512,       // a great iron key
  kWatch = 1024,    // a pocket watch
  kBell = 2048,     // the great bell above
  kBlanket = 4096,  // a blanket over two
  kFoil = 8192,     // a fencing foil raised
  kBook = 16384     // an open notebook
};
struct IllustrationPlan {
  std::vector<int> cast;  // character codes, front first
  Scene scene;
  Mood mood = Mood::Warm;
  int face = 2;         // face of the first character
  bool closeUp = true;  // one character large, or several at full height
  int body = 1;         // body picture of the first character
  uint32_t props = 0;
};
// The illustration the story names, by its name ("cha_1_Ending", "ILL_Eclipse_Bell", …); a
// name it does not know gets the cast member its digits name in a place its words name.
IllustrationPlan IllustrationFor(const std::string& name);
Canvas DrawIllustration(const IllustrationPlan& plan, int width = 720, int height = 1280);

// Icons of items by item code ("ITEM_<code>"), 128 x 128: gifts 2000–2006, hint 3000,
// ticket 4000, ruby 5001, advertisement removal 6000, puzzle pieces 9000–9023, the random and
// selectable boxes 9110–9112 and the characters' preference hearts 101–105.
Canvas DrawItemIcon(int code);
// A costume's icon: the new student wearing the clothes, or the accessory (codes 1000–1005,
// 1100–1103).
Canvas DrawCostumeIcon(int code);
// A card (by card item code) and a chat picture.
Canvas DrawCardIcon(int card);
Canvas DrawPhotoIcon();
// The picture the event puzzle is cut from (the festival poster of the bell tower), and one
// piece of it as an icon: piece i is column i mod 4 and row i / 4 of a 4 x 4 grid.
constexpr int kPuzzleColumns = 4, kPuzzleRows = 4;
const Canvas& PuzzlePicture();  // drawn once
Canvas DrawPuzzlePiece(const Canvas& picture, int index, int columns, int rows);

// Pictures with words in a language folder ("English", "Korean", "Japanese"; others read
// English): the title logo (640 x 320), lobby banners (640 x 220), shop banners (640 x 240)
// and icons (200 x 200), event pop-ups (600 x 760) and the daily pass (600 x 400), chapter
// thumbnails (400 x 300), share pictures (540 x 540), hallway places (640 x 360), card art
// (540 x 960) and chat pictures (480 x 360; tutorial pages 560 x 560; endings 720 x 1280).
Canvas DrawTitleLogo(const std::string& language);
Canvas DrawLobbyBanner(const std::string& name, const std::string& language);
// A promotion banner of the server configuration (340 x 110).
Canvas DrawPromotionBanner(const std::string& name, const std::string& language);
Canvas DrawShopBanner(const std::string& name, const std::string& language);
Canvas DrawShopIcon(const std::string& name);
Canvas DrawEventPicture(const std::string& name, const std::string& language);
Canvas DrawDailyPass();
Canvas DrawChapterThumbnail(int index, const std::string& language);
Canvas DrawSharePicture(const Canvas& illustration, const std::string& language);
Canvas DrawClothesShare(int costume, const std::string& language);
Canvas DrawHallway(int place);
Canvas DrawCardArt(int card);
Canvas DrawChatPicture(const std::string& name, const std::string& language);

// Music loops and story sound effects.
std::vector<SoundFile> BuildMusic(const std::vector<std::string>& names);
std::vector<SoundFile> BuildStoryEffects(const std::vector<std::string>& names);
// The intro clip's sound: the night theme for `seconds`, a bell toll, a fade at the end.
std::vector<uint8_t> IntroSound(float seconds);
// A one-shot effect by interface name (Touch_01, …, EnterEpisode), 44.1 kHz WAVE.
std::vector<uint8_t> InterfaceEffect(const std::string& name);

}  // namespace gen
