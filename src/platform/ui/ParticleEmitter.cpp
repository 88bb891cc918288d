/*
 * Simulates and draws a seeded particle effect. Configure reads the template and may call Play,
 * which reseeds the generator and spawns the burst; from then on Update ages, moves and removes
 * particles, emits new ones and detects the end. Draw turns the survivors into one triangle list,
 * textured when ResolveSprite finds a sprite. Particle positions are stored relative to the node,
 * unscaled, and become world coordinates only in Draw.
 */
#include "platform/ui/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Host.h"
#include "platform/ui/Assets.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "platform/ui/Template.h"

namespace ui {

namespace {

constexpr int kParticleLimit = 10000;

Color Mix(const Color& a, const Color& b, float f) {
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
          a.a + (b.a - a.a) * f};
}

// A number, or a [min, max] pair.
bool ReadRange(const platform::Json& j, const char* key, float& lo, float& hi, LoadContext& ctx) {
  auto it = j.find(key);
  if (it == j.end()) return false;
  if (it->is_number()) {
    lo = hi = it->get<float>();
    return true;
  }
  if (!json_read::Vec2(j, key, lo, hi, ctx)) return false;
  // A reversed pair is accepted and put in order, so callers can rely on lo <= hi.
  if (lo > hi) std::swap(lo, hi);
  return true;
}

}  // namespace

// --- control

void ParticleEmitter::Play() {
  // Restarting keeps particles that are still alive; they go on counting against maxParticles when
  // the new burst is spawned.
  m_Rng.seed(seed);
  m_Particles.reserve(static_cast<size_t>(std::clamp(maxParticles, 0, kParticleLimit)));
  m_EmitTime = 0;
  m_EmitCarry = 0;
  m_Emitting = true;
  m_Playing = true;
  Spawn(burst);
}

void ParticleEmitter::Clear() {
  m_Particles.clear();
  m_Emitting = false;
  m_Playing = false;
}

// Dropping 8 of the 32 bits leaves 24, which a float holds exactly, so u runs from 0 to
// 16777215/16777216 and never reaches 1.
float ParticleEmitter::Random(float lo, float hi) {
  // Own mapping of the generator's bits, so every standard library draws the same numbers.
  float u = static_cast<float>(m_Rng() >> 8) * (1.f / 16777216.f);
  return lo + (hi - lo) * u;
}

void ParticleEmitter::Spawn(int count) {
  // Clamped here too because maxParticles is a public field that can change at any time. If it
  // drops below the live count, room is negative and the loop does not run.
  int room = std::clamp(maxParticles, 0, kParticleLimit) - static_cast<int>(m_Particles.size());
  count = std::min(count, room);
  for (int i = 0; i < count; ++i) {
    Particle p;
    // Each particle takes five random numbers in a fixed order: x, y, angle, speed, life.
    // Reordering these draws would change the picture a given seed produces.
    p.position = {Random(-0.5f, 0.5f) * area.x, Random(-0.5f, 0.5f) * area.y};
    // The spread is centred on the angle: angle 90 with spread 60 gives directions from 60 to 120
    // degrees.
    float a = (angle + Random(-0.5f, 0.5f) * spread) * std::numbers::pi_v<float> / 180;
    float speed = Random(speedMin, speedMax);
    p.velocity = {std::cos(a) * speed, std::sin(a) * speed};
    p.age = 0;
    // The lower bound keeps the division by life in Draw valid.
    p.life = std::max(1e-3f, Random(lifetimeMin, lifetimeMax));
    m_Particles.push_back(p);
  }
}

// --- component

void ParticleEmitter::Update(const platform::FrameTime& time) {
  if (!m_Playing) return;
  float dt = ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;

  for (size_t i = 0; i < m_Particles.size();) {
    Particle& p = m_Particles[i];
    p.age += dt;
    if (p.age >= p.life) {
      // The last particle fills the gap, so removal is cheap but the order is not kept. The index
      // stays put, since the moved particle has not been aged yet this frame.
      p = m_Particles.back();
      m_Particles.pop_back();
      continue;
    }
    p.velocity = p.velocity + gravity * dt;
    p.position = p.position + p.velocity * dt;
    ++i;
  }

  // Emission follows the movement step, so new particles are first drawn at age 0, exactly where
  // they were born.
  if (m_Emitting) {
    double span = dt;
    m_EmitTime += dt;
    if (duration > 0 && m_EmitTime >= duration) {
      // With duration 1, a 0.1 s frame that brings m_EmitTime to 1.05 counts for only 0.05 s.
      span -= m_EmitTime - duration;  // only the part of the frame inside the duration
      m_Emitting = false;
    }
    // The carry keeps fractions of a particle between frames, making the rate independent of the
    // frame rate. At rate 10 and 0.016 s frames it grows by 0.16; the seventh frame reaches 1.12,
    // spawns one and keeps 0.12. Particles that Spawn has no room for are dropped, not made up
    // later.
    m_EmitCarry += std::max(0.f, rate) * std::max(0.0, span);
    int n = static_cast<int>(std::floor(m_EmitCarry));
    m_EmitCarry -= n;
    Spawn(n);
  }

  if (!m_Emitting && m_Particles.empty()) {
    // Cleared before the callback, so that onStopped may call Play again without its new state
    // being overwritten.
    m_Playing = false;
    if (onStopped) {
      auto stopped = onStopped;  // the last thing done: it may destroy the emitter
      stopped();
    }
  }
}

const AtlasSprite* ParticleEmitter::ResolveSprite() {
  Scene* scene = GetNode() ? GetNode()->GetScene() : nullptr;
  if (!scene || atlasName.empty() || spriteName.empty()) return nullptr;
  Assets& assets = scene->GetAssets();
  // A failed lookup is cached as well, so a missing sprite is not searched for on every draw, only
  // after the assets' generation changes.
  if (m_Assets != &assets || m_Generation != assets.Generation()) {
    m_Assets = &assets;
    m_Generation = assets.Generation();
    m_Atlas = assets.GetAtlas(atlasName);
    m_Sprite = m_Atlas ? assets.GetSprite(atlasName, spriteName) : nullptr;
  }
  return m_Sprite;
}

void ParticleEmitter::Draw(DrawContext& ctx) {
  if (m_Particles.empty()) return;
  Node* node = GetNode();
  Vec2 origin = node->WorldPosition();
  Vec2 scale = node->WorldScale();
  // Particles stay square under uneven scaling by using the mean of both axes: scale (2, 1)
  // enlarges them by 1.5. Their positions still stretch per axis.
  float sizeScale = (std::fabs(scale.x) + std::fabs(scale.y)) * 0.5f;

  const AtlasSprite* sprite = ResolveSprite();
  Image* image = sprite && m_Atlas ? m_Atlas->GetImage().get() : nullptr;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (image && image->Width() > 0 && image->Height() > 0) {
    // Converts the sprite's pixel rectangle to fractions of the picture: x 64 and width 32 in a
    // picture 256 wide give u from 0.25 to 0.375.
    u0 = static_cast<float>(sprite->rect.x) / image->Width();
    v0 = static_cast<float>(sprite->rect.y) / image->Height();
    u1 = static_cast<float>(sprite->rect.x + sprite->rect.w) / image->Width();
    v1 = static_cast<float>(sprite->rect.y + sprite->rect.h) / image->Height();
  } else {
    // Without a usable picture the particles are drawn as plain coloured squares.
    image = nullptr;
  }

  m_Vertices.clear();
  m_Vertices.reserve(m_Particles.size() * 6);
  for (const Particle& p : m_Particles) {
    float f = p.age / p.life;
    float half = (startSize + (endSize - startSize) * f) * sizeScale * 0.5f;
    if (half <= 0) continue;
    Color c = Mix(startColor, endColor, f);
    c = {c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a * ctx.alpha};
    if (c.a <= 0) continue;
    Vec2 centre = origin + p.position * scale;
    float x0 = centre.x - half, x1 = centre.x + half, y0 = centre.y - half, y1 = centre.y + half;
    // UI y points up while picture rows go down: the top edge takes the first row.
    Vertex tl{{x0, y1}, {u0, v0}, c}, tr{{x1, y1}, {u1, v0}, c};
    Vertex bl{{x0, y0}, {u0, v1}, c}, br{{x1, y0}, {u1, v1}, c};
    // Two triangles sharing the diagonal from top left to bottom right, which makes the six
    // vertices per particle reserved above.
    m_Vertices.insert(m_Vertices.end(), {tl, tr, br, tl, br, bl});
  }
  ctx.renderer.DrawTriangles(image, m_Vertices, ctx.clip);
}

void ParticleEmitter::Configure(const platform::Json& j, LoadContext& ctx) {
  json_read::CheckKeys(
      j, {"rate",     "burst",        "duration", "lifetime",    "speed",           "angle",
          "spread",   "gravity",      "area",     "startSize",   "endSize",         "startColor",
          "endColor", "maxParticles", "seed",     "playOnStart", "ignoreTimeScale", "atlas",
          "sprite",   "depth",        "color"},
      ctx);
  auto nonNegative = [&](const char* key, float& v) {
    // Written as !(v >= 0) rather than v < 0 so that NaN is rejected too.
    if (json_read::Number(j, key, v, ctx) && !(v >= 0)) {
      ctx.Error(std::string("particles '") + key + "' must not be negative");
      v = 0;
    }
  };
  nonNegative("rate", rate);
  nonNegative("duration", duration);
  nonNegative("startSize", startSize);
  nonNegative("endSize", endSize);
  if (json_read::Int(j, "burst", burst, ctx) && burst < 0) {
    ctx.Error("particles 'burst' must not be negative");
    burst = 0;
  }
  if (json_read::Int(j, "maxParticles", maxParticles, ctx) &&
      (maxParticles < 0 || maxParticles > kParticleLimit)) {
    ctx.Error("particles 'maxParticles' must be within 0.." + std::to_string(kParticleLimit));
    maxParticles = std::clamp(maxParticles, 0, kParticleLimit);
  }
  // Testing the minimum is enough, as ReadRange has already ordered the pair.
  if (ReadRange(j, "lifetime", lifetimeMin, lifetimeMax, ctx) && !(lifetimeMin > 0)) {
    ctx.Error("particles 'lifetime' must be above 0");
    lifetimeMin = lifetimeMax = 1;
  }
  ReadRange(j, "speed", speedMin, speedMax, ctx);
  json_read::Number(j, "angle", angle, ctx);
  json_read::Number(j, "spread", spread, ctx);
  json_read::Vec2(j, "gravity", gravity.x, gravity.y, ctx);
  json_read::Vec2(j, "area", area.x, area.y, ctx);
  json_read::ColorValue(j, "startColor", startColor, ctx);
  json_read::ColorValue(j, "endColor", endColor, ctx);
  json_read::ColorValue(j, "color", color, ctx);
  json_read::Int(j, "depth", depth, ctx);
  // The seed is read as a signed int and converted modulo 2^32, so -1 becomes 4294967295.
  int seedValue = static_cast<int>(seed);
  if (json_read::Int(j, "seed", seedValue, ctx)) seed = static_cast<uint32_t>(seedValue);
  json_read::Bool(j, "ignoreTimeScale", ignoreTimeScale, ctx);
  json_read::String(j, "atlas", atlasName, ctx);
  json_read::String(j, "sprite", spriteName, ctx);
  if (atlasName.empty() != spriteName.empty()) {
    ctx.Error("particles: 'atlas' and 'sprite' go together");
  } else if (!atlasName.empty()) {
    // The names can be checked only when the node already belongs to a scene; the emitter itself
    // must be attached to a node by now.
    if (Scene* scene = GetNode()->GetScene()) {
      std::string problem;
      const Atlas* atlas = scene->GetAssets().GetAtlas(atlasName, &problem);
      if (!atlas)
        ctx.Error("particles: " + problem);
      else if (!atlas->Find(spriteName))
        ctx.Error("particles: no sprite '" + spriteName + "' in atlas '" + atlasName + "'");
    }
  }
  bool playOnStart = true;
  json_read::Bool(j, "playOnStart", playOnStart, ctx);
  // Must stay last: Play uses the seed, burst, limits and motion ranges read above.
  if (playOnStart) Play();
}

}  // namespace ui
