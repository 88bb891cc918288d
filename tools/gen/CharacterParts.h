#pragma once
// Shared pieces of the character drawing: the look of each character, the painter that limits
// every fill to a region (so a face is redrawn only inside its box), and the face features.
#include "Art.h"
#include "Canvas.h"
#include "Characters.h"

namespace gen::chars {

enum class Hair { Neat, Crop, Wavy, Curly, HighPonytail, Chignon, Bob, Slick };

struct Look {
  int code = 0;
  Hair hair = Hair::Neat;
  float lift = 0;      // head height offset (negative = taller)
  float shoulder = 0;  // half width of the shoulders
  Rgba hairBase, hairShade, hairLight, hairLine, hairTip;
  Rgba eye, lash;
  float eyeTilt = 0;   // outer corner up (+) or down (−), pixels
  float eyeOpen = 1;   // height of the open eye, relative
  float eyeWidth = 1;  // width of the eye, relative
  float browWeight = 1;
  float browArch = 0;   // extra lift of the brow's middle
  float scowl = 0;      // brows lowered at their inner ends on every face, pixels
  bool lashes = false;  // long lashes and tinted lips
  bool older = false;   // lines at the eyes' corners
  bool ghost = false;   // pale, with the lower body fading out
  int glasses = 0;      // 0 none, 1 round, 2 half-moon on a chain
  bool moustache = false;
  float waist = 0;  // how much the torso narrows at the waist, pixels
  Rgba skin, skinShade, skinLine, blush, lip;
};

const Look& LookOf(int code);

// The centre of the head: between the eyes horizontally, the brow-to-eye line vertically.
struct Head {
  float x = 256, y = 300;
  Vec At(float dx, float dy) const { return {x + dx, y + dy}; }
};
Head HeadOf(const Look& look);

// Fills limited to a clip rectangle; every part is drawn through it so that a face can be
// redrawn inside its box only, at a fraction of the cost of the whole picture.
//
// Shapes and boxes are given in design coordinates (the 512 x 1024 body picture); a painter
// with a scale draws them `scale` times larger, offset by (dx, dy) pixels, with crisp edges at
// any size.
class Painter {
 public:
  // With `mirror`, design x maps to dx − x · scale: the picture is flipped left to right.
  Painter(Canvas& canvas, Box clip, float scale = 1, float dx = 0, float dy = 0,
          bool mirror = false)
      : m_Canvas(canvas), m_Clip(clip), m_Scale(scale), m_Dx(dx), m_Dy(dy), m_Mirror(mirror) {}
  void Fill(Box area, const Shape& s, const Paint& p, float blur = 0);
  void Fill(Box area, const Shape& s, Rgba color, float blur = 0);
  void Inked(Box area, const Shape& s, const Paint& p, Rgba ink, float line);
  void Inked(Box area, const Shape& s, Rgba fill, Rgba ink, float line);
  // Fills `s` only where it lies inside `clip`.
  void Clipped(Box area, const Shape& s, const Paint& p, const Shape& clip, float blur = 0);
  void Clipped(Box area, const Shape& s, Rgba color, const Shape& clip, float blur = 0);
  bool Touches(Box area) const;

 private:
  Box Limit(Box area) const;  // design box → canvas box, within the clip
  Shape Place(const Shape& s) const;
  Paint Place(const Paint& p) const;
  void Draw(Box area, const Shape& s, const Paint& p, float blur);
  Canvas& m_Canvas;
  Box m_Clip;
  float m_Scale, m_Dx, m_Dy;
  bool m_Mirror;
};

// The skin silhouette of the face (cranium and jaw), used for clipping blush and shadows.
Shape FaceShape(const Head& h);
Box FaceArea(const Head& h);

// Draws the neck and the outfit (body 1 or 2); the clothes reach down to `bottom`.
void DrawBody(Painter& p, const Look& look, const Head& h, int body, float bottom);
// A crescent moon, the academy's emblem.
void DrawCrescent(Painter& p, float x, float y, float r, Rgba fill, Rgba line);

// Draws eyes, nose, mouth and the marks of the face (blush, sweat, tears) on the face skin.
void DrawFaceFeatures(Painter& p, const Look& look, const Head& h, Face face);
// Draws the brows; they go over the fringe so that the expression always reads.
void DrawBrows(Painter& p, const Look& look, const Head& h, Face face);

}  // namespace gen::chars
