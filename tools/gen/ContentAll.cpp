// What the content folder receives, bundle by bundle: the names are those the sample content
// uses (content/ASSETS.md lists them). Pictures are drawn and encoded on worker threads, then
// written in a fixed order, so the output is the same on every run.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Art.h"
#include "AtlasPacker.h"
#include "Characters.h"
#include "Content.h"
#include "ContentParts.h"
#include "OggVorbis.h"
#include "Output.h"

namespace gen {

namespace {

using Bytes = std::vector<uint8_t>;

// One output of a job: a path relative to the root of the content folder and the encoded bytes.
// Empty bytes are how a job reports failure, since a job has no other way to do so: the write loop
// at the end of GenerateContent turns such an entry into an error for its path and writes nothing.
struct File {
  std::string path;
  Bytes bytes;
};

using Job = std::function<std::vector<File>()>;

// Each name is both the file name under BG/ and the key from which SceneOf picks what to draw, so
// a new background needs an entry here and a scene for it there.
const std::vector<std::string> kBackgrounds = {
    "BG_Archive",        "BG_Balcony_Moon", "BG_Ballroom",       "BG_BellTower",
    "BG_BellTower_Top",  "BG_Chapel",       "BG_Classroom",      "BG_Cliff_Path",
    "BG_Corridor_Night", "BG_CouncilRoom",  "BG_Courtyard_Dusk", "BG_Dawn",
    "BG_Dorm_Room",      "BG_FencingHall",  "BG_Festival_Night", "BG_Gate_Night",
    "BG_HeadOffice",     "BG_Infirmary",    "BG_Library",        "BG_Memory",
    "BG_Observatory",    "BG_Rooftop"};

// These names are also the keys of the illustration cache in GenerateContent. The share pictures
// ("cha_<c>_<type>") and the chapter thumbnails ("ILL_DLC_...") look their picture up there, so an
// entry removed here leaves them with an undrawn canvas.
const std::vector<std::string> kIllustrations = {
    "ILL_Bell_Rings",          "ILL_DLC_Christmas",   "ILL_DLC_Halloween",
    "ILL_Eclipse_Bell",        "ILL_Jules_Lantern",   "ILL_Masquerade_Dance",
    "ILL_Observatory_Blanket", "ILL_TrueEnding_Dawn", "cha_1_Ending",
    "cha_1_NightWatch",        "cha_1_Patrol",        "cha_2_Ending",
    "cha_2_NightWatch",        "cha_2_Patrol",        "cha_3_Ending",
    "cha_3_NightWatch",        "cha_3_Patrol",        "cha_4_Ending",
    "cha_4_NightWatch",        "cha_4_Patrol",        "cha_5_Ending",
    "cha_5_NightWatch",        "cha_5_Patrol"};

// Mono 22.05 kHz loops: about 45 kbit/s.
constexpr float kMusicQuality = 0.3f;

const std::vector<std::string> kMusic = {
    "BGM_Chat",   "BGM_Daily",      "BGM_Dawn", "BGM_Duel", "BGM_Eclipse",
    "BGM_Ghost",  "BGM_Masquerade", "BGM_Mist", "BGM_Sad",  "BGM_Stars",
    "BGM_Tender", "BGM_Tension",    "LOBBY"};

// Built together by one job in a single BuildStoryEffects call, unlike the music, which gets a job
// per track. The file names come from the returned sounds, not from this list.
const std::vector<std::string> kEffects = {
    "EnterEpisode", "SE_Applause",    "SE_Bell",      "SE_Crowd",   "SE_Door_Knock", "SE_Door_Open",
    "SE_Footsteps", "SE_Glass",       "SE_Heartbeat", "SE_Lantern", "SE_Message",    "SE_Owl",
    "SE_Paper",     "SE_Sword_Clash", "SE_Thunder",   "SE_Wind"};

// The codes drawn with DrawItemIcon, each becoming the sprite "ITEM_<code>". The ranges must stay
// apart so that no name occurs twice: puzzle pieces start at 9000 and the fixed list holds 9110,
// so there is room for 110 pieces (9000 to 9109).
std::vector<int> ItemCodes() {
  std::vector<int> codes = {2000, 2001, 2002, 2003, 2004,  2005,  2006,  3000,  4000, 5001,
                            6000, 9110, 9111, 9112, 13001, 16001, 16002, 16003, 16004};
  // Card codes are 14000 + 100 times the character + the card's rank, so c = 2 and r = 3 give
  // 14203. The card art jobs below use the same formula, and the two must agree for an icon to
  // match its card.
  for (int c = 1; c <= 5; ++c)
    for (int r = 1; r <= 3; ++r) codes.push_back(14000 + c * 100 + r);
  for (int i = 1; i <= 16; ++i) codes.push_back(8000 + i);
  // Puzzle pieces are items too (boxes, mail): the same pieces as in the "Puzzle" atlas.
  for (int i = 0; i < kPuzzleColumns * kPuzzleRows; ++i) codes.push_back(9000 + i);
  return codes;
}

// Kept apart from ItemCodes because these are drawn with DrawCostumeIcon. Both lists end up in the
// "Item" atlas under the same "ITEM_<code>" naming, so a code belongs in one of them, not both.
const std::vector<int> kCostumes = {1000, 1001, 1002, 1003, 1004, 1005, 1100, 1101, 1102, 1103};

// Wraps a single picture in a list, so that a job can return it directly or append it to other
// files.
std::vector<File> Png(const std::string& path, const Canvas& c) {
  return {{path, EncodePng(c)}};
}

// The sheet and its descriptor "<name>.prefab"; atlases the game also opens in the second
// atlas format (the item and chapter atlases) get the same descriptor as "<name>.asset".
std::vector<File> AtlasFiles(const std::string& folder, const std::string& name,
                             const std::vector<Sprite>& sprites) {
  AtlasSheet sheet = BuildAtlas(name + ".png", sprites);
  // When the sprites cannot be packed, the sheet's path goes out with no bytes and no descriptor
  // is produced; the write loop then reports that path as an error.
  if (!sheet.ok) return {{folder + name + ".png", {}}};
  std::vector<File> files = {
      {folder + name + ".png", EncodePng(sheet.picture)},
      {folder + name + ".prefab", Bytes(sheet.descriptor.begin(), sheet.descriptor.end())}};
  if (name == "Item" || name == "DLC")
    files.push_back(
        {folder + name + ".asset", Bytes(sheet.descriptor.begin(), sheet.descriptor.end())});
  return files;
}

// Runs the jobs in parallel and returns their files in job order, not in the order they finish.
// Each job fills just the slot of its own index in a vector sized beforehand, so no lock is
// needed. If job 0 gives two files and job 1 gives one, the result is 0a, 0b, 1a even when job 1
// ends first.
std::vector<File> RunAll(const std::vector<Job>& jobs) {
  std::vector<std::vector<File>> results(jobs.size());
  art::ParallelFor(static_cast<int>(jobs.size()), [&](int i) {
    results[static_cast<size_t>(i)] = jobs[static_cast<size_t>(i)]();
  });
  std::vector<File> all;
  for (auto& r : results)
    for (File& f : r) all.push_back(std::move(f));
  return all;
}

}  // namespace

// Works in four steps: list the jobs, run them all, pack the atlases from the sprites they left in
// groupResults, then write the files one by one on the calling thread. Jobs hold references to
// locals of this function, which stay valid because RunAll collects their results before it
// returns.
void GenerateContent(Output& out) {
  // Illustrations are drawn once, by the first job that needs one (its own picture, the
  // diary's thumbnails or a share picture); the others wait for it.
  struct Drawn {
    // A once_flag can be neither copied nor moved, so a Drawn cannot be either; the map holds it
    // through a pointer.
    std::once_flag once;
    Canvas picture{1, 1};
  };
  // Filled completely before any job starts and not changed afterwards, which lets several threads
  // search it without a lock.
  std::map<std::string, std::unique_ptr<Drawn>> illustrations;
  for (const std::string& name : kIllustrations)
    illustrations.emplace(name, std::make_unique<Drawn>());
  std::function<const Canvas&(const std::string&)> illustration =
      [&](const std::string& name) -> const Canvas& {
    // A name outside kIllustrations gets this shared, undrawn canvas, so the function can return a
    // reference in every case.
    static const Canvas none(720, 1280);
    auto it = illustrations.find(name);
    if (it == illustrations.end()) return none;
    Drawn& d = *it->second;
    // Besides drawing once, call_once makes the finished picture visible to the threads that
    // waited, so the reference returned below can be read without a lock. Nothing may modify the
    // picture after this point.
    std::call_once(d.once, [&] { d.picture = DrawIllustration(IllustrationFor(name)); });
    return d.picture;
  };

  // Jobs in `first` are the costly ones (full-screen pictures); they start first so that no
  // long job is left running alone at the end.
  std::vector<Job> first, jobs;
  const std::string atlas = "atlas/Atlas/", textures = "textures/Textures/";

  // Bundle "atlas": every atlas is a list of sprite groups; all groups of all atlases are
  // drawn in parallel with the pictures, then each atlas is packed.
  struct AtlasPlan {
    std::string name;
    // The order of the groups, and of the sprites within each, is the order in which they are
    // handed to the packer.
    std::vector<SpriteGroup> groups;
  };
  std::vector<AtlasPlan> atlases;
  for (int code : CharacterCodes()) {
    AtlasPlan plan{"Cha_" + std::to_string(code), {}};
    for (int body : {1, 2}) {
      // The headmistress has one outfit, so her atlas holds 13 sprites (one body and twelve faces)
      // where the others hold 14.
      if (code == 112 && body == 2) continue;
      plan.groups.push_back([=] {
        return std::vector<Sprite>{
            {std::to_string(body), DrawCharacter(code, body, Face::None), {}}};
      });
    }
    for (int i = 0; i < kFaceCount; ++i)
      plan.groups.push_back([=] {
        return std::vector<Sprite>{{FaceName(FaceAt(i)), FaceSprite(code, FaceAt(i)), {}}};
      });
    atlases.push_back(std::move(plan));
  }
  atlases.push_back({"Emotions", {[] { return EmotionSprites(); }}});
  atlases.push_back({"TitleCharacter", TitleCharacterGroups()});
  atlases.push_back({"Puzzle", {[] {
                       std::vector<Sprite> pieces;
                       // The whole puzzle is one group: the pieces are cut from the same poster,
                       // and piece i is named 9000 + i to match the codes in ItemCodes.
                       const Canvas& poster = PuzzlePicture();
                       for (int i = 0; i < kPuzzleColumns * kPuzzleRows; ++i)
                         pieces.push_back({"ITEM_" + std::to_string(9000 + i),
                                           DrawPuzzlePiece(poster, i, kPuzzleColumns, kPuzzleRows),
                                           {}});
                       return pieces;
                     }}});
  atlases.push_back({"DLC", {[] { return ChapterSprites(); }}});
  {
    AtlasPlan items{"Item", {}};
    const std::vector<int> codes = ItemCodes();
    // Icons are drawn in batches of eight per job; the min below shortens the last batch, so 50
    // codes would end with a batch of two. The lambda copies `codes` and `i`, because this block
    // is left before the jobs run.
    for (size_t i = 0; i < codes.size(); i += 8)
      items.groups.push_back([=] {
        std::vector<Sprite> icons;
        for (size_t k = i; k < std::min(codes.size(), i + 8); ++k)
          icons.push_back({"ITEM_" + std::to_string(codes[k]), DrawItemIcon(codes[k]), {}});
        return icons;
      });
    for (int code : kCostumes)
      items.groups.push_back([=] {
        return std::vector<Sprite>{{"ITEM_" + std::to_string(code), DrawCostumeIcon(code), {}}};
      });
    atlases.push_back(std::move(items));
  }
  atlases.push_back({"Portrait", PortraitGroups()});
  atlases.push_back({"Diary", DiaryGroups(illustration)});
  atlases.push_back({"DM", ChatBackgroundGroups()});
  atlases.push_back({"Lobby", LobbyGroups()});
  // Indexed by atlas, then by group. It is sized from `atlases`, so every plan must be added
  // before this line.
  std::vector<std::vector<std::vector<Sprite>>> groupResults(atlases.size());
  for (size_t a = 0; a < atlases.size(); ++a) {
    // Sized before any job runs: the jobs write into these cells from several threads, and a
    // resize during that time would move the cells under them.
    groupResults[a].resize(atlases[a].groups.size());
    for (size_t g = 0; g < atlases[a].groups.size(); ++g)
      jobs.push_back([&groupResults, &atlases, a, g] {
        // The sprites go into the group's own cell and the job returns no files, since an atlas
        // can be packed only once all its groups are drawn. The indices are captured by value
        // because the loop variables are gone by then.
        groupResults[a][g] = atlases[a].groups[g]();
        return std::vector<File>{};
      });
  }

  // Bundle "textures".
  for (const std::string& name : kBackgrounds)
    jobs.push_back(
        [=] { return Png(textures + "BG/" + name + ".png", DrawBackground(SceneOf(name))); });
  for (const std::string& name : kIllustrations)
    first.push_back([=, &illustration] {
      return Png(textures + "Illustration/" + name + ".png", illustration(name));
    });
  for (const std::string& name : ScreenEffectNames())
    jobs.push_back(
        [=] { return Png(textures + "ScreenEffect/" + name + ".png", DrawScreenEffect(name)); });
  for (const char* language : {"English", "Japanese"}) {
    for (int c = 1; c <= 5; ++c)
      for (const char* type : {"Ending", "Patrol", "NightWatch"}) {
        if (c == 3 && std::string(type) == "Ending") continue;  // never shared
        const std::string name = "cha_" + std::to_string(c) + "_" + type;
        jobs.push_back([=, &illustration] {
          // If this illustration has not been drawn yet, this call draws it; otherwise it reuses
          // the cached picture. The order of the jobs therefore does not matter to the result.
          return Png(textures + "Share/" + language + "/" + name + ".png",
                     DrawSharePicture(illustration(name), language));
        });
      }
    for (int costume : {1000, 1001, 1002})
      jobs.push_back([=] {
        return Png(textures + "Share/" + language + "/Clothes_" + std::to_string(costume) + ".png",
                   DrawClothesShare(costume, language));
      });
    jobs.push_back([=] {
      return Png(textures + "Share/" + language + "/Puzzle.png",
                 DrawSharePicture(PuzzlePicture(), language));
    });
  }
  for (int place = 301; place <= 306; ++place)
    jobs.push_back([=] {
      return Png(textures + "Hallway/Hallway_" + std::to_string(place) + ".png",
                 DrawHallway(place));
    });
  // The lobby strip: the common room with the wardrobe corner to its left (the strip shows
  // 1100 points of it), and the academy grounds of the map.
  first.push_back([=] {
    return Png(textures + "Lobby/Room.png",
               DrawBackground({Place::Dormitory, TimeOfDay::Evening}, 1100, 1280));
  });
  first.push_back([=] {
    return Png(textures + "Lobby/Map.png", DrawBackground({Place::Roofs, TimeOfDay::Night}));
  });
  for (const char* language : {"English", "Korean"})
    for (const char* banner : {"Banner_DLC", "Banner_DM", "Banner_Card"})
      first.push_back([=] {
        return Png(textures + "Lobby/Banner/" + language + "/" + banner + ".png",
                   DrawLobbyBanner(banner, language));
      });
  for (int c = 1; c <= 5; ++c)
    for (int r = 1; r <= 3; ++r) {
      const int card = 14000 + c * 100 + r;
      first.push_back([=] {
        // Drawn once and reused for the three sizes: the full card, "_l" at 360 x 640 and "_s" at
        // 150 x 210.
        const Canvas art = DrawCardArt(card);
        const std::string base = textures + "Card/" + std::to_string(card);
        std::vector<File> files = Png(base + ".png", art);
        for (File& f : Png(base + "_l.png", art::Resized(art, 360, 640)))
          files.push_back(std::move(f));
        // The crop runs from y = 120 to 876, so it is 540 x 756, a ratio of 5 to 7. That equals
        // 150 x 210, so the small card is scaled without distortion.
        for (File& f :
             Png(base + "_s.png", art::Resized(art::Crop(art, {0, 120, 540, 876}, 0), 150, 210)))
          files.push_back(std::move(f));
        return files;
      });
    }
  {
    // These chat pictures have no language folder and are drawn with English text; DM_Jules_Moon,
    // below, is the one made per language.
    std::vector<std::string> chat = {"DM_Yann_Ledger",  "DM_Yoel_Chart",   "Card_Tutorial_1",
                                     "Card_Tutorial_2", "Card_Tutorial_3", "DM_Tutorial_1",
                                     "DM_Tutorial_2",   "DM_Tutorial_3"};
    for (const char* who : {"Jules", "Sido", "Silas", "Yann", "Yoel"})
      for (int i = 1; i <= 2; ++i)
        chat.push_back(std::string("DM_Ending_") + who + "_" + std::to_string(i));
    for (const std::string& name : chat)
      first.push_back(
          [=] { return Png(textures + "DM/" + name + ".png", DrawChatPicture(name, "English")); });
    for (const char* language : {"English", "Korean"})
      first.push_back([=] {
        return Png(textures + "DM/" + language + "/DM_Jules_Moon.png",
                   DrawChatPicture("DM_Jules_Moon", language));
      });
  }

  // Bundle "shop".
  for (const char* icon :
       {"DailyPass", "shop_dlc_christmas", "shop_dlc_halloween", "shop_adfree", "shop_facebook",
        "shop_giftbox", "shop_giftbox5", "shop_giftselect", "shop_hint5", "shop_puzzlebox",
        "shop_puzzlebox10", "shop_ruby_1500", "shop_ruby_3200", "shop_ruby_330", "shop_ruby_60",
        "shop_ruby_700", "shop_ticket5", "shop_twitter"})
    jobs.push_back([=] {
      return Png(std::string("shop/Shop/Icon/English/") + icon + ".png", DrawShopIcon(icon));
    });
  for (const char* language : {"English", "Korean", "Japanese"})
    for (const char* banner :
         {"shop_astronomer", "shop_astronomer_sale", "shop_cards_101", "shop_cards_102",
          "shop_cards_103", "shop_cards_104", "shop_cards_105", "shop_masquerade", "shop_starter"})
      first.push_back([=] {
        return Png(std::string("shop/Shop/Banner/") + language + "/" + banner + ".png",
                   DrawShopBanner(banner, language));
      });

  // Bundle "event".
  for (const char* language : {"English", "Korean"})
    for (const char* picture : {"Event_Card", "Event_DM", "Event_DailyPass", "Event_Sale"})
      first.push_back([=] {
        return Png(std::string("event/Event/") + language + "/" + picture + ".png",
                   DrawEventPicture(picture, language));
      });
  jobs.push_back([] { return Png("event/Event/DailyPass.png", DrawDailyPass()); });

  // Bundle "dlc".
  for (int chapter : {720001, 720002}) {
    const std::string id = std::to_string(chapter);
    const std::string ill = chapter == 720001 ? "ILL_DLC_Halloween" : "ILL_DLC_Christmas";
    for (const char* language : {"English", "Korean"})
      first.push_back([=] {
        return Png("dlc/DLC/Thumbnail/" + std::string(language) + "/" + id + ".png",
                   DrawChapterThumbnail(chapter, language));
      });
    first.push_back([=, &illustration] {
      const Canvas& full = illustration(ill);
      // Takes the 720 x 720 square between y = 280 and 1000, so scaling to 300 x 300 keeps the
      // proportions.
      Canvas thumb = art::Resized(art::Crop(full, {0, 280, 720, 1000}, 0), 300, 300);
      Canvas off = thumb;
      for (int y = 0; y < off.Height(); ++y)
        for (int x = 0; x < off.Width(); ++x) {
          Rgba p = off.Get(x, y);
          // The weights add up to 1, so white stays at 1 and black at 0. An orange of (1, 0.5, 0)
          // gives 0.3 + 0.275 = 0.575.
          float g = 0.3f * p.r + 0.55f * p.g + 0.15f * p.b;
          // The grey goes in with alpha 1, so the source pixel's own alpha is not carried over.
          // Mixing it with a dark violet gives the "_off" variant its muted look.
          off.Set(x, y, Mix({g, g, g, 1}, Hex(0x2B1839), 0.55f));
        }
      std::vector<File> files = Png("dlc/DLC/IllustThumbnail/" + id + "_on.png", thumb);
      for (File& f : Png("dlc/DLC/IllustThumbnail/" + id + "_off.png", off))
        files.push_back(std::move(f));
      for (File& f : Png("dlc/DLC/Illust/" + id + ".png", full)) files.push_back(std::move(f));
      return files;
    });
  }

  // Bundle "sound": music as Ogg Vorbis (the format the game asks the bundle for), effects as
  // WAVE.
  for (const std::string& name : kMusic)
    jobs.push_back([=] {
      // One name is requested, so the track is the first element of the list.
      std::vector<SoundFile> s = BuildMusic({name});
      std::string error;
      std::vector<uint8_t> ogg = WavToOggVorbis(s[0].wav, kMusicQuality, error);
      // The encoder's reason is printed here because a File carries no message. The empty bytes
      // still travel on and make the write loop record an error for the track.
      if (ogg.empty()) std::fprintf(stderr, "ombrelune-gen: %s: %s\n", name.c_str(), error.c_str());
      return std::vector<File>{{"sound/Sound/BGM/" + name + ".ogg", std::move(ogg)}};
    });
  jobs.push_back([=] {
    // This is a local list that hides the Output parameter of the same name; the job itself writes
    // nothing to disk.
    std::vector<File> out;
    for (SoundFile& s : BuildStoryEffects(kEffects))
      out.push_back({"sound/Sound/Effect/" + s.path + ".wav", std::move(s.wav)});
    return out;
  });

  // The costly jobs keep their place at the front and the rest follow. `jobs` holds moved-from
  // functions after this, so later work must not be added to it.
  first.insert(first.end(), std::make_move_iterator(jobs.begin()),
               std::make_move_iterator(jobs.end()));
  // Once this returns, all sprite groups are complete in groupResults, which the packing step
  // depends on.
  std::vector<File> files = RunAll(first);
  {
    std::vector<Job> pack;
    for (size_t a = 0; a < atlases.size(); ++a)
      pack.push_back([&, a] {
        std::vector<Sprite> sprites;
        // The sprites are moved out rather than copied, so groupResults can be used for packing
        // just once. Each packing job touches its own atlas's cells.
        for (auto& group : groupResults[a])
          for (Sprite& sprite : group) sprites.push_back(std::move(sprite));
        return AtlasFiles(atlas, atlases[a].name, sprites);
      });
    std::vector<File> packed = RunAll(pack);
    // Atlas files go in front of the pictures and sounds, in the order of `atlases`, so the write
    // order is fixed whatever the threads did.
    files.insert(files.begin(), std::make_move_iterator(packed.begin()),
                 std::make_move_iterator(packed.end()));
  }

  for (const File& f : files) {
    // A failed file is recorded and skipped, and the remaining files are still written.
    if (f.bytes.empty()) {
      out.AddError(f.path + ": could not be drawn or encoded");
      continue;
    }
    out.Write(f.path, f.bytes);
  }
}

// The paths here already include the folder and ".wav", unlike those from BuildStoryEffects, to
// which GenerateContent adds both. EnterEpisode is also in kEffects, so that sound is delivered by
// both routes.
std::vector<SoundFile> BuildInterfaceEffects() {
  std::vector<SoundFile> out;
  for (const char* name :
       {"Hint", "PurchaseRuby", "ChoiceConfirm", "ChoiceSuccess", "ChoiceFail", "EnterEpisode"})
    out.push_back({std::string("Sound/Effect/") + name + ".wav", InterfaceEffect(name)});
  return out;
}

// Draws and writes one picture after another on the calling thread, with no job list. Paths begin
// at Texture/ and Atlas/, not at a bundle name.
void WriteBuiltInPictures(Output& out) {
  for (const char* language : {"English", "Korean", "Japanese"})
    out.WritePng(std::string("Texture/") + language + ".png", DrawTitleLogo(language));
  for (const char* language : {"English", "Korean", "Japanese"})
    for (const char* name : {"Ombrelune", "BellTower"})
      out.WritePng(std::string("Texture/Promo_") + name + "_" + language + ".png",
                   DrawPromotionBanner(name, language));
  AtlasSheet controls = BuildAtlas("Controls.png", ControlSprites());
  // The sheet and its descriptor are written together or not at all. Here the descriptor goes out
  // as ".json", where the content atlases use ".prefab".
  if (controls.ok) {
    out.WritePng("Atlas/Controls.png", controls.picture);
    out.Write("Atlas/Controls.json", controls.descriptor);
  } else {
    out.AddError("Atlas/Controls.png: the sprites do not fit in one sheet");
  }
}

}  // namespace gen
