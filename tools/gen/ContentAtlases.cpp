// Sprite sets of the content atlases besides the characters' own: portraits, diary pictures,
// chat backgrounds, chapter tabs, the title screen's portraits, the new student's wardrobe in
// the lobby, and the built-in control sprites.
#include <cmath>
#include <numbers>

#include "Art.h"
#include "Characters.h"
#include "ContentParts.h"
#include "Palette.h"

namespace gen {

namespace {

using namespace shape;
using art::BoxAround;
using art::Path;
namespace pal = palette;

// The character from the chest up, transparent around, `w` x `h`.
Canvas Bust(int code, int body, Face face, int w, int h) {
  // Design region: 360 wide around the head, from above the hair to below the shoulders.
  const Vec head = HeadCentre(code);
  // The scale depends on the width alone. The height only decides how far down the figure is
  // visible: 200 x 260 draws at about 0.56 and 220 x 280 at about 0.61, each cut off by the bottom
  // edge.
  const float k = w / 360.f;
  Canvas c(w, h);
  // The anchor is the middle of the width and 200 design units down, so it scales with the figure.
  // A 216 wide picture has k = 0.6 and puts it 120 pixels below the top.
  DrawCharacterInto(c, code, body, face, {w / 2.f, (180 + 20) * k}, k);
  (void)head;
  return c;
}

// Cuts a picture to a rounded card set 2 pixels in from its edges, then strokes the card's edge in
// the frame colour. The result keeps the picture's size, and what lay outside the card becomes
// transparent.
Canvas Framed(const Canvas& picture, Rgba frame, float radius) {
  Canvas c(picture.Width(), picture.Height());
  const float w = static_cast<float>(picture.Width()), h = static_cast<float>(picture.Height());
  Shape card = RoundRect(2, 2, w - 4, h - 4, radius);
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      Rgba p = picture.Get(x, y);
      // The shape gives a signed distance, negative inside, sampled at the pixel's centre. At -0.5
      // or less the pixel keeps its full alpha, at 0 it keeps half and from 0.5 on it is gone,
      // which gives a one pixel soft edge. Multiplying keeps any transparency the picture already
      // had.
      p.a *= Clamp01(0.5f - card(x + 0.5f, y + 0.5f));
      c.Set(x, y, p);
    }
  // The stroke comes after the cut. Drawn before it, its outer half would be trimmed away with the
  // corners.
  c.Fill(Outline(card, 2.5f), frame);
  return c;
}

// Drawn on a 64 unit grid and scaled by k, so size 96 works with k = 1.5. Only the body takes the
// given colour; the shackle stays grey.
Canvas Padlock(int size, Rgba body) {
  Canvas c(size, size);
  const float k = size / 64.f;
  c.Fill(Outline(
             Intersect(Ellipse(32 * k, 26 * k, 14 * k, 16 * k), RoundRect(0, 0, 64 * k, 28 * k, 0)),
             4 * k),
         pal::GreyDeep());
  // The two legs carry the arch from y 26 down to 32. The body starts at 30 and is filled later,
  // so it hides their ends and the join shows no gap.
  c.Fill(Segment({18 * k, 26 * k}, {18 * k, 32 * k}, 4 * k), pal::GreyDeep());
  c.Fill(Segment({46 * k, 26 * k}, {46 * k, 32 * k}, 4 * k), pal::GreyDeep());
  Shape box = RoundRect(12 * k, 30 * k, 40 * k, 28 * k, 6 * k);
  c.Fill(Grow(box, 2 * k), Darken(body, 0.5f));
  c.Fill(box, paint::Vertical(30 * k, Lighten(body, 0.2f), 58 * k, body));
  c.Fill(Union(Circle(32 * k, 42 * k, 4 * k), RoundRect(30 * k, 42 * k, 4 * k, 9 * k, 1)),
         Darken(body, 0.55f));
  return c;
}

}  // namespace

// Nothing is drawn here: each entry is a closure that draws its sprites when it is called, after
// this function has returned. That is why the loop variables are captured by value.
std::vector<SpriteGroup> PortraitGroups() {
  std::vector<SpriteGroup> out;
  for (int code : {12, 13, 14, 16, 17, 18, 101, 102, 103, 104, 105, 112})
    out.push_back([code] {
      return std::vector<Sprite>{
          {"Cha_" + std::to_string(code), Portrait(code, Face::None, 128), {}}};
    });
  // Slot i stands for character 100 + i. Some names carry the slot and others the code, so slot 3
  // yields MAP_FACE_3 and DIARY_PROFILE_3 but card_cha_103.
  for (int i = 1; i <= 5; ++i) {
    out.push_back([i] {
      const int code = 100 + i;
      std::vector<Sprite> s;
      s.push_back({"MAP_FACE_" + std::to_string(i), Portrait(code, Face::Smile, 120), {}});
      Canvas photo(220, 280);
      photo.Fill(
          RoundRect(0, 0, 220, 280, 10),
          paint::Vertical(0, CharacterTint(code), 280, Lighten(CharacterColour(code), 0.3f)));
      // The bust is transparent around the figure, so the gradient must already be on the canvas.
      // Framing comes last and cuts background and figure to the same rounded corners.
      photo.Draw(Bust(code, 1, Face::Smile, 220, 280), 0, 0);
      s.push_back({"DIARY_PROFILE_" + std::to_string(i), Framed(photo, pal::Cream(), 10), {}});
      return s;
    });
    out.push_back([i] {
      const int code = 100 + i;
      std::vector<Sprite> s;
      Canvas card(200, 260);
      card.Fill(
          RoundRect(0, 0, 200, 260, 12),
          paint::Vertical(0, Lighten(CharacterColour(code), 0.5f), 260, CharacterColour(code)));
      card.Draw(Bust(code, 1, Face::None, 200, 260), 0, 0);
      s.push_back({"card_cha_" + std::to_string(code), Framed(card, pal::GoldLight(), 12), {}});
      s.push_back({"dm_cha_" + std::to_string(i), Portrait(code, Face::Smile, 160), {}});
      char tap[16];
      // The slot is padded to two digits, as in dm_tap_01. That is 9 characters and a terminator,
      // well within the 16 bytes.
      std::snprintf(tap, sizeof tap, "dm_tap_%02d", i);
      s.push_back({tap, Portrait(code, Face::None, 96), {}});
      return s;
    });
  }
  // The free-charging slots show Yann (1) and Yoël (2).
  const int charging[] = {101, 104};
  // The code is copied into the closure, because the local array is gone by the time the closure
  // runs.
  for (int i = 0; i < 2; ++i)
    out.push_back([i, code = charging[i]] {
      return std::vector<Sprite>{
          {"freecharging_cha_" + std::to_string(i + 1), Bust(code, 1, Face::Smile, 200, 260), {}}};
    });
  return out;
}

// Gives one group for each of five characters, with an open and a locked thumbnail for three
// illustrations, and a last group holding the level-cap badges.
std::vector<SpriteGroup> DiaryGroups(
    const std::function<const Canvas&(const std::string&)>& illustration) {
  std::vector<SpriteGroup> out;
  for (int c = 1; c <= 5; ++c) {
    // The callback is copied into each closure, since the parameter may not outlive this call.
    // Groups are drawn in parallel, so the callback has to cope with calls from several threads at
    // once.
    out.push_back([c, illustration] {
      std::vector<Sprite> s;
      const char* kinds[] = {"A", "B", "C"};
      const char* types[] = {"NightWatch", "Patrol", "Ending"};
      for (int k = 0; k < 3; ++k) {
        // Character 2 with k = 1 asks for "cha_2_Patrol". Only a reference is held, so the picture
        // must stay alive and unchanged until the crop below has been taken.
        const Canvas& full = illustration("cha_" + std::to_string(c) + "_" + types[k]);
        // A 3:4 crop around the face, framed like a photo.
        Canvas crop = art::Crop(full, {60, 160, 660, 960}, 0);
        // The crop is 600 x 800, so both sides shrink by 2.5 and nothing is distorted. A crop of
        // other proportions would be stretched here.
        Canvas thumb = Framed(art::Resized(crop, 240, 320), pal::Cream(), 12);
        // The letter comes from the same index as the illustration type, so the two arrays must
        // keep the same order. Character 2 with Patrol becomes DIARY_2B_OPEN and DIARY_2B_CLOSE.
        const std::string base = "DIARY_" + std::to_string(c) + kinds[k];
        s.push_back({base + "_OPEN", thumb, {}});
        // Locked: the same picture veiled in plum with a padlock.
        Canvas locked = thumb;
        for (int y = 0; y < locked.Height(); ++y)
          for (int x = 0; x < locked.Width(); ++x) {
            Rgba p = locked.Get(x, y);
            // The corners cut away by the frame stay as they are.
            if (p.a <= 0) continue;
            // The weights add up to 1, so white stays at full brightness before the plum is mixed
            // in.
            float grey = 0.3f * p.r + 0.55f * p.g + 0.15f * p.b;
            // The mixed colour is opaque, so the pixel's old alpha is put back. Without that the
            // soft card edge would turn hard.
            locked.Set(x, y, WithAlpha(Mix({grey, grey, grey, 1}, pal::PlumDeep(), 0.7f), p.a));
          }
        // This centres the lock: (240 - 96) / 2 = 72 and (320 - 96) / 2 = 112. It is drawn after
        // the veil so that its gold stays bright.
        locked.Draw(Padlock(96, pal::Gold()), 72, 112);
        s.push_back({base + "_CLOSE", locked, {}});
      }
      return s;
    });
  }
  out.push_back([] {
    std::vector<Sprite> s;
    for (int code = 101; code <= 105; ++code) {
      // The level-cap badge: a star on the character's colour, "MAX" below.
      Canvas b(96, 96);
      Shape disc = Circle(48, 48, 40);
      b.Shadow(disc, 0, 2, 3, WithAlpha(pal::Ink(), 0.35f));
      b.Fill(Grow(disc, 2.5f), pal::GoldDeep());
      b.Fill(disc, paint::Radial(
                       40, 36, 56,
                       {{0, Lighten(CharacterColour(code), 0.35f)}, {1, CharacterColour(code)}}));
      b.Fill(Grow(Star(48, 46, 24, 11, 5), 1.5f), pal::GoldLight());
      b.Fill(RoundRect(22, 68, 52, 18, 6), pal::PlumDeep());
      // The word is built from strokes rather than a font: one five-point line for M, two strokes
      // and a bar for A, two crossing strokes for X. They span y 72 to 82, inside the plum plate
      // that runs from 68 to 86.
      b.Fill(Union(Polyline({{30, 82}, {31, 72}, {34, 78}, {37, 72}, {38, 82}}, 1.4f),
                   Union(Polyline({{42, 82}, {46, 72}, {50, 82}}, 1.4f),
                         Union(Segment({44, 78}, {48, 78}, 1.1f),
                               Union(Segment({56, 72}, {64, 82}, 1.4f),
                                     Segment({64, 72}, {56, 82}, 1.4f))))),
             pal::Cream());
      s.push_back({"card_max_" + std::to_string(code), b, {}});
    }
    return s;
  });
  return out;
}

std::vector<SpriteGroup> ChatBackgroundGroups() {
  const std::pair<const char*, const char*> rooms[] = {{"dm_bg_chapel", "BG_Chapel"},
                                                       {"dm_bg_council", "BG_CouncilRoom"},
                                                       {"dm_bg_gate", "BG_Gate_Night"},
                                                       {"dm_bg_observatory", "BG_Observatory"},
                                                       {"dm_bg_tower", "BG_BellTower_Top"}};
  std::vector<SpriteGroup> out;
  for (const auto& [name, place] : rooms) {
    // The captured names are pointers to string literals, so they stay valid after the local table
    // is gone.
    out.push_back([name, place] {
      // Softened under a cream veil, so chat bubbles read over it.
      Canvas c = DrawBackground(SceneOf(place), 360, 640);
      for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) c.Blend(x, y, pal::Cream(), 0.45f);
      return std::vector<Sprite>{{name, c, {}}};
    });
  }
  return out;
}

std::vector<Sprite> ChapterSprites() {
  std::vector<Sprite> out;
  // Draws the pumpkin around (x, y) at scale s. The three overlapping ellipses reach 32 * s to
  // either side, so the badge's 0.9 gives 28.8 pixels and stays within the disc of radius 34.
  auto pumpkin = [](Canvas& c, float x, float y, float s) {
    Shape p = Union(Ellipse(x, y, 30 * s, 24 * s), Union(Ellipse(x - 14 * s, y, 18 * s, 22 * s),
                                                         Ellipse(x + 14 * s, y, 18 * s, 22 * s)));
    // The dark rim is a fixed 2 pixels whatever the scale, so it looks equally thick on badge and
    // tab.
    c.Fill(Grow(p, 2), Hex(0x7A3A10));
    c.Fill(p, paint::Vertical(y - 24 * s, Hex(0xF7A848), y + 24 * s, Hex(0xD0661E)));
    c.Fill(RoundRect(x - 3 * s, y - 32 * s, 6 * s, 12 * s, 2), Hex(0x4A6A2A));
    c.Fill(
        Union(Polygon({{x - 14 * s, y - 2 * s}, {x - 6 * s, y - 2 * s}, {x - 10 * s, y - 10 * s}}),
              Polygon({{x + 6 * s, y - 2 * s}, {x + 14 * s, y - 2 * s}, {x + 10 * s, y - 10 * s}})),
        Hex(0xFFF0A0));
  };
  auto star = [](Canvas& c, float x, float y, float s) {
    // Growing the star before it is coloured fattens its thin points. The rim then grows this
    // fattened shape by 2 more and is filled first, so only its outer edge remains visible.
    Shape st = Grow(Star(x, y, 28 * s, 12 * s, 5), 2 * s);
    c.Fill(Grow(st, 2), Hex(0x8A5A1E));
    c.Fill(st, paint::Radial(x, y, 30 * s, {{0, Hex(0xFFFBE0)}, {1, Hex(0xF5C25E)}}));
  };
  for (int type = 1; type <= 2; ++type) {
    Canvas badge(80, 80);
    badge.Shadow(Circle(40, 40, 34), 0, 2, 3, WithAlpha(pal::Ink(), 0.3f));
    badge.Fill(Circle(40, 40, 34), type == 1 ? Hex(0x3A2A4A) : Hex(0x2E4A6A));
    badge.Fill(Outline(Circle(40, 40, 32), 2), pal::Gold());
    if (type == 1)
      pumpkin(badge, 40, 44, 0.9f);
    else
      star(badge, 40, 42, 0.9f);
    out.push_back({"type_" + std::to_string(type), badge, {}});
  }
  // Each chapter type is paired with the character shown on its tab. Both numbers go into the
  // sprite name, as in tab_1_103_on.
  const std::pair<int, int> tabs[] = {{1, 103}, {2, 104}};
  for (const auto& [type, code] : tabs) {
    for (bool on : {true, false}) {
      Canvas t(220, 90);
      Shape tab = RoundRect4(2, 4, 216, 84, 20, 20, 4, 4);
      // A tab that is off loses the character's colour to grey, and its portrait loses the smile.
      const Rgba base = on ? CharacterColour(code) : pal::Grey();
      t.Fill(Grow(tab, 1.5f), Darken(base, 0.45f));
      t.Fill(tab, paint::Vertical(4, Lighten(base, on ? 0.35f : 0.2f), 88, base));
      Canvas face = Portrait(code, on ? Face::Smile : Face::None, 70);
      t.Draw(face, 134, 10);
      if (type == 1)
        pumpkin(t, 48, 48, 0.8f);
      else
        star(t, 48, 46, 0.8f);
      // Fading comes last so that it covers the tab, the portrait and the motif alike.
      if (!on) t.Fade(0.85f);
      out.push_back(
          {"tab_" + std::to_string(type) + "_" + std::to_string(code) + (on ? "_on" : "_off"),
           t,
           {}});
    }
  }
  return out;
}

std::vector<SpriteGroup> TitleCharacterGroups() {
  std::vector<SpriteGroup> out;
  for (int code = 101; code <= 105; ++code)
    out.push_back([code] {
      return std::vector<Sprite>{{std::to_string(code), Bust(code, 1, Face::Smile, 216, 270), {}}};
    });
  return out;
}

}  // namespace gen

namespace gen {

// --- The new student's wardrobe in the lobby ------------------------------------------------

namespace {

// Shared by the body picture, the crops, the accessories and the placements. They line up only
// while all of them use the same scale.
constexpr float kLobbyScale = 0.75f;

// Rounds outwards, so the result covers the whole scaled area: an edge from 10 to 21 at 0.75 is
// 7.5 to 15.75 and becomes 7 to 16.
Box Scaled(Box b, float k) {
  return {static_cast<int>(std::floor(b.x0 * k)), static_cast<int>(std::floor(b.y0 * k)),
          static_cast<int>(std::ceil(b.x1 * k)), static_cast<int>(std::ceil(b.y1 * k))};
}

// Where each costume sprite lies in the lobby body picture (design pixels before scaling).
Box CostumeBox(int code) {
  // Boxes are measured from character 12's head centre moved down by 20, the same origin Accessory
  // draws from. If one changes without the other, sprites are cut off or sit in the wrong place.
  const Vec head = HeadCentre(12);
  const float hx = head.x, hy = head.y + 20;
  switch (code) {
    case 1100:
      return {static_cast<int>(hx - 84), static_cast<int>(hy - 96), static_cast<int>(hx - 36),
              static_cast<int>(hy - 44)};
    case 1101:
      return {static_cast<int>(hx - 110), static_cast<int>(hy + 300), static_cast<int>(hx + 10),
              static_cast<int>(hy + 390)};
    case 1102:
      return {static_cast<int>(hx - 22), static_cast<int>(hy + 186), static_cast<int>(hx + 22),
              static_cast<int>(hy + 230)};
    case 1103:
      return {static_cast<int>(hx - 92), static_cast<int>(hy + 124), static_cast<int>(hx + 92),
              static_cast<int>(hy + 250)};
    // The hanging end of scarf 1103, kept as a sprite of its own. The code 11031 is used for it
    // inside this file and is written out as "1103_1".
    case 11031:
      return {static_cast<int>(hx + 10), static_cast<int>(hy + 200), static_cast<int>(hx + 84),
              static_cast<int>(hy + 470)};
    // Codes without a case of their own also end up here, so a new accessory needs its own box
    // above.
    default:  // clothes: from the collar down
      return {0, static_cast<int>(hy + 96), kBodyWidth, kBodyHeight};
  }
}

// Draws one accessory onto a layer the size of the lobby body picture, at the spot where it is
// worn. The head comes in design units, unscaled. A code without a case leaves the layer
// untouched.
void Accessory(Canvas& c, int code, const Vec head) {
  // Drawn in design coordinates scaled by kLobbyScale.
  const float k = kLobbyScale, hx = head.x, hy = head.y + 20;
  // Scales positions only. Radii and offsets from a scaled point must be multiplied by k where
  // they are used.
  auto K = [&](float x, float y) { return Vec{x * k, y * k}; };
  switch (code) {
    case 1100: {
      Vec p = K(hx - 60, hy - 70);
      // A second, smaller circle shifted right and up bites into the disc and leaves a crescent.
      Shape moon = Subtract(Circle(p.x, p.y, 16 * k), Circle(p.x + 7 * k, p.y - 5 * k, 13.5f * k));
      c.Fill(Grow(moon, 1.4f), Hex(0x8A5A1E));
      c.Fill(moon, pal::Gold());
      c.Fill(Glint(p.x + 10 * k, p.y - 12 * k, 6 * k), Hex(0xFFF4D8));
      break;
    }
    case 1101: {
      Path chain(K(hx, hy + 326));
      chain.Quad(K(hx - 40, hy + 380), K(hx - 80, hy + 340));
      // Each point of the curve gets a dark dot and a smaller light one. Finishing one point
      // before the next lets a dark rim overlap the previous light dot, which separates the links.
      // The small boxes limit the filling to the few pixels a dot can touch.
      for (Vec q : chain.Points()) {
        c.FillWithin(BoxAround(q.x, q.y, 4, 4), Circle(q.x, q.y, 2.2f * k),
                     paint::Solid(Darken(pal::Gold(), 0.4f)));
        c.FillWithin(BoxAround(q.x, q.y, 4, 4), Circle(q.x, q.y, 1.4f * k),
                     paint::Solid(pal::GoldLight()));
      }
      // The chain ends 6 units right of this centre and 12 above it, a distance of about 13.4.
      // That is inside the case's radius of 15, so the watch, drawn afterwards, covers the chain's
      // end.
      Vec w = K(hx - 86, hy + 352);
      c.Fill(Circle(w.x, w.y, 15 * k), pal::GoldDeep());
      c.Fill(Circle(w.x, w.y, 12 * k), Hex(0xFFF8EC));
      c.Fill(Polyline({{w.x, w.y - 8 * k}, w, {w.x + 6 * k, w.y + 3 * k}}, 1.2f), pal::PlumDeep());
      break;
    }
    case 1102: {
      Vec p = K(hx, hy + 208);
      c.Fill(Circle(p.x, p.y, 15 * k), pal::GoldDeep());
      c.Fill(Circle(p.x, p.y, 12.5f * k),
             paint::Radial(p.x - 3, p.y - 3, 16 * k, {{0, Hex(0xD8B8FF)}, {1, Hex(0x7A4EC0)}}));
      c.Fill(Circle(p.x - 4 * k, p.y - 4 * k, 3 * k), WithAlpha(pal::White(), 0.8f));
      break;
    }
    case 1103: {
      const Rgba scarf = Hex(0x2E3A6A);
      // Four curves form a closed loop, the last one ending where the first began. The control
      // points bulge outwards to x 84, which the costume box of 92 to either side still holds.
      Path wrap(K(hx - 72, hy + 148));
      wrap.Quad(K(hx, hy + 128), K(hx + 72, hy + 148));
      wrap.Quad(K(hx + 84, hy + 200), K(hx + 52, hy + 228));
      wrap.Quad(K(hx, hy + 242), K(hx - 52, hy + 228));
      wrap.Quad(K(hx - 84, hy + 200), K(hx - 72, hy + 148));
      c.Fill(Grow(wrap.Fill(), 1.6f), Darken(scarf, 0.5f));
      c.Fill(wrap.Fill(),
             paint::Vertical(hy * k + 130 * k, Lighten(scarf, 0.15f), hy * k + 240 * k, scarf));
      // The fixed seed gives the lobby sprite and the costume icon the same scatter of stars.
      art::Random rng(1103);
      for (int i = 0; i < 10; ++i) {
        Vec q = K(hx + rng.Range(-60, 60), hy + rng.Range(150, 220));
        c.FillWithin(BoxAround(q.x, q.y, 5, 5), Star(q.x, q.y, 4 * k, 1.7f * k, 5),
                     paint::Solid(Hex(0xF5D77A)));
      }
      break;
    }
    case 11031: {
      const Rgba scarf = Hex(0x2E3A6A);
      Path tail(K(hx + 16, hy + 208));
      tail.Quad(K(hx + 40, hy + 300), K(hx + 26, hy + 440));
      tail.Line(K(hx + 66, hy + 444));
      tail.Quad(K(hx + 74, hy + 300), K(hx + 58, hy + 214));
      c.Fill(Grow(tail.Fill(), 1.6f), Darken(scarf, 0.5f));
      c.Fill(tail.Fill(), scarf);
      // The fringe threads start at 438, just above the hem at 440 to 444, so they look attached.
      // They sit 8.5 apart and end at 458, inside the box that reaches 470.
      for (int i = 0; i < 5; ++i) {
        Vec a = K(hx + 30 + i * 8.5f, hy + 438), b = K(hx + 31 + i * 8.5f, hy + 458);
        c.Fill(Segment(a, b, 1.5f), Hex(0xF5D77A));
      }
      break;
    }
  }
}

}  // namespace

// Draws nothing, but repeats the boxes, names and rounding that LobbyGroups crops with. A sprite
// added or moved in one has to follow in the other, or it appears shifted on the body.
std::vector<CostumePlacement> LobbyPlacements() {
  std::vector<CostumePlacement> out;
  const float k = kLobbyScale;
  const int w = static_cast<int>(std::lround(kBodyWidth * k)),
            h = static_cast<int>(std::lround(kBodyHeight * k));
  auto place = [&](const std::string& name, Box designBox) {
    Box b = Scaled(designBox, k);
    // Rounding up can put the lower edge one pixel past the picture, whose height is rounded to
    // nearest. LobbyGroups trims the clothes in the same way, so that centre and crop agree.
    b.y1 = std::min(b.y1, h);
    // Offset of the sprite's centre from the body picture's centre, y up.
    out.push_back({name, {(b.x0 + b.x1) / 2.f - w / 2.f, h / 2.f - (b.y0 + b.y1) / 2.f}});
  };
  place("body", {0, 0, kBodyWidth, kBodyHeight});
  place("eyes_closed", FaceBox(12));
  for (int code = 1000; code <= 1005; ++code) place(std::to_string(code), CostumeBox(code));
  for (int code : {1100, 1101, 1102, 1103, 11031})
    place(code == 11031 ? "1103_1" : std::to_string(code), CostumeBox(code));
  return out;
}

std::vector<SpriteGroup> LobbyGroups() {
  std::vector<SpriteGroup> out;
  const float k = kLobbyScale;
  const int w = static_cast<int>(std::lround(kBodyWidth * k)),
            h = static_cast<int>(std::lround(kBodyHeight * k));
  // The closures run after this function has returned, so scale and size are captured by value.
  out.push_back([=] {
    std::vector<Sprite> s;
    s.push_back({"body", DrawCharacterScaled(12, 1000, Face::None, k), {}});
    // The whole figure is drawn again with closed eyes and only the face is kept, so the blink
    // patch matches the body beneath it pixel for pixel in position.
    Canvas closed = DrawCharacterScaled(12, 1000, Face::Closed, k);
    s.push_back({"eyes_closed", art::Crop(closed, Scaled(FaceBox(12), k), 4), {}});
    return s;
  });
  for (int code = 1000; code <= 1005; ++code)
    out.push_back([=] {
      // The clothes are drawn on the character and cut from the collar down, so the sprite covers
      // that whole part of the body picture, not just the garment.
      Canvas full = DrawCharacterScaled(12, code, Face::None, k);
      Box b = Scaled(CostumeBox(code), k);
      b.y1 = std::min(b.y1, h);
      return std::vector<Sprite>{{std::to_string(code), art::Crop(full, b, 0), {}}};
    });
  out.push_back([=] {
    std::vector<Sprite> s;
    for (int code : {1100, 1101, 1102, 1103, 11031}) {
      // Each accessory gets an empty layer of its own. Its sprite is therefore transparent around
      // the object and can lie over any clothes.
      Canvas layer(w, h);
      Accessory(layer, code, HeadCentre(12));
      const std::string name = code == 11031 ? "1103_1" : std::to_string(code);
      s.push_back({name, art::Crop(layer, Scaled(CostumeBox(code), k), 0), {}});
    }
    return s;
  });
  return out;
}

// Codes from 1100 on are drawn alone and fitted into the icon; lower codes show the clothes on the
// character.
Canvas DrawCostumeIcon(int code) {
  Canvas icon(128, 128);
  icon.Fill(Ellipse(64, 114, 40, 8), WithAlpha(pal::Ink(), 0.25f), 5);
  const float k = kLobbyScale;
  const int w = static_cast<int>(std::lround(kBodyWidth * k)),
            h = static_cast<int>(std::lround(kBodyHeight * k));
  if (code >= 1100) {
    Canvas layer(w, h);
    Accessory(layer, code, HeadCentre(12));
    // The icon shows the scarf whole, so the hanging end is added over the wrap, and the box below
    // runs from the wrap's top to the tail's bottom. The wrap's width already covers the tail.
    if (code == 1103) Accessory(layer, 11031, HeadCentre(12));
    Box b = Scaled(code == 1103 ? Box{CostumeBox(1103).x0, CostumeBox(1103).y0, CostumeBox(1103).x1,
                                      CostumeBox(11031).y1}
                                : CostumeBox(code),
                   k);
    Canvas crop = art::Crop(layer, art::Inflate(b, 4), 0);
    // The tighter side decides, so the object keeps its proportions and fits in 104 x 104. The
    // tall scarf shrinks to about 0.39, while the small 1102 grows to about 2.5 times its size.
    const float fit = std::min(104.f / crop.Width(), 104.f / crop.Height());
    art::DrawScaled(icon, crop, 64 - crop.Width() * fit / 2, 60 - crop.Height() * fit / 2, fit);
    return icon;
  }
  // The clothes on the new student, from the collar to the waist.
  Canvas full = DrawCharacterScaled(12, code, Face::None, 0.4f);
  const Vec head = HeadCentre(12);
  const int top = static_cast<int>((head.y + 100) * 0.4f),
            side = static_cast<int>(full.Width() * 0.06f);
  // The height is set equal to the width left after trimming both sides, so the crop is square. At
  // 112 pixels it leaves a margin of 8 all round.
  Canvas crop = art::Crop(full, {side, top, full.Width() - side, top + full.Width() - 2 * side}, 0);
  const float fit = 112.f / crop.Width();
  art::DrawScaled(icon, crop, 8, 8, fit);
  return icon;
}

// --- Built-in controls --------------------------------------------------------------------

namespace {

Sprite Pill(const char* name, Rgba top, Rgba bottom, Rgba deep) {
  Sprite s{name, Canvas(96, 88), {34, 40, 34, 32}};
  Canvas& c = s.picture;
  // Both shapes share the same top, but the face is 4 pixels shorter. The deep colour shows
  // through below it as the button's lower edge.
  Shape body = RoundRect(4, 3, 88, 78, 28), face = RoundRect(4, 3, 88, 74, 28);
  c.Shadow(body, 0, 2.5f, 3, WithAlpha(pal::Ink(), 0.35f));
  c.Fill(body, deep);
  c.Fill(face, paint::Vertical(3, top, 77, bottom));
  // The gloss is kept 4 pixels inside the face and ends at y 37, exactly where its white has faded
  // to nothing, so no line shows across the button.
  c.Fill(Intersect(Grow(face, -4), RoundRect(4, 3, 88, 34, 24)),
         paint::Vertical(7, WithAlpha(pal::White(), 0.3f), 37, WithAlpha(pal::White(), 0)));
  return s;
}

Sprite RoundButton(const char* name, int glyph) {
  Sprite s{name, Canvas(96, 96), {}};
  Canvas& c = s.picture;
  Shape disc = Circle(48, 47, 40);
  c.Shadow(disc, 0, 2.5f, 3, WithAlpha(pal::Ink(), 0.35f));
  // Glyph 2 differs from glyph 0 only in its grey colours; both take the single arrow below.
  const bool off = glyph == 2;
  c.Fill(Grow(disc, 2), off ? pal::GreyDeep() : pal::AccentDeep());
  c.Fill(disc, paint::Vertical(7, off ? pal::GreyTop() : pal::AccentTop(), 87,
                               off ? pal::GreyBottom() : pal::AccentBottom()));
  Rgba ink = pal::Cream();
  if (glyph == 1) {  // twice as fast: two arrows
    c.Fill(Grow(Polygon({{26, 32}, {46, 47}, {26, 62}}), 2), ink);
    c.Fill(Grow(Polygon({{48, 32}, {68, 47}, {48, 62}}), 2), ink);
  } else {  // fast (accent), or off (grey): one arrow, the play a tap starts
    c.Fill(Grow(Polygon({{38, 30}, {64, 47}, {38, 64}}), 2), ink);
  }
  return s;
}

}  // namespace

std::vector<Sprite> ControlSprites() {
  std::vector<Sprite> out;
  out.push_back(RoundButton("bt_auto1", 0));
  out.push_back(RoundButton("bt_auto2", 1));
  out.push_back(RoundButton("bt_auto3", 2));
  // In each pair the first sprite is coloured and the second grey. The grey ones are drawn alike,
  // so a pair differs in colour but not in shape.
  out.push_back(Pill("BTN_1_1", pal::AccentTop(), pal::AccentBottom(), pal::AccentDeep()));
  out.push_back(Pill("BTN_1_2", pal::GreyTop(), pal::GreyBottom(), pal::GreyDeep()));
  out.push_back(Pill("BTN_2_1", pal::GoldLight(), pal::Gold(), pal::GoldDeep()));
  out.push_back(Pill("BTN_2_2", pal::GreyTop(), pal::GreyBottom(), pal::GreyDeep()));
  out.push_back(Pill("BTN_4_1", Hex(0xB6A0E0), Hex(0x8A70C8), pal::Plum()));
  out.push_back(Pill("BTN_4_2", pal::GreyTop(), pal::GreyBottom(), pal::GreyDeep()));
  out.push_back({"LOCK_1", Padlock(64, pal::Grey()), {}});
  {
    // Already owned: a gold ticket with a tick.
    Sprite s{"LOCK_2", Canvas(64, 64), {}};
    Shape t = Rotate(RoundRect(8, 18, 48, 30, 5), 32, 32, -10);
    s.picture.Fill(Grow(t, 1.5f), pal::GoldDeep());
    s.picture.Fill(t, paint::Vertical(16, pal::GoldLight(), 50, pal::Gold()));
    // The tick is drawn upright over the tilted ticket.
    s.picture.Fill(Polyline({{20, 34}, {28, 42}, {44, 24}}, 3.5f), pal::PlumDeep());
    out.push_back(std::move(s));
  }
  // The same knob is drawn twice: a tick on an accent rim for on, a cross on a grey rim for off.
  for (int on : {1, 0}) {
    Sprite s{on ? "SETTING_icon3" : "SETTING_icon5", Canvas(64, 64), {}};
    Shape knob = Circle(32, 32, 26);
    s.picture.Shadow(knob, 0, 2, 3, WithAlpha(pal::Ink(), 0.35f));
    s.picture.Fill(Grow(knob, 2), on ? pal::AccentDeep() : pal::GreyDeep());
    s.picture.Fill(knob, paint::Vertical(6, pal::Cream(), 58, pal::CreamShade()));
    if (on)
      s.picture.Fill(Polyline({{20, 33}, {28, 41}, {44, 24}}, 3.5f), pal::Accent());
    else
      s.picture.Fill(Union(Segment({22, 22}, {42, 42}, 3.2f), Segment({42, 22}, {22, 42}, 3.2f)),
                     pal::Grey());
    out.push_back(std::move(s));
  }
  const char* marks[] = {"LOBBY_GAGE_CRITICAL_A", "LOBBY_GAGE_CRITICAL_B", "LOBBY_GAGE_CRITICAL_C"};
  // The index picks both the name and the drawing, so the order of the names must match the
  // branches: A is cleared, B is missed and C is ahead.
  for (int i = 0; i < 3; ++i) {
    Sprite s{marks[i], Canvas(48, 48), {}};
    Shape disc = Circle(24, 24, 18);
    Canvas& c = s.picture;
    c.Shadow(disc, 0, 1.5f, 2, WithAlpha(pal::Ink(), 0.3f));
    if (i == 0) {  // cleared
      c.Fill(Grow(disc, 2), pal::GoldDeep());
      c.Fill(disc, paint::Vertical(6, pal::GoldLight(), 42, pal::Gold()));
      c.Fill(Grow(Star(24, 24, 11, 5, 5), 0.8f), pal::White());
    } else if (i == 1) {  // missed
      c.Fill(Grow(disc, 2), pal::GreyDeep());
      c.Fill(disc, paint::Vertical(6, pal::GreyTop(), 42, pal::GreyBottom()));
      c.Fill(Union(Segment({17, 17}, {31, 31}, 2.6f), Segment({31, 17}, {17, 31}, 2.6f)),
             pal::White());
    } else {  // ahead
      c.Fill(Grow(disc, 2), pal::Plum());
      c.Fill(disc, pal::Cream());
      c.Fill(Outline(Circle(24, 24, 8), 2), pal::Plum());
    }
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace gen
