// Pictures that carry words: the title logo, lobby and shop banners, event pop-ups, chapter
// thumbnails, share pictures, hallway scenes, cards and chat pictures. Words are in the
// picture's language folder (English, Korean or Japanese; other folders use English).
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "Art.h"
#include "Characters.h"
#include "ContentParts.h"
#include "Generators.h"
#include "Palette.h"
#include "Text.h"

namespace gen {

namespace {

using namespace shape;
using art::BoxAround;
namespace pal = palette;

// Words by language: English, Korean, Japanese.
struct Words {
  // Each field points at a string literal and must not be null, because Say turns it into a
  // std::string. A line that isn't wanted is written as "" instead, which Banner takes as a reason
  // to leave out the subtitle. The order matters in the many brace lists below: English, Korean,
  // Japanese.
  const char* en;
  const char* ko;
  const char* ja;
};

// The folder name has to match exactly, so "korean" in small letters would give English.
std::string Say(const Words& w, const std::string& language) {
  if (language == "Korean") return w.ko;
  if (language == "Japanese") return w.ja;
  return w.en;
}

// Titles use the serif face and the small lines under them pass false for the sans one. The CJK
// flag follows the language and not the characters in the text, so a Latin title in the Korean
// folder gets it too.
text::Font FontFor(const std::string& language, float size, bool serif = true) {
  return {serif ? text::Style::SerifBold : text::Style::SansBold, size, text::IsCjk(language)};
}

// Serves the logo and the share pictures, and is also the second line of a lobby banner whose name
// isn't in the word table.
const Words kSubtitle{"Academy under the Moon", "달빛 아래의 아카데미", "月下のアカデミー"};

// An unknown code gives "" and not null, so the caller can build a std::string from the result and
// append to it. The pointers are to literals and stay valid for the whole run.
const char* NameOf(int code, const std::string& language) {
  static const std::map<int, Words> names = {{101, {"Yann", "얀", "ヤン"}},
                                             {102, {"Silas", "사일러스", "サイラス"}},
                                             {103, {"Jules", "쥘", "ジュール"}},
                                             {104, {"Yo\u00ebl", "요엘", "ヨエル"}},
                                             {105, {"Sidonie", "시도니", "シドニー"}}};
  auto it = names.find(code);
  if (it == names.end()) return "";
  return language == "Korean"     ? it->second.ko
         : language == "Japanese" ? it->second.ja
                                  : it->second.en;
}

// A rounded card with a picture, a plum band and a title: the common layout of banners.
Canvas Banner(int w, int h, const Canvas& picture, const std::string& title, const std::string& sub,
              const std::string& language, Rgba accent) {
  // The picture is scaled by width alone, so its proportions are kept, and what is too high is cut
  // equally at top and bottom through a negative offset. The callers here pass a picture that is
  // already w by h, which makes the scale 1 and the offset 0.
  Canvas c(w, h);
  // The card is inset by 3 pixels on each side so that the 2.5 pixel gold outline has room inside
  // the canvas.
  Shape card = RoundRect(3, 3, w - 6.f, h - 6.f, 18);
  Canvas inner(w, h);
  art::DrawScaled(inner, picture, 0,
                  (h - picture.Height() * (static_cast<float>(w) / picture.Width())) / 2,
                  static_cast<float>(w) / picture.Width());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgba p = inner.Get(x, y);
      // The shape returns a signed distance, negative inside, sampled at the pixel centre. Half a
      // pixel inside gives alpha 1, on the edge 0.5 and half a pixel outside 0, which smooths the
      // rounded corners. The alpha is replaced, not multiplied, so transparency in the picture
      // itself does not survive here.
      p.a = Clamp01(0.5f - card(x + 0.5f, y + 0.5f));
      c.Set(x, y, p);
    }
  // A plum veil from the left for the words.
  c.Fill(card, paint::Linear({0, 0}, {w * 0.75f, 0},
                             {{0, WithAlpha(pal::PlumDeep(), 0.88f)},
                              {0.6f, WithAlpha(pal::PlumDeep(), 0.5f)},
                              {1, WithAlpha(pal::PlumDeep(), 0)}}));
  // Drawn after the veil, otherwise the left side of the frame would be darkened with the picture.
  c.Fill(Outline(card, 2.5f), pal::Gold());
  // Text sizes and positions follow the height: a banner 220 high gets a title of size 44 at y 110
  // and a subtitle of size 19.8 at y 154. The text is limited to 0.62 of the width, which keeps it
  // mostly on the veil.
  text::Draw(c, title, 28, h * 0.5f, FontFor(language, h * 0.2f), pal::Cream(), text::Align::Left,
             w * 0.62f, 0.6f);
  if (!sub.empty())
    text::Draw(c, sub, 30, h * 0.5f + h * 0.2f, FontFor(language, h * 0.09f, false),
               Lighten(accent, 0.4f), text::Align::Left, w * 0.62f, 0.5f);
  return c;
}

// Pictures shared by the language versions of a banner are drawn once.
const Canvas& Cached(const std::string& key, const std::function<Canvas()>& make) {
  // A once_flag can be neither copied nor moved, so entries live behind a shared_ptr. The 1 by 1
  // canvas only fills the place until the picture is made.
  struct Entry {
    std::once_flag once;
    Canvas picture{1, 1};
  };
  // This lock guards the map and nothing else. It is released before drawing starts, so threads
  // that want different pictures can draw at the same time, while threads that want the same one
  // wait at the once_flag.
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<Entry>> cache;
  std::shared_ptr<Entry> e;
  {
    std::lock_guard<std::mutex> lock(mutex);
    auto& slot = cache[key];
    if (!slot) slot = std::make_shared<Entry>();
    e = slot;
  }
  // The first caller for a key draws and later ones get that result, whatever function they pass,
  // so a key must name everything that changes the picture. If make throws, the flag stays unset
  // and the next caller tries again. The returned reference stays valid because entries are not
  // removed or replaced. A make function must not ask for its own key, as it would wait for
  // itself.
  std::call_once(e->once, [&] { e->picture = make(); });
  return e->picture;
}

// A background with characters standing at the right, for banners and pop-ups.
Canvas Backdrop(const char* place, std::vector<int> cast, int w, int h, Mood mood = Mood::Festive) {
  // The full portrait illustration is drawn through the cache, then cropped and resized for each
  // call. That way banners of different sizes and languages can share one drawing.
  IllustrationPlan plan;
  plan.cast = std::move(cast);
  plan.scene = SceneOf(place);
  plan.mood = mood;
  plan.face = 2;
  plan.closeUp = plan.cast.size() == 1;
  // Place, mood and cast make up the key, for example "BG_Library/" followed by the mood number
  // and "/105/102". The face is fixed and the close-up follows from the cast size, so neither is
  // needed in it. A plan field that starts to vary must be added here, or callers would get each
  // other's pictures. The order of the cast counts as well.
  std::string key = std::string(place) + "/" + std::to_string(static_cast<int>(mood));
  for (int code : plan.cast) key += "/" + std::to_string(code);
  const Canvas& full = Cached(key, [&] { return DrawIllustration(plan); });
  // Crop the middle band of the portrait picture to the banner's shape.
  const float aspect = static_cast<float>(h) / w;
  // Height of the band in the 720 wide source that has the same shape as the target: 640 by 220
  // gives 720 * 0.34375 = 247.5, cut to 247. The limit of 1280 is the full height of the
  // illustration.
  const int ch = std::min(1280, static_cast<int>(720 * aspect));
  // Centred on the faces: a close-up has its eyes at 470, a pair at 450, a group lower.
  const int centre = plan.cast.size() == 1 ? 500 : plan.cast.size() == 2 ? 470 : 560;
  // The clamp keeps the band inside the picture. One character in a 640 by 220 banner gives 500 -
  // 123 = 377, so rows 377 to 624 are used. The crop rectangle holds right and bottom edges, not a
  // width and height.
  const int top = std::clamp(centre - ch / 2, 0, 1280 - ch);
  Canvas crop = art::Crop(full, {0, top, 720, std::min(1280, top + ch)}, 0);
  return art::Resized(crop, w, h);
}

}  // namespace

// The name is the same in each language and only the subtitle changes. The emblem goes first so
// that the words lie on top of it.
Canvas DrawTitleLogo(const std::string& language) {
  Canvas c(640, 320);
  DrawMoonEmblem(c, 320, 132, 118);
  text::Draw(c, "Ombrelune", 320, 226, {text::Style::SerifBold, 92}, pal::Cream(),
             text::Align::Centre, 600, 0.7f, 3.5f, pal::PlumDeep());
  // Both the gold rule and the subtitle are placed from this value, at 260 and 290, so they move
  // together.
  const float y = 278;
  c.Fill(Segment({120, y - 18}, {520, y - 18}, 1), WithAlpha(pal::Gold(), 0.8f));
  text::Draw(c, Say(kSubtitle, language), 320, y + 12, FontFor(language, 30), pal::GoldLight(),
             text::Align::Centre, 560, 0.7f, 2, pal::PlumDeep());
  return c;
}

Canvas DrawLobbyBanner(const std::string& name, const std::string& language) {
  static const std::map<std::string, std::pair<Words, Words>> words = {
      {"Banner_DLC",
       {{"New Chapters", "새로운 챕터", "新しいチャプター"},
        {"All Hallows' Lantern \u00b7 A Star for the Solstice", "만성절의 등불 \u00b7 동지의 별",
         "万聖節のランタン・冬至の星"}}},
      {"Banner_DM",
       {{"Messages by Moonlight", "달빛 메시지", "月明かりのメッセージ"},
        {"They are writing to you tonight", "오늘 밤 당신에게 메시지가 왔어요",
         "今夜、あなたにメッセージが"}}},
      {"Banner_Card",
       {{"Collect the Cards", "카드를 모아 보세요", "カードを集めよう"},
        {"Fifteen moments to keep", "간직하고 싶은 열다섯 순간", "大切な十五の瞬間"}}}};
  // An unknown name is not an error: it gets the plain name as title and the general subtitle.
  auto it = words.find(name);
  const Words title =
      it != words.end() ? it->second.first : Words{"Ombrelune", "Ombrelune", "Ombrelune"};
  const Words sub = it != words.end() ? it->second.second : kSubtitle;
  // Cast and place are chosen apart from the word table, so a new banner needs an entry above and
  // a case in both choices below. Without the cases it gets the pair and the library of
  // Banner_Card.
  std::vector<int> cast = name == "Banner_DLC"  ? std::vector<int>{103, 104}
                          : name == "Banner_DM" ? std::vector<int>{101}
                                                : std::vector<int>{105, 102};
  Canvas picture = Backdrop(name == "Banner_DLC"  ? "BG_Festival_Night"
                            : name == "Banner_DM" ? "BG_Corridor_Night"
                                                  : "BG_Library",
                            cast, 640, 220);
  return Banner(640, 220, picture, Say(title, language), Say(sub, language), language, pal::Gold());
}

Canvas DrawPromotionBanner(const std::string& name, const std::string& language) {
  static const std::map<std::string, Words> titles = {
      {"Ombrelune", {"Invite a friend", "친구 초대", "友だちを招待"}},
      {"BellTower", {"The Bell Tower Letters", "종탑의 편지", "鐘楼の手紙"}}};
  auto it = titles.find(name);
  const Words title =
      it != titles.end() ? it->second : Words{"Ombrelune", "Ombrelune", "Ombrelune"};
  // Any name but "BellTower" gets the courtyard picture, including one that is missing from the
  // title table.
  const bool tower = name == "BellTower";
  Canvas picture = Backdrop(tower ? "BG_BellTower_Top_Dawn" : "BG_Courtyard_Dusk",
                            tower ? std::vector<int>{102} : std::vector<int>{101, 103}, 340, 110);
  return Banner(340, 110, picture, Say(title, language), "", language,
                tower ? pal::GoldLight() : pal::Gold());
}

// The values set first are the defaults, and each branch replaces only what differs.
// "shop_masquerade" sets no place and so keeps the ballroom, and an unknown name gives the plain
// title without a subtitle.
Canvas DrawShopBanner(const std::string& name, const std::string& language) {
  Words title{"Ombrelune", "Ombrelune", "Ombrelune"};
  Words sub{"", "", ""};
  std::vector<int> cast = {101};
  const char* place = "BG_Ballroom";
  // rfind with position 0 tests for a prefix, so names with an ending such as a sale mark come
  // here too. The word "sale" may then stand anywhere in the name.
  if (name.rfind("shop_astronomer", 0) == 0) {
    title = {"Astronomer's Pack", "천문학자 패키지", "天文学者パック"};
    sub = name.find("sale") != std::string::npos
              ? Words{"SALE \u2014 a sky full of rubies", "세일 \u2014 별만큼 많은 루비",
                      "セール \u2014 星の数ほどのルビー"}
              : Words{"Rubies, tickets and the Stargazer's Coat", "루비, 티켓과 별지기 코트",
                      "ルビー、チケット、星見のコート"};
    cast = {104};
    place = "BG_Observatory";
  } else if (name.rfind("shop_cards_", 0) == 0) {
    // The prefix "shop_cards_" has 11 characters, so "shop_cards_103" gives 103. atoi stops at the
    // first character that is not a digit and gives 0 when there is none.
    const int code = std::atoi(name.c_str() + 11);
    const std::string who = NameOf(code, language);
    title = {"", "", ""};
    cast = {code};
    place = code == 105   ? "BG_FencingHall"
            : code == 104 ? "BG_Observatory"
            : code == 103 ? "BG_BellTower_Top"
            : code == 102 ? "BG_Gate_Night"
                          : "BG_CouncilRoom";
    // The title is put together at run time, while Words can hold only pointers. This branch
    // therefore keeps it in a std::string and returns its own banner, with the warm mood and the
    // character's colour, instead of falling through to the common return.
    const std::string t = language == "Korean"     ? who + "의 카드"
                          : language == "Japanese" ? who + "のカード"
                                                   : who + "'s Cards";
    return Banner(
        640, 240, Backdrop(place, cast, 640, 240, Mood::Warm), t,
        Say({"Three cards and their stories", "카드 세 장과 그 이야기", "3枚のカードと物語"},
            language),
        language, CharacterColour(code));
  } else if (name == "shop_masquerade") {
    title = {"Masquerade Set", "가면무도회 세트", "仮面舞踏会セット"};
    sub = {"The Moonlit Masquerade Attire", "달빛 가면무도회 의상", "月夜の仮面舞踏会の衣装"};
    cast = {105, 101};
  } else if (name == "shop_starter") {
    title = {"Starter Pack", "스타터 패키지", "スターターパック"};
    sub = {"For your first nights at Ombrelune", "옹브륀에서의 첫날밤을 위해",
           "オンブルリュンヌの最初の夜に"};
    cast = {102, 103};
    place = "BG_Gate_Night";
  }
  return Banner(640, 240, Backdrop(place, cast, 640, 240), Say(title, language), Say(sub, language),
                language, pal::Gold());
}

// The plate comes first, then the picture for the name, then the count label. An unknown name
// leaves the bare plate.
Canvas DrawShopIcon(const std::string& name) {
  Canvas c(200, 200);
  Shape plate = RoundRect(8, 8, 184, 184, 30);
  c.Shadow(plate, 0, 3, 4, WithAlpha(pal::Ink(), 0.3f));
  c.Fill(Grow(plate, 1.5f), pal::CreamLine());
  c.Fill(plate, paint::Radial(100, 80, 140, {{0, pal::Cream()}, {1, pal::CreamShade()}}));
  // x and y are the centre of the icon. The offset of 64 * s takes the item picture to be 128
  // pixels wide, so at scale 1.1 around (100, 92) it starts at (29.6, 21.6).
  auto icon = [&](int code, float x, float y, float s) {
    art::DrawScaled(c, DrawItemIcon(code), x - 64 * s, y - 64 * s, s);
  };
  // A count of 1 means that no label is drawn; branches for packs raise it.
  int count = 1;
  if (name.rfind("shop_ruby_", 0) == 0) {
    // The number follows the 10 characters of "shop_ruby_" and serves twice: it picks how many
    // gems are shown and becomes the label.
    count = std::atoi(name.c_str() + 10);
    // The steps are at 60, 330, 700 and 1500 rubies. With 330 there are three gems, at x 72, 100
    // and 128, the middle one 14 pixels higher; the row stays centred on 100 for any number of
    // gems.
    const int gems = count >= 1500 ? 5 : count >= 700 ? 4 : count >= 330 ? 3 : count >= 60 ? 2 : 1;
    for (int i = 0; i < gems; ++i)
      icon(5001, 100 - (gems - 1) * 14 + i * 28.f, 96 - (i % 2) * 14.f, 0.85f);
  } else if (name == "shop_ticket5") {
    icon(4000, 100, 92, 1.1f);
    count = 5;
  } else if (name == "shop_hint5") {
    icon(3000, 100, 92, 1.1f);
    count = 5;
  } else if (name == "shop_giftbox" || name == "shop_giftbox5") {
    icon(9111, 100, 92, 1.1f);
    count = name == "shop_giftbox5" ? 5 : 1;
  } else if (name == "shop_giftselect")
    icon(9112, 100, 92, 1.1f);
  else if (name == "shop_puzzlebox" || name == "shop_puzzlebox10") {
    icon(9110, 100, 92, 1.1f);
    count = name == "shop_puzzlebox10" ? 10 : 1;
  } else if (name == "shop_adfree")
    icon(6000, 100, 92, 1.1f);
  else if (name == "shop_dlc_halloween" || name == "shop_dlc_christmas") {
    // A chapter: its illustration in a round frame with the chapter's badge.
    const bool halloween = name == "shop_dlc_halloween";
    const char* ill = halloween ? "ILL_DLC_Halloween" : "ILL_DLC_Christmas";
    // DrawChapterThumbnail uses the same key, so the illustration is drawn once for both pictures.
    const Canvas& full = Cached(ill, [&] { return DrawIllustration(IllustrationFor(ill)); });
    // The crop is a 600 pixel square, so shrinking it to 136 by 136 does not distort it.
    Canvas thumb = art::Resized(art::Crop(full, {60, 280, 660, 880}, 0), 136, 136);
    // The thumbnail is placed at (32, 24) and its centre is therefore (100, 92), the same as the
    // disc's. Moving one means moving the other, along with the offsets in the loop.
    Shape disc = Circle(100, 92, 66);
    for (int y = 0; y < thumb.Height(); ++y)
      for (int x = 0; x < thumb.Width(); ++x) {
        Rgba p = thumb.Get(x, y);
        // The added half pixels turn a thumbnail position into a pixel centre on the canvas: 32 +
        // 0.5 and 24 + 0.5. The result is the same soft edge as in Banner, but multiplied into the
        // alpha the picture already has.
        p.a *= Clamp01(0.5f - disc(x + 32.5f, y + 24.5f));
        c.Blend(x + 32, y + 24, p, 1);
      }
    c.Fill(Outline(disc, 3), pal::Gold());
    c.Fill(Circle(152, 146, 24), halloween ? Hex(0x3A2A4A) : Hex(0x2E4A6A));
    c.Fill(Outline(Circle(152, 146, 24), 2), pal::Gold());
    if (halloween)
      c.Fill(Union(Ellipse(152, 148, 14, 11),
                   Union(Ellipse(145, 148, 9, 11), Ellipse(159, 148, 9, 11))),
             Hex(0xF5A040));
    else
      c.Fill(Grow(Star(152, 146, 14, 6, 5), 1), pal::GoldLight());
  } else if (name == "DailyPass") {
    // A calendar page with a ruby for every day.
    Shape page = RoundRect(44, 40, 112, 112, 14);
    c.Fill(Grow(page, 2), pal::PlumDeep());
    c.Fill(page, pal::White());
    // The rounded strip covers y 40 to 70, and the square-cornered one after it fills 56 to 70.
    // Together they give a header with round corners at the top only.
    c.Fill(RoundRect(44, 40, 112, 30, 14), pal::Accent());
    c.Fill(RoundRect(44, 56, 112, 14, 0), pal::Accent());
    for (float x : {70.f, 130.f}) c.Fill(RoundRect(x - 4, 30, 8, 22, 4), pal::PlumDeep());
    for (int i = 0; i < 9; ++i) {
      // A grid of three by three: x is 66, 100 or 134 and y is 88, 110 or 132. The integer
      // division i / 3 gives the row.
      float x = 66 + (i % 3) * 34.f, y = 88 + (i / 3) * 22.f;
      c.Fill(Circle(x, y, 6), i < 4 ? pal::Accent() : pal::GreyTop());
    }
    icon(5001, 150, 150, 0.5f);
    count = 30;
  } else if (name == "shop_facebook" || name == "shop_twitter") {
    // A share badge: a heart for liking, a little bird for following.
    c.Fill(Circle(100, 92, 56), name == "shop_facebook" ? Hex(0x5A7AC8) : Hex(0x5AB0E8));
    if (name == "shop_facebook")
      c.Fill(Heart(100, 92, 56), pal::White());
    else {
      // The bird looks to the right: body and head are one shape, then come beak, tail and eye,
      // with the eye last so that the white does not cover it.
      c.Fill(Union(Ellipse(96, 98, 28, 20), Circle(118, 80, 14)), pal::White());
      c.Fill(Polygon({{130, 78}, {146, 82}, {130, 86}}), pal::Gold());
      c.Fill(Polygon({{70, 96}, {54, 80}, {66, 108}}), pal::White());
      c.Fill(Circle(120, 77, 2.5f), Hex(0x2A2A4A));
    }
    icon(5001, 150, 150, 0.45f);
  }
  // Drawn last so that the label lies over the icons. It is aligned to the right at x 170, so
  // longer numbers grow to the left and stay on the plate's corner.
  if (count > 1) {
    std::string label = "\u00d7" + std::to_string(count);
    text::Draw(c, label, 170, 180, {text::Style::SansBold, 30}, pal::Cream(), text::Align::Right, 0,
               0, 3, pal::Plum());
  }
  return c;
}

Canvas DrawEventPicture(const std::string& name, const std::string& language) {
  const int w = 600, h = 760;
  Words title{"Ombrelune", "Ombrelune", "Ombrelune"}, sub{"", "", ""};
  // These defaults also serve "Event_Sale", which changes the cast but keeps the festival place.
  std::vector<int> cast = {101, 104};
  const char* place = "BG_Festival_Night";
  if (name == "Event_Card") {
    title = {"Card Festival", "카드 페스티벌", "カードフェスティバル"};
    sub = {"Double card materials this week", "이번 주 카드 재료 두 배", "今週はカード素材が2倍"};
    cast = {105, 102};
    place = "BG_FencingHall";
  } else if (name == "Event_DM") {
    title = {"Night Messages", "밤의 메시지", "夜のメッセージ"};
    sub = {"New messages every night", "매일 밤 새 메시지", "毎晩新しいメッセージ"};
    cast = {103};
    place = "BG_BellTower_Top";
  } else if (name == "Event_DailyPass") {
    title = {"Daily Pass", "데일리 패스", "デイリーパス"};
    sub = {"Rubies every day for 30 days", "30일 동안 매일 루비", "30日間毎日ルビー"};
    cast = {101};
    place = "BG_CouncilRoom";
  } else if (name == "Event_Sale") {
    title = {"Moonlight Sale", "달빛 세일", "月光セール"};
    sub = {"Up to half price, three nights only", "사흘 밤 동안 최대 반값", "3夜限定、最大半額"};
    cast = {104, 105};
  }
  Canvas picture = Backdrop(place, cast, w, h, Mood::Festive);
  // Banner supplies only the card, the veil and the frame here. It sizes a title by height, which
  // would be 152 for a picture 760 high, so both words are left empty and drawn in a panel of
  // their own from y 530 to 730.
  Canvas c = Banner(w, h, picture, "", "", language, pal::Gold());
  c.Fill(RoundRect(20, h - 230.f, w - 40.f, 200, 24), WithAlpha(pal::PlumDeep(), 0.85f));
  c.Fill(Outline(RoundRect(20, h - 230.f, w - 40.f, 200, 24), 1.5f), pal::Gold());
  text::Draw(c, Say(title, language), w / 2.f, h - 132.f, FontFor(language, 56), pal::Cream(),
             text::Align::Centre, w - 80.f, 0.6f);
  text::Draw(c, Say(sub, language), w / 2.f, h - 74.f, FontFor(language, 28, false),
             pal::GoldLight(), text::Align::Centre, w - 80.f, 0.5f);
  return c;
}

// The picture has no words, so it takes no language.
Canvas DrawDailyPass() {
  Canvas c(600, 400);
  Shape card = RoundRect(4, 4, 592, 392, 24);
  c.Fill(card, paint::Vertical(4, pal::Plum(), 396, pal::PlumDeep()));
  c.Fill(Outline(Grow(card, -8), 1.5f), pal::Gold());
  for (int i = 0; i < 7; ++i) {
    // Seven cards, 64 wide, have their centres 80 apart from 60 to 540. They reach from 28 to 572
    // and so stay inside the 600 pixel canvas.
    float x = 60 + i * 80.f, y = 200;
    c.Fill(RoundRect(x - 32, y - 40, 64, 100, 12), i < 3 ? pal::GoldLight() : pal::Cream());
    // The seventh day shows a different item from the six before it. An offset of 28 centres an
    // icon of 128 * 0.44, about 56 pixels.
    art::DrawScaled(c, DrawItemIcon(i == 6 ? 9112 : 5001), x - 28, y - 30, 0.44f);
    // Day i + 1 has as many dots as its number, four to a row, so the seventh has a row of four
    // and a row of three.
    for (int k = 0; k <= i; ++k)
      c.Fill(Circle(x - 14 + (k % 4) * 9.f, y + 44 + (k / 4) * 9.f, 3), pal::Plum());
  }
  DrawMoonEmblem(c, 300, 80, 54);
  return c;
}

Canvas DrawChapterThumbnail(int index, const std::string& language) {
  // Only 720001 selects the Halloween chapter; any other index gives the Christmas one.
  const bool halloween = index == 720001;
  const char* name = halloween ? "ILL_DLC_Halloween" : "ILL_DLC_Christmas";
  const Canvas& full = Cached(name, [&] { return DrawIllustration(IllustrationFor(name)); });
  // 720 by 540 has the same 4 to 3 shape as the 400 by 300 thumbnail.
  Canvas crop = art::Crop(full, {0, 200, 720, 740}, 0);
  Canvas picture = art::Resized(crop, 400, 300);
  Words title = halloween ? Words{"All Hallows' Lantern", "만성절의 등불", "万聖節のランタン"}
                          : Words{"A Star for the Solstice", "동지의 별", "冬至の星"};
  Canvas c(400, 300);
  c.Draw(picture, 0, 0);
  c.Fill(RoundRect(0, 220, 400, 80, 0), paint::Vertical(220, WithAlpha(pal::PlumDeep(), 0), 260,
                                                        WithAlpha(pal::PlumDeep(), 0.9f)));
  text::Draw(c, Say(title, language), 200, 280, FontFor(language, 32), pal::Cream(),
             text::Align::Centre, 370, 0.6f);
  c.Fill(Outline(RoundRect(2, 2, 396, 296, 14), 2.5f), pal::Gold());
  return c;
}

// The crop below needs an illustration 720 wide and at least 860 high. It takes the square from y
// 140 to 860.
Canvas DrawSharePicture(const Canvas& illustration, const std::string& language) {
  Canvas c(540, 540);
  c.Fill(RoundRect(0, 0, 540, 540, 0), pal::Cream());
  Canvas crop = art::Crop(illustration, {0, 140, 720, 860}, 0);
  // The square is shrunk to 500 and set 20 pixels in, which leaves the cream fill as a border on
  // all sides.
  art::DrawScaled(c, art::Resized(crop, 500, 500), 20, 20, 1);
  c.Fill(RoundRect(20, 420, 500, 100, 0), paint::Vertical(420, WithAlpha(pal::PlumDeep(), 0), 470,
                                                          WithAlpha(pal::PlumDeep(), 0.85f)));
  text::Draw(c, "#Ombrelune", 40, 500, {text::Style::SerifBold, 30}, pal::Cream(),
             text::Align::Left, 0, 0.6f);
  text::Draw(c, Say(kSubtitle, language), 500, 500, FontFor(language, 20, false), pal::GoldLight(),
             text::Align::Right, 260, 0.6f);
  c.Fill(Outline(RoundRect(20, 20, 500, 500, 0), 2), pal::Gold());
  return c;
}

Canvas DrawClothesShare(int costume, const std::string& language) {
  Canvas c(540, 540);
  art::VerticalGradient(c, {{0, Hex(0x3A2E5A)}, {1, Hex(0x6A3A66)}});
  // The circle and its glow share centre and radius, so the light ends at the circle's edge. It is
  // drawn before the character to stay behind the figure.
  c.Fill(Circle(270, 240, 240), paint::Glow(270, 240, 240, 240, WithAlpha(Hex(0xFFE8B0), 0.4f)));
  // The character is fixed and only the costume varies. This code lies outside the 101 to 105
  // range that NameOf knows.
  DrawCharacterInto(c, 12, costume, Face::Smile, {270, 170}, 0.72f);
  c.Fill(RoundRect(0, 440, 540, 100, 0), paint::Vertical(440, WithAlpha(pal::PlumDeep(), 0), 480,
                                                         WithAlpha(pal::PlumDeep(), 0.9f)));
  text::Draw(c, "#Ombrelune", 30, 510, {text::Style::SerifBold, 30}, pal::Cream(),
             text::Align::Left, 0, 0.6f);
  text::Draw(c, Say(kSubtitle, language), 510, 510, FontFor(language, 20, false), pal::GoldLight(),
             text::Align::Right, 260, 0.6f);
  return c;
}

Canvas DrawHallway(int place) {
  const char* places[] = {"BG_Library",     "BG_Garden",        "BG_Town",
                          "BG_Observatory", "BG_BellTower_Top", "BG_Cliff_Path"};
  // Places 301 to 306 pick the six backgrounds in order. Lower numbers give the library and higher
  // ones the cliff path, so the index can't leave the table.
  const int i = std::clamp(place - 301, 0, 5);
  Canvas full = DrawBackground(SceneOf(places[i]));
  // The strip is 720 by 405, the same 16 to 9 shape as 640 by 360.
  Canvas crop = art::Crop(full, {0, 300, 720, 705}, 0);
  Canvas c = art::Resized(crop, 640, 360);
  for (int y = 0; y < 360; ++y)
    for (int x = 0; x < 640; ++x) {
      // A soft dark edge, measured as an elliptical distance from the centre. In a corner it is
      // about hypot(0.89, 0.82) = 1.21, past the upper limit of 1.2, so the plum reaches its full
      // 0.4 there; below 0.7 the picture is left as it is.
      float d = std::hypot((x - 320.f) / 360, (y - 180.f) / 220);
      float a = Smoothstep(0.7f, 1.2f, d) * 0.4f;
      if (a > 0) c.Blend(x, y, pal::PlumDeep(), a);
    }
  return c;
}

Canvas DrawCardArt(int card) {
  // Card art: the character named by the card, in a place of their own, framed by rarity.
  const int code = 100 + (card / 100) % 10;
  // The last two digits are the rank and the hundreds digit is the character: card 14302 gives
  // character 103 and rank 2.
  const int rank = card % 100;
  static const char* places[5][3] = {{"BG_CouncilRoom", "BG_Dawn", "BG_Gate_Night"},
                                     {"BG_Cliff_Path", "BG_Corridor_Night", "BG_Gate_Night"},
                                     {"BG_BellTower_Top", "BG_Memory", "BG_Rooftop"},
                                     {"BG_Observatory", "BG_Library", "BG_BellTower"},
                                     {"BG_FencingHall", "BG_Balcony_Moon", "BG_FencingHall"}};
  // Both table indexes are clamped, so an odd card number can't read outside the table. Card 14302
  // gives who 2 and which 1, which is "BG_Memory".
  const int who = std::clamp(code - 101, 0, 4), which = std::clamp(rank - 1, 0, 2);
  IllustrationPlan plan;
  plan.cast = {code};
  plan.scene = SceneOf(places[who][which]);
  // Rank 1 is the rarest, so index 0 stands for SSR. Mood, face, body, frame colour and label all
  // depend on this index and need to be changed together.
  plan.mood = which == 0 ? Mood::Festive : which == 1 ? Mood::Tender : Mood::Warm;
  plan.face = which == 0 ? 2 : which == 1 ? 3 : 1;
  plan.body = which == 0 ? 2 : 1;
  plan.closeUp = true;
  Canvas full = DrawIllustration(plan);
  // 720 by 1280 becomes 540 by 960, three quarters in both directions.
  Canvas c = art::Resized(full, 540, 960);
  const Rgba frame = which == 0 ? pal::Gold() : which == 1 ? Hex(0xC8CCDC) : Hex(0xC8946A);
  c.Fill(Outline(RoundRect(8, 8, 524, 944, 20), 5), frame);
  c.Fill(Outline(RoundRect(18, 18, 504, 924, 14), 1.5f), WithAlpha(frame, 0.8f));
  const char* ranks[] = {"SSR", "SR", "R"};
  c.Fill(RoundRect(30, 30, 120, 56, 14), WithAlpha(pal::PlumDeep(), 0.85f));
  text::Draw(c, ranks[which], 90, 72, {text::Style::SerifBold, 34}, frame, text::Align::Centre, 110,
             0);
  return c;
}

// The names split into three groups: endings return a full illustration, three named notes are
// drawn on a 480 by 360 canvas, and any other name becomes a tutorial page of 560 by 560.
Canvas DrawChatPicture(const std::string& name, const std::string& language) {
  if (name.rfind("DM_Ending_", 0) == 0) {
    // Full-screen ending pictures of the chats: the character close, warm or moonlit.
    const std::string who = name.substr(10, name.find('_', 10) - 10);
    // The name lies between the 10 characters of "DM_Ending_" and the next underscore, so
    // "DM_Ending_Silas_2" gives "Silas". Without a second underscore the rest of the string is
    // used. File names spell "Yoel" in plain letters, unlike NameOf, and a name not listed here
    // falls to 105.
    const int code = who == "Yann"    ? 101
                     : who == "Silas" ? 102
                     : who == "Jules" ? 103
                     : who == "Yoel"  ? 104
                                      : 105;
    // Only the last character is looked at. A 2 selects the warm dawn version for each character;
    // otherwise the place depends on who it is.
    const bool second = name.back() == '2';
    IllustrationPlan plan;
    plan.cast = {code};
    plan.scene = SceneOf(second        ? "BG_Dawn"
                         : code == 103 ? "BG_BellTower_Top"
                         : code == 104 ? "BG_Observatory"
                                       : "BG_Rooftop");
    plan.mood = second ? Mood::Warm : Mood::Tender;
    plan.face = second ? 3 : 2;
    plan.body = second ? 2 : 1;
    return DrawIllustration(plan);
  }
  Canvas c(480, 360);
  if (name == "DM_Yann_Ledger") {
    c.Fill(RoundRect(0, 0, 480, 360, 0), Hex(0x4A3A34));
    // The page, its lines, the red rule and the ellipse are all turned by -4 around the same point
    // (240, 180). A different centre or angle in one of them would shift it against the paper.
    c.Fill(Rotate(RoundRect(60, 40, 360, 280, 6), 240, 180, -4), Hex(0xF3E8D0));
    for (int i = 0; i < 9; ++i)
      c.Fill(Rotate(Segment({90, 80.f + i * 26}, {390, 80.f + i * 26}, 1), 240, 180, -4),
             WithAlpha(Hex(0x3A3A6A), 0.5f));
    c.Fill(Rotate(Segment({240, 50}, {240, 310}, 1.2f), 240, 180, -4),
           WithAlpha(Hex(0xA83A3A), 0.6f));
    c.Fill(Rotate(Outline(Ellipse(330, 210, 60, 24), 2.5f), 240, 180, -4), Hex(0xC83A4A));
  } else if (name == "DM_Yoel_Chart") {
    c.Fill(RoundRect(0, 0, 480, 360, 0), Hex(0xF3E8D0));
    // The fixed seed gives the same stars on each run, so the file's bytes do not change and
    // Output can leave it alone.
    art::Random rng(44);
    std::vector<Vec> stars;
    // Values in braces are evaluated from left to right, so x takes the first random number and y
    // the second. With an ordinary function call that order would not be fixed.
    for (int i = 0; i < 9; ++i) stars.push_back({60 + rng.Next() * 360, 40 + rng.Next() * 280});
    // The line joins the stars in the order they were made, and the stars are drawn afterwards to
    // cover its corners.
    c.Fill(Polyline(stars, 1.2f), WithAlpha(Hex(0x3A3A6A), 0.6f));
    for (Vec p : stars) c.Fill(Star(p.x, p.y, 9, 4, 5), Hex(0x3A3A6A));
    c.Fill(Outline(Circle(360, 90, 30), 1.5f), WithAlpha(Hex(0x3A3A6A), 0.5f));
    text::Draw(c, "\u2192 ?", 400, 330, {text::Style::Serif, 28}, Hex(0x3A3A6A),
               text::Align::Centre);
  } else if (name == "DM_Jules_Moon") {
    // A pencil moon on old paper with a handwritten caption.
    c.Fill(RoundRect(0, 0, 480, 360, 0), Hex(0xF6ECD6));
    // Cutting a smaller circle, shifted up and to the right, out of the larger one leaves a
    // crescent.
    Shape moon = Subtract(Circle(240, 150, 90), Circle(280, 124, 80));
    c.Fill(Outline(moon, 1.6f), Hex(0x5A5A6A));
    // Slanted pencil strokes, 10 pixels apart. Intersect clips them to the crescent, so their ends
    // can lie well outside it.
    for (int i = 0; i < 14; ++i)
      c.Fill(Intersect(Segment({150.f + i * 10, 250}, {190.f + i * 10, 60}, 0.8f), moon),
             WithAlpha(Hex(0x5A5A6A), 0.45f));
    text::Draw(c,
               Say({"the moon from the bell tower \u2014 J.", "종탑에서 본 달 \u2014 J.",
                    "鐘楼から見た月 \u2014 J."},
                   language),
               240, 320, {text::Style::Serif, 26, text::IsCjk(language)}, Hex(0x4A4A5A),
               text::Align::Centre, 440);
  } else {
    // Tutorial pages: a phone with the screen the page explains.
    c = Canvas(560, 560);
    c.Fill(RoundRect(0, 0, 560, 560, 28), pal::Cream());
    Shape phone = RoundRect(170, 30, 220, 500, 30);
    c.Fill(Grow(phone, 6), pal::PlumDeep());
    c.Fill(phone, paint::Vertical(30, Hex(0xF7F0FF), 530, Hex(0xE8DCF4)));
    const bool cards = name.rfind("Card_", 0) == 0;
    // The page number is the last character of the name, which must therefore not be empty and
    // should end in a digit.
    const int page = name.back() - '0';
    if (cards) {
      for (int i = 0; i < 3; ++i) {
        // The page is used as the rank: page 2 shows cards 14102, 14202 and 14302, one for each of
        // three characters.
        int code = 14101 + i * 100 + (page - 1);
        art::DrawScaled(c, DrawCardIcon(code), 190 + (i % 2) * 92.f, 70 + i * 140.f, 0.9f);
      }
    } else {
      for (int i = 0; i < 4; ++i) {
        // Odd rows are the player's side, set to the right in the accent colour without a
        // portrait.
        bool mine = i % 2 == 1;
        float y = 80 + i * 100.f;
        c.Fill(RoundRect(mine ? 250 : 190, y, 120, 60, 18), mine ? pal::Accent() : pal::White());
        // The remainder keeps the code within 101 to 105. Page 1 shows 102 and 104, page 4 shows
        // 105 and then 102.
        if (!mine)
          c.Draw(Portrait(101 + (page + i) % 5, Face::Smile, 44), 186, static_cast<int>(y) - 40);
      }
    }
    // A pointing hand on the control the page is about.
    Vec tip{page == 1   ? 300.f
            : page == 2 ? 240.f
                        : 330.f,
            page == 1   ? 180.f
            : page == 2 ? 300.f
                        : 420.f};
    // The marker is a pale gold disc with a ring of radius 30. Its place depends on the page
    // number alone, so card and message pages share the same three spots, and pages other than 1
    // and 2 use the last one.
    c.Fill(Circle(tip.x, tip.y, 30), WithAlpha(pal::Gold(), 0.35f));
    c.Fill(Outline(Circle(tip.x, tip.y, 30), 3), pal::Gold());
  }
  return c;
}

}  // namespace gen
