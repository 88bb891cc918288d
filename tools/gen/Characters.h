#pragma once
// The story characters: five love interests (codes 101–105), the headmistress (112) and, for
// portraits and the lobby, the new student (12) and a few minor speakers, drawn as flat
// cel-shaded upper bodies in a soft anime style. Each has a colour of its own
// (hair, eyes and outfit accents), a silhouette of its own (hair shape, outfit, height) and
// twelve faces that differ in eyes, brows and mouth.
//
// A body picture is 512 x 1024 and already carries the neutral face. A face sprite is a crop
// of the same character drawn with that face, so laid over the body at the face box it
// replaces the neutral face exactly; its edge fades over a few pixels so it stays seamless
// when placed at a fractional position.
#include <string>
#include <vector>

#include "AtlasPacker.h"
#include "Canvas.h"

namespace gen {

enum class Face {
  None = 1,
  Smile,
  Laugh,
  Angry,
  Shout,
  ETC,
  Sad,
  Closed,
  Pain,
  Evade,
  Surprise,
  Sleepy
};
constexpr int kFaceCount = 12;
// The face's sprite name, the member name of the face enumeration.
const char* FaceName(Face face);
Face FaceAt(int index);  // 0 … kFaceCount − 1

constexpr int kBodyWidth = 512;
constexpr int kBodyHeight = 1024;

// The characters with a "Cha_<code>" atlas: the love interests in code order, then the
// headmistress.
const std::vector<int>& CharacterCodes();
bool IsLoveInterest(int code);
// The character's own colour (its eyes and outfit accents), for marks, icons and tints.
Rgba CharacterColour(int code);
// A lighter and a deeper tone of it, for backgrounds and frames.
Rgba CharacterTint(int code);
Rgba CharacterDeep(int code);

// The whole character: body 1 (academy uniform) or 2 (own clothes), with a face.
Canvas DrawCharacter(int code, int body, Face face);
// The same drawn `scale` times larger (or smaller), crisp at that size.
Canvas DrawCharacterScaled(int code, int body, Face face, float scale);
// Draws the character into a larger picture with the centre of its head at `head`, `scale`
// times the body picture's size, flipped left to right with `mirror`.
void DrawCharacterInto(Canvas& c, int code, int body, Face face, Vec head, float scale,
                       bool mirror = false);
// Where the face sprite lies in the body picture (pixels, top-left origin).
Box FaceBox(int code);
// The centre of the face box relative to the centre of the body picture, in pixels with y
// pointing up: the offset at which the game draws a face sprite over a body sprite.
Vec FaceOffset(int code);
// The centre of the head in the body picture, for marks placed above it.
Vec HeadCentre(int code);

// The face sprite: the face box of DrawCharacter(code, 1, face).
Canvas FaceSprite(int code, Face face);
// A round portrait of the head and shoulders, `size` pixels square, on a disc of the
// character's tint (talk log icons, map faces, chat portraits).
Canvas Portrait(int code, Face face, int size, bool disc = true);

// All sprites of the atlas "Cha_<code>": bodies "1" and "2" and the twelve faces.
std::vector<Sprite> CharacterAtlasSprites(int code);

}  // namespace gen
