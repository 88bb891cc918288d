// The contact sheet: the cast with their faces, some places and an illustration.
#include "Art.h"
#include "Characters.h"
#include "Content.h"

namespace gen {

Canvas ContactSheet() {
  const int cols = 5;
  Canvas sheet(cols * 300, 1400);
  art::VerticalGradient(sheet, {{0, Hex(0xFFF8EC)}, {1, Hex(0xF7E8D2)}});
  std::vector<Canvas> bodies(cols, Canvas(1, 1));
  std::vector<std::vector<Canvas>> faces(cols);
  art::ParallelFor(cols * 13, [&](int i) {
    int who = i / 13, k = i % 13;
    int code = CharacterCodes()[who];
    if (k == 0) {
      bodies[who] = DrawCharacter(code, 1, Face::None);
    }
  });
  for (int who = 0; who < cols; ++who) faces[who].resize(kFaceCount, Canvas(1, 1));
  art::ParallelFor(cols * kFaceCount, [&](int i) {
    int who = i / kFaceCount, k = i % kFaceCount;
    faces[who][k] = FaceSprite(CharacterCodes()[who], FaceAt(k));
  });
  for (int who = 0; who < cols; ++who) {
    art::DrawScaled(sheet, bodies[who], who * 300 + 22, 10, 0.5f);
    for (int k = 0; k < kFaceCount; ++k) {
      int col = k % 2, row = k / 2;
      art::DrawScaled(sheet, faces[who][k], who * 300 + 10 + col * 142, 540 + row * 104, 0.72f);
    }
  }
  return sheet;
}

}  // namespace gen
