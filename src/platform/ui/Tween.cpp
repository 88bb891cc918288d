/*
 * Moves a node's property over time in three stages: Update turns frame time into a position along
 * the run, Evaluate shapes that position into an eased fraction, and Sample writes the blended
 * value to the node. Play records where a run starts and how long it waits, and Update derives
 * every position from that record, so Update does nothing until Play has been called. Begin and
 * Configure both fill in the settings first and call Play last, because Play may write the start
 * value at once.
 */
#include "platform/ui/Tween.h"

#include <cmath>

#include "platform/Host.h"
#include "platform/ui/Node.h"
#include "platform/ui/Template.h"
#include "platform/ui/Widget.h"

namespace ui {

namespace {

// Stepped frame times do not sum to round numbers; this much short of the end still counts.
constexpr double kEpsilon = 1e-6;

// Four parabolas that meet at 1, because n is d squared: at t = 1/d the first reaches 1 and the
// second starts at 0.25 + 0.75 = 1. The added constants are the low points of the later arcs. At t
// = 0.5 the second arc applies: t becomes about -0.045 and the result is about 0.766.
float BounceOut(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

bool ParseColor(const platform::Json& v, platform::Color& out) {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    // The length and digit tests come before any conversion, so std::stoul below gets plain hex
    // digits and cannot throw. An empty string fails on length before s[0] is read.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
        s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
      return false;
    uint32_t rgb = static_cast<uint32_t>(std::stoul(s.substr(1, 6), nullptr, 16));
    // "#FF000080" gives alpha 128 / 255, about 0.5; the short form is opaque.
    float a = s.size() == 9 ? std::stoul(s.substr(7, 2), nullptr, 16) / 255.f : 1.f;
    out = platform::Color::FromRgb(rgb, a);
    return true;
  }
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
  for (auto& c : v)
    if (!c.is_number()) return false;
  // Array components are taken as written, neither divided by 255 nor clamped.
  out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
         v.size() == 4 ? v[3].get<float>() : 1.f};
  return true;
}

}  // namespace

// --- properties

Tween::Value ReadProperty(const Node& node, Tween::Property property) {
  switch (property) {
    case Tween::Property::Position:
      return Tween::Of(node.position);
    case Tween::Property::Scale:
      return Tween::Of(node.scale);
    case Tween::Property::Alpha:
      return Tween::Of(node.alpha);
    case Tween::Property::Rotation:
      return Tween::Of(node.rotation);
    case Tween::Property::Color:
      if (auto* w = node.GetComponent<Widget>()) return Tween::Of(w->color);
      // Without a widget there is no colour to read, so a default Color is returned; WriteProperty
      // leaves such a node alone.
      return Tween::Of(platform::Color{});
  }
  return {};
}

void WriteProperty(Node& node, Tween::Property property, const Tween::Value& v) {
  switch (property) {
    case Tween::Property::Position:
      node.position = {v[0], v[1]};
      break;
    case Tween::Property::Scale:
      node.scale = {v[0], v[1]};
      break;
    case Tween::Property::Alpha:
      node.alpha = v[0];
      break;
    case Tween::Property::Rotation:
      node.rotation = v[0];
      break;
    case Tween::Property::Color:
      if (auto* w = node.GetComponent<Widget>()) w->color = {v[0], v[1], v[2], v[3]};
      break;
  }
}

// The match is exact and case-sensitive, and a failed one leaves `out` as it was.
bool ParseProperty(const std::string& name, Tween::Property& out) {
  static const std::pair<const char*, Tween::Property> kNames[] = {
      {"position", Tween::Property::Position},
      {"scale", Tween::Property::Scale},
      {"alpha", Tween::Property::Alpha},
      {"color", Tween::Property::Color},
      {"rotation", Tween::Property::Rotation}};
  for (auto& [n, p] : kNames)
    if (name == n) {
      out = p;
      return true;
    }
  return false;
}

// `out` is written on success alone, so Configure can put a fallback there first and keep it when
// the value is malformed.
bool ParsePropertyValue(const platform::Json& v, Tween::Property property, Tween::Value& out,
                        std::string& error) {
  switch (property) {
    case Tween::Property::Position:
    case Tween::Property::Scale:
      // One number scales both axes: 1.5 becomes {1.5, 1.5, 0, 0}. Position does not accept this
      // form.
      if (property == Tween::Property::Scale && v.is_number()) {
        float s = v.get<float>();
        out = {s, s, 0, 0};
        return true;
      }
      if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        out = {v[0].get<float>(), v[1].get<float>(), 0, 0};
        return true;
      }
      error = "a pair of numbers";
      return false;
    case Tween::Property::Alpha:
    case Tween::Property::Rotation:
      if (v.is_number()) {
        out = {v.get<float>(), 0, 0, 0};
        return true;
      }
      error = "a number";
      return false;
    case Tween::Property::Color: {
      platform::Color c;
      if (ParseColor(v, c)) {
        out = Tween::Of(c);
        return true;
      }
      error = "\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]";
      return false;
    }
  }
  return false;
}

// f is not clamped: the overshoot of BackOut goes past b, so from 0 to 10 with f = 1.0877 gives
// 10.877.
Tween::Value LerpValue(const Tween::Value& a, const Tween::Value& b, float f) {
  // This form lands exactly on a at 0 and on b at 1.
  Tween::Value out;
  for (size_t i = 0; i < out.size(); ++i) out[i] = a[i] * (1 - f) + b[i] * f;
  return out;
}

// --- easing

float Tween::Evaluate(Ease ease, float t) {
  // Clamping before the curves makes both ends exact, whatever rounding the formulas would bring.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::EaseIn:
      return t * t * t;
    case Ease::EaseOut: {
      float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::EaseInOut: {
      // The halves meet at 0.5: 4 * 0.125 on this side, 1 - 1 / 2 on the other.
      if (t < 0.5f) return 4 * t * t * t;
      float u = -2 * t + 2;
      return 1 - u * u * u / 2;
    }
    case Ease::BackOut: {
      constexpr float c1 = 1.70158f, c3 = c1 + 1;
      // Passes 1 and comes back: at t = 0.5, u is -0.5 and the result is about 1.088.
      float u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
    case Ease::Bounce:
      return BounceOut(t);
  }
  return t;
}

// --- control

void Tween::Sample(float t) {
  if (Node* node = GetNode())
    WriteProperty(*node, property, LerpValue(from, to, Evaluate(ease, t)));
}

void Tween::Play(bool forward) {
  double length = std::max(0.0, static_cast<double>(duration));
  // Loop and PingPong have no end to stand at, so playing them again resumes unless they are
  // fresh.
  bool atEnd =
      style == Style::Once && (forward ? m_Along >= length - kEpsilon : m_Along <= kEpsilon);
  if (m_Fresh || atEnd) {
    m_Along = forward ? 0 : length;
    m_Wait = std::max(0.f, delay);
    Sample(forward ? 0.f : 1.f);
  } else {
    // A resumed run skips the delay. With duration 2 and the tween at 0.5, Play(false) starts back
    // at once and arrives after 0.5 seconds.
    m_Wait = 0;
  }
  m_Forward = forward;
  // Update measures from this origin, so m_Elapsed must restart at 0 together with it.
  m_Origin = m_Along;
  m_Elapsed = 0;
  m_Fresh = false;
  m_Playing = true;
}

// m_Playing is left alone: a running tween goes on from the start after waiting out the delay
// again, a stopped one stays stopped.
void Tween::ResetToBeginning() {
  m_Along = m_Forward ? 0 : std::max(0.0, static_cast<double>(duration));
  m_Origin = m_Along;
  m_Elapsed = 0;
  m_Wait = std::max(0.f, delay);
  m_Fresh = true;
  Sample(m_Forward ? 0.f : 1.f);
}

void Tween::Update(const platform::FrameTime& time) {
  if (!m_Playing) return;
  m_Elapsed += ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
  double run = m_Elapsed - m_Wait;
  if (run + kEpsilon < 0) return;
  // The tolerance above can let through a slightly negative run, which would place the tween
  // before its origin.
  run = std::max(0.0, run);
  double length = std::max(0.0, static_cast<double>(duration));
  double along = m_Forward ? m_Origin + run : m_Origin - run;

  if (style == Style::Once) {
    // The zero-length test comes first and keeps the division below from dividing by zero; such a
    // tween ends as soon as its delay is over.
    bool done = length <= 0 || (m_Forward ? along + kEpsilon >= length : along - kEpsilon <= 0);
    if (!done) {
      m_Along = along;
      Sample(static_cast<float>(along / length));
      return;
    }
    m_Along = m_Forward ? length : 0;
    // Cleared before the callback runs, so a Play made inside the callback stays in force.
    m_Playing = false;
    Sample(m_Forward ? 1.f : 0.f);
    if (onFinished) {
      // A copy, and the last thing done: the callback may restart or destroy this tween.
      auto finished = onFinished;
      finished();
    }
    return;
  }

  if (length <= 0) {
    // A repeating tween of no length shows `to` and keeps playing.
    Sample(1);
    return;
  }
  // In the repeating styles this runs on past length, or below 0 when playing backwards; the
  // folding below brings it into range.
  m_Along = along;
  double cycles = along / length;
  double f;
  if (style == Style::Loop) {
    // floor rounds down for negatives too, so a backward run at -0.25 cycles shows 0.75.
    f = cycles - std::floor(cycles);
  } else {
    // A round trip takes two cycles: 1.25 cycles gives p = 1.25 and f = 0.75, on the way back.
    double p = cycles - 2 * std::floor(cycles / 2);
    f = p <= 1 ? p : 2 - p;
  }
  Sample(static_cast<float>(f));
}

void Tween::OnActiveChanged(bool active) {
  if (!active || !playOnEnable) return;
  // The direction is set first because ResetToBeginning picks its end from it. The reset marks the
  // tween fresh, so Play restarts with the delay even if it was halfway.
  m_Forward = true;
  ResetToBeginning();
  Play(true);
}

// --- helpers

Tween* Tween::Find(Node* node, Property p) {
  if (!node) return nullptr;
  for (auto& c : node->Components())
    if (auto* t = dynamic_cast<Tween*>(c.get()); t && t->property == p) return t;
  return nullptr;
}

// Retargeting a running tween is smooth because `from` is read from the node as it stands now. A
// reused tween keeps its ignoreTimeScale and playOnEnable settings.
Tween* Tween::Begin(Node* node, Property p, const Value& target, float seconds) {
  if (!node) return nullptr;
  Tween* t = Find(node, p);
  if (!t) t = node->AddComponent<Tween>();
  t->property = p;
  t->from = ReadProperty(*node, p);
  t->to = target;
  t->duration = std::max(0.f, seconds);
  t->delay = 0;
  t->ease = Ease::Linear;
  t->style = Style::Once;
  t->onFinished = nullptr;
  t->m_Forward = true;
  // Forces Play into its restart branch, wherever the reused tween stood.
  t->m_Fresh = true;
  t->Play(true);
  return t;
}

Tween* Tween::Position(Node* node, platform::Vec2 v, float seconds) {
  return Begin(node, Property::Position, Of(v), seconds);
}
Tween* Tween::Scale(Node* node, platform::Vec2 v, float seconds) {
  return Begin(node, Property::Scale, Of(v), seconds);
}
Tween* Tween::Alpha(Node* node, float v, float seconds) {
  return Begin(node, Property::Alpha, Of(v), seconds);
}
Tween* Tween::Color(Node* node, platform::Color v, float seconds) {
  return Begin(node, Property::Color, Of(v), seconds);
}
Tween* Tween::Rotation(Node* node, float v, float seconds) {
  return Begin(node, Property::Rotation, Of(v), seconds);
}

// --- template

void Tween::Configure(const platform::Json& j, LoadContext& ctx) {
  json_read::CheckKeys(j,
                       {"property", "from", "to", "duration", "delay", "ease", "style",
                        "ignoreTimeScale", "playOnStart", "playOnEnable"},
                       ctx);
  std::string name;
  if (!json_read::String(j, "property", name, ctx) || !ParseProperty(name, property)) {
    ctx.Error("a tween needs a 'property': position, scale, alpha, color or rotation");
    return;
  }
  Node* node = GetNode();
  // Needs the tween to be attached to a node already. Both ends start as the current value, which
  // stays for a key that is absent or malformed.
  from = to = ReadProperty(*node, property);
  for (auto [key, value] : {std::pair{"from", &from}, std::pair{"to", &to}}) {
    auto it = j.find(key);
    if (it == j.end()) continue;
    std::string expected;
    if (!ParsePropertyValue(*it, property, *value, expected))
      ctx.Error(std::string("tween '") + key + "' of " + name + " must be " + expected);
  }
  // Written as a negated >= so that NaN is rejected as well.
  if (json_read::Number(j, "duration", duration, ctx) && !(duration >= 0)) {
    ctx.Error("tween 'duration' must not be negative");
    duration = 0;
  }
  if (json_read::Number(j, "delay", delay, ctx) && !(delay >= 0)) {
    ctx.Error("tween 'delay' must not be negative");
    delay = 0;
  }
  if (json_read::String(j, "ease", name, ctx)) {
    static const std::pair<const char*, Ease> kEases[] = {
        {"linear", Ease::Linear},       {"easeIn", Ease::EaseIn},   {"easeOut", Ease::EaseOut},
        {"easeInOut", Ease::EaseInOut}, {"backOut", Ease::BackOut}, {"bounce", Ease::Bounce}};
    bool found = false;
    for (auto& [n, e] : kEases)
      if (name == n) {
        ease = e;
        found = true;
      }
    if (!found) ctx.Error("unknown tween 'ease' '" + name + "'");
  }
  if (json_read::String(j, "style", name, ctx)) {
    if (name == "once")
      style = Style::Once;
    else if (name == "loop")
      style = Style::Loop;
    else if (name == "pingPong")
      style = Style::PingPong;
    else
      ctx.Error("unknown tween 'style' '" + name + "' (once, loop or pingPong)");
  }
  json_read::Bool(j, "ignoreTimeScale", ignoreTimeScale, ctx);
  json_read::Bool(j, "playOnEnable", playOnEnable, ctx);
  bool playOnStart = false;
  json_read::Bool(j, "playOnStart", playOnStart, ctx);
  // Last, because Play uses the duration and delay and writes `from` to the node immediately.
  if (playOnStart || playOnEnable) Play(true);
}

}  // namespace ui
