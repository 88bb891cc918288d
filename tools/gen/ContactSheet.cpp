// The contact sheet: the five love interests with all twelve faces, the headmistress and the
// new student, three places, two illustrations and the emotion marks, labelled, on one page.
#include "Art.h"
#include "AtlasPacker.h"
#include "Characters.h"
#include "Content.h"
#include "ContentParts.h"
#include "Palette.h"
#include "Text.h"

namespace gen {

namespace {

namespace pal = palette;

// `x` is the middle of the text, not its left edge, so callers pass the centre of a column or
// picture.
void Label(Canvas& c, const std::string& s, float x, float y, float size = 22) {
  text::Draw(c, s, x, y, {text::Style::SansBold, size}, pal::PlumDeep(), text::Align::Centre, 290);
}

}  // namespace

// Every picture is drawn first, in parallel, into a slot that already exists; only then does the
// calling thread place them on the sheet, so `sheet` needs no lock.
Canvas ContactSheet() {
  const int cols = 5, colW = 300;
  Canvas sheet(cols * colW + 2 * 190, 1900);
  art::VerticalGradient(sheet, {{0, pal::Cream()}, {1, pal::CreamShade()}});
  const char* names[] = {"101 Yann", "102 Silas", "103 Jules", "104 Yo\u00ebl", "105 Sidonie"};
  std::vector<Canvas> bodies(cols, Canvas(1, 1));
  std::vector<std::vector<Canvas>> faces(cols, std::vector<Canvas>(kFaceCount, Canvas(1, 1)));
  Canvas isaure(1, 1), student(1, 1), emotions(1, 1);
  const char* places[] = {"BG_Classroom", "BG_Gate_Night", "BG_Observatory"};
  const char* pictures[] = {"cha_5_Patrol", "ILL_TrueEnding_Dawn"};
  std::vector<Canvas> backgrounds(3, Canvas(1, 1)), illustrations(2, Canvas(1, 1));
  // One flat index covers all the pictures: with twelve faces, each love interest takes 13 jobs,
  // the body and then its faces. Job 40 gives who 3 and k 1, which is character 104 with face 0. A
  // job assigns only its own slot, so workers never share a canvas.
  art::ParallelFor(cols * (kFaceCount + 1) + 3 + 3 + 2, [&](int i) {
    const int perCol = kFaceCount + 1;
    if (i < cols * perCol) {
      const int who = i / perCol, k = i % perCol;
      if (k == 0)
        bodies[static_cast<size_t>(who)] = DrawCharacter(101 + who, 1, Face::None);
      else
        faces[static_cast<size_t>(who)][static_cast<size_t>(k - 1)] =
            FaceSprite(101 + who, FaceAt(k - 1));
      return;
    }
    // From here `i` counts the pictures after the characters: 0 to 2 are the single ones, 3 to 5
    // the places, 6 and 7 the illustrations. Job 70 becomes 5 and draws places[2].
    i -= cols * perCol;
    if (i == 0)
      isaure = DrawCharacter(112, 1, Face::Smile);
    else if (i == 1)
      student = DrawCharacter(12, 1001, Face::Smile);
    else if (i == 2)
      emotions = BuildAtlas("Emotions.png", EmotionSprites()).picture;
    else if (i < 6)
      backgrounds[static_cast<size_t>(i - 3)] = DrawBackground(SceneOf(places[i - 3]));
    else
      illustrations[static_cast<size_t>(i - 6)] =
          DrawIllustration(IllustrationFor(pictures[i - 6]));
  });
  for (int who = 0; who < cols; ++who) {
    const float x = who * colW;
    sheet.Fill(shape::RoundRect(x + 8, 8, colW - 16, 1250, 18),
               WithAlpha(CharacterTint(101 + who), 0.6f));
    art::DrawScaled(sheet, bodies[static_cast<size_t>(who)], x + 22, 14, 0.5f);
    Label(sheet, names[who], x + colW / 2.f, 548);
    for (int k = 0; k < kFaceCount; ++k) {
      // Faces fill two columns row by row: k = 7 is column 1, row 3, at y 902. The sixth row
      // starts at y 1130 with its names at 1243, still inside the panel, which ends at 1258.
      const int col = k % 2, row = k / 2;
      const float fx = x + 12 + col * 140, fy = 560 + row * 114;
      art::DrawScaled(sheet, faces[static_cast<size_t>(who)][static_cast<size_t>(k)], fx, fy, 0.7f);
      text::Draw(sheet, FaceName(FaceAt(k)), fx + 67, fy + 113, {text::Style::Sans, 15},
                 pal::PlumDeep(), text::Align::Centre);
    }
  }
  const float side = cols * colW;
  sheet.Fill(shape::RoundRect(side + 8, 8, 364, 1250, 18), WithAlpha(pal::GreyTop(), 0.5f));
  art::DrawScaled(sheet, isaure, side + 62, 14, 0.5f);
  Label(sheet, "112 Isaure (headmistress)", side + 190, 548);
  art::DrawScaled(sheet, student, side + 62, 600, 0.5f);
  Label(sheet, "the new student (1001)", side + 190, 1150);
  // The bottom row starts below the panels, which end at y 1258.
  const float y2 = 1290;
  for (int i = 0; i < 3; ++i) {
    art::DrawScaled(sheet, backgrounds[static_cast<size_t>(i)], 20 + i * 300.f, y2, 0.38f);
    Label(sheet, places[i], 20 + i * 300.f + 137, y2 + 512);
  }
  for (int i = 0; i < 2; ++i) {
    // 920 is 20 + 3 * 300, so the illustrations continue the row of places at the same step.
    art::DrawScaled(sheet, illustrations[static_cast<size_t>(i)], 920 + i * 300.f, y2, 0.38f);
    Label(sheet, pictures[i], 920 + i * 300.f + 137, y2 + 512);
  }
  art::DrawScaled(sheet, emotions, 1530, y2 - 10, 0.62f);
  Label(sheet, "Emotions", 1530 + 150, y2 + 512);
  return sheet;
}

}  // namespace gen
