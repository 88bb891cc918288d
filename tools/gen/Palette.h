#pragma once
// The interface palette: deep plum frames, cream panels, one warm rose-coral accent for
// confirming buttons, a lilac-tinted grey for cancelling ones, and gold for rewards. Templates
// use the same values (as hex) for their tints and label colours.
#include "Canvas.h"

namespace gen::palette {

inline Rgba Plum() {
  return Hex(0x4A2B5E);
}
inline Rgba PlumDeep() {
  return Hex(0x2B1839);
}
inline Rgba PlumLight() {
  return Hex(0x765092);
}
inline Rgba Navy() {
  return Hex(0x161A3A);
}
inline Rgba Ink() {
  return Hex(0x1A0E24);
}  // shadows

inline Rgba Cream() {
  return Hex(0xFFF8EC);
}
inline Rgba CreamShade() {
  return Hex(0xF7E8D2);
}
inline Rgba CreamLine() {
  return Hex(0xDCC3A0);
}

inline Rgba AccentTop() {
  return Hex(0xF9A593);
}
inline Rgba Accent() {
  return Hex(0xEE7F7F);
}
inline Rgba AccentBottom() {
  return Hex(0xDC6272);
}
inline Rgba AccentDeep() {
  return Hex(0xAE4560);
}

inline Rgba GreyTop() {
  return Hex(0xCBC5D0);
}
inline Rgba Grey() {
  return Hex(0xAEA6B6);
}
inline Rgba GreyBottom() {
  return Hex(0x958D9F);
}
inline Rgba GreyDeep() {
  return Hex(0x6F677A);
}

inline Rgba GoldLight() {
  return Hex(0xFFE7A6);
}
inline Rgba Gold() {
  return Hex(0xF5C25E);
}
inline Rgba GoldDeep() {
  return Hex(0xC98A2E);
}

inline Rgba White() {
  return Hex(0xFFFFFF);
}

}  // namespace gen::palette
