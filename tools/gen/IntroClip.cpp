// The intro clip played while content downloads: the night sky over the academy, the bell
// tolling through the fog, the five faces of the story lighting up one by one, and the title.
// Encoded into the Matroska clip the video player opens, or written as numbered frames and a
// sound track for people to look at.
#include <cmath>
#include <cstdio>
#include <functional>

#include "Art.h"
#include "BackgroundParts.h"
#include "Characters.h"
#include "ClipEncoder.h"
#include "Content.h"
#include "ContentParts.h"
#include "Palette.h"

namespace gen {

namespace {

constexpr int kW = 360, kH = 640;
constexpr float kSeconds = 8;

float Ease(float t) {
  t = Clamp01(t);
  return t * t * (3 - 2 * t);
}

// Draws every frame (on worker threads) and hands each to `keep` as frame number and picture.
void DrawIntroFrames(const std::function<void(int, const Canvas&)>& keep) {
  const Canvas scene = DrawBackground(SceneOf("BG_Gate_Night"), kW, kH);
  Canvas sky(kW, kH);
  bg::Sky(sky, {0, 0, kW, kH}, TimeOfDay::Night, 17, false);
  std::vector<Canvas> faces;
  for (int code = 101; code <= 105; ++code) faces.push_back(Portrait(code, Face::Smile, 64));
  const Canvas logo = art::Resized(DrawTitleLogo("English"), 320, 160);
  art::ParallelFor(IntroFrameCount(), [&](int f) {
    const float t = static_cast<float>(f) / kIntroFps;
    Canvas c = sky;
    // The academy rises out of the dark between 1 and 3 seconds.
    Canvas place = scene;
    place.Fade(Ease((t - 0.8f) / 2));
    c.Draw(place, 0, static_cast<int>(std::lround(40 * (1 - Ease((t - 0.8f) / 2.5f)))));
    // The bell's rings.
    for (int k = 0; k < 3; ++k) {
      float age = t - 2 - k * 0.5f;
      if (age <= 0 || age > 2) continue;
      float r = 20 + age * 90, a = 0.5f * (1 - age / 2);
      c.Fill(shape::Outline(shape::Circle(kW / 2.f, 150, r), 1.8f), WithAlpha(Hex(0xFFE8B0), a), 1);
    }
    // The five faces, one after another.
    for (int i = 0; i < 5; ++i) {
      float a = Ease((t - 3.6f - i * 0.35f) / 0.5f);
      if (a <= 0) continue;
      Canvas face = faces[static_cast<size_t>(i)];
      face.Fade(a);
      c.Draw(face, 12 + i * 68, static_cast<int>(440 + 20 * (1 - a)));
    }
    // The title.
    float la = Ease((t - 5.8f) / 1.0f);
    if (la > 0) {
      c.FillWithin({0, 200, kW, 460}, shape::Ellipse(kW / 2.f, 330, 200, 110),
                   paint::Glow(kW / 2.f, 330, 200, 110, WithAlpha(palette::PlumDeep(), 0.8f * la)));
      Canvas l = logo;
      l.Fade(la);
      c.Draw(l, 20, 250);
    }
    // In from black and out to it.
    float dark = std::max(1 - Ease(t / 0.8f), Ease((t - (kSeconds - 0.6f)) / 0.6f));
    if (dark > 0)
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) c.Blend(x, y, Hex(0x000000), dark);
    keep(f, c);
  });
}

}  // namespace

int IntroFrameCount() {
  return static_cast<int>(kSeconds * kIntroFps);
}

void WriteIntroClip(Output& out) {
  const int frames = IntroFrameCount();
  std::vector<std::vector<uint8_t>> encoded(static_cast<size_t>(frames));
  DrawIntroFrames([&](int f, const Canvas& c) { encoded[static_cast<size_t>(f)] = EncodePng(c); });
  for (int f = 0; f < frames; ++f) {
    char name[32];
    std::snprintf(name, sizeof name, "Intro_%04d.png", f + 1);
    if (encoded[static_cast<size_t>(f)].empty())
      out.AddError(std::string(name) + ": PNG encoding failed");
    else
      out.Write(name, encoded[static_cast<size_t>(f)]);
  }
  out.Write("Intro.wav", IntroSound(kSeconds));
}

std::vector<uint8_t> IntroClip(std::string& error) {
  ClipInput clip;
  clip.width = kW;
  clip.height = kH;
  clip.fps = kIntroFps;
  clip.frames.resize(static_cast<size_t>(IntroFrameCount()));
  DrawIntroFrames([&](int f, const Canvas& c) { clip.frames[static_cast<size_t>(f)] = c.ToRgba8(); });
  if (!ReadWav(IntroSound(kSeconds), clip.sound, error)) return {};
  return EncodeClip(clip, error);
}

}  // namespace gen
