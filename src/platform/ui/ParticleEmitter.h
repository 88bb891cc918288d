#pragma once
// A small particle effect drawn as a widget: square particles (or a sprite from an atlas) born
// at the node's position (anywhere in `area` around it), flying off in a cone of `spread`
// degrees around `angle` (degrees counter-clockwise from +x: 90 is up) at a speed in
// [speedMin, speedMax], pulled by `gravity`, living a time in [lifetimeMin, lifetimeMax]
// while their size and colour go from the start to the end values. Particles live in the
// node's space: they follow the node and its scale.
//
// Play() emits `burst` particles at once and then `rate` per second for `duration` seconds
// (0: until Stop()); Stop() ends the emission and lets the live particles finish. The effect
// is playing while it emits or any particle lives; `onStopped` runs when it stops playing.
// The random numbers come from a generator seeded with `seed` on every Play, so the same
// frames draw the same picture.
//
// Template key "particles": {"rate": n, "burst": n, "duration": s, "lifetime": s or [min, max],
//   "speed": v or [min, max], "angle": deg, "spread": deg, "gravity": [x, y], "area": [w, h],
//   "startSize": n, "endSize": n, "startColor": c, "endColor": c, "maxParticles": n,
//   "seed": n, "playOnStart": bool, "ignoreTimeScale": bool, "atlas": "...", "sprite": "...",
//   "depth": n, "color": c}; playOnStart defaults to true.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Widget.h"

namespace ui {

class Atlas;
class Assets;
struct AtlasSprite;
struct LoadContext;

class ParticleEmitter : public Widget {
 public:
  // --- emission
  float rate = 10;
  int burst = 0;
  float duration = 1;
  int maxParticles = 200;
  uint32_t seed = 1;
  bool ignoreTimeScale = false;

  // --- motion
  float lifetimeMin = 1, lifetimeMax = 1;
  float speedMin = 100, speedMax = 200;
  float angle = 90;
  float spread = 360;
  Vec2 gravity;
  Vec2 area;

  // --- look
  float startSize = 12, endSize = 0;
  Color startColor;
  Color endColor{1, 1, 1, 0};
  std::string atlasName, spriteName;

  std::function<void()> onStopped;

  // --- control
  void Play();
  void Stop() { m_Emitting = false; }
  // Removes the live particles (and stops, without onStopped).
  void Clear();
  bool IsPlaying() const { return m_Playing; }
  bool IsEmitting() const { return m_Emitting; }
  int ParticleCount() const { return static_cast<int>(m_Particles.size()); }

  // --- component
  void Update(const platform::FrameTime& time) override;
  void Draw(DrawContext& ctx) override;
  void Configure(const platform::Json& j, LoadContext& ctx);

 private:
  struct Particle {
    Vec2 position, velocity;
    float age, life;
  };
  void Spawn(int count);
  float Random(float lo, float hi);
  const AtlasSprite* ResolveSprite();

  std::vector<Particle> m_Particles;
  std::vector<Vertex> m_Vertices;
  std::mt19937 m_Rng;
  double m_EmitTime = 0;
  double m_EmitCarry = 0;
  bool m_Emitting = false;
  bool m_Playing = false;
  // Sprite lookup, valid for one Assets generation.
  const Assets* m_Assets = nullptr;
  uint64_t m_Generation = 0;
  const Atlas* m_Atlas = nullptr;
  const AtlasSprite* m_Sprite = nullptr;
};

}  // namespace ui
