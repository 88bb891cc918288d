#pragma once
// A tween moves one property of its node from `from` to `to` over `duration` seconds, after
// `delay`, shaped by an easing curve: the position, the scale, the alpha, the rotation, or the
// colour of the node's widget (its first Widget component).
//
// Styles: Once stops at the end and runs `onFinished` once; Loop starts over; PingPong goes
// back and forth. Play(false) runs towards `from`. Play continues from where the tween stands,
// except when it stands at the end of that direction (or was just reset), where it restarts
// with the delay and shows its start value at once. Time is the scene's scaled frame time
// (unscaled with `ignoreTimeScale`), summed in double precision: a tween ends on the first
// frame at which the time summed since Play reaches delay + duration (within a microsecond),
// and then holds exactly its end value.
//
// Values are four floats: x, y for position and scale; the first one for alpha and rotation;
// r, g, b, a for colour.
//
// The helpers Tween::Position(node, to, duration) etc. reuse the node's tween of that
// property (or add one), start it from the current value with no delay, linear easing and
// style Once, clear its `onFinished`, and play it; adjust the returned tween as needed.
//
// Template key "tweens": an array of
//   {"property": "position"|"scale"|"alpha"|"color"|"rotation", "from": v, "to": v,
//    "duration": s, "delay": s, "ease": "linear"|"easeIn"|"easeOut"|"easeInOut"|"backOut"|
//    "bounce", "style": "once"|"loop"|"pingPong", "ignoreTimeScale": bool,
//    "playOnStart": bool, "playOnEnable": bool}
// where v is [x, y] (or one number for scale), a number, or a colour ("#RRGGBB", [r, g, b, a]);
// a missing "from" or "to" is the node's value when the template is built. "playOnStart"
// plays once the template is built; "playOnEnable" does too, and replays from the start every
// time the node becomes active again (popups that scale in whenever shown).
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/Geometry.h"
#include "platform/Json.h"
#include "platform/ui/Component.h"

namespace ui {

class Node;
struct LoadContext;

class Tween : public Component {
 public:
  enum class Property { Position, Scale, Alpha, Color, Rotation };
  enum class Ease { Linear, EaseIn, EaseOut, EaseInOut, BackOut, Bounce };
  enum class Style { Once, Loop, PingPong };
  using Value = std::array<float, 4>;

  // --- settings
  Property property = Property::Position;
  Value from{};
  Value to{};
  float duration = 1;
  float delay = 0;
  Ease ease = Ease::Linear;
  Style style = Style::Once;
  bool ignoreTimeScale = false;
  bool playOnEnable = false;
  std::function<void()> onFinished;

  // --- control
  void Play(bool forward = true);
  void Stop() { m_Playing = false; }
  // Back to the start of the current direction (the delay applies again on the next Play).
  void ResetToBeginning();
  // Applies the value at normalised time t (0 = from, 1 = to), eased; the timing is unchanged.
  void Sample(float t);
  bool IsPlaying() const { return m_Playing; }
  bool IsForward() const { return m_Forward; }

  // --- helpers
  static Tween* Position(Node* node, platform::Vec2 to, float duration);
  static Tween* Scale(Node* node, platform::Vec2 to, float duration);
  static Tween* Alpha(Node* node, float to, float duration);
  static Tween* Color(Node* node, platform::Color to, float duration);
  static Tween* Rotation(Node* node, float to, float duration);
  // The node's tween of `property`, or null.
  static Tween* Find(Node* node, Property property);
  static Tween* Begin(Node* node, Property property, const Value& to, float duration);

  static Value Of(platform::Vec2 v) { return {v.x, v.y, 0, 0}; }
  static Value Of(float v) { return {v, 0, 0, 0}; }
  static Value Of(platform::Color c) { return {c.r, c.g, c.b, c.a}; }
  // The eased fraction for a linear fraction t in [0, 1]; exactly 0 at 0 and 1 at 1.
  static float Evaluate(Ease ease, float t);

  // --- component
  void Update(const platform::FrameTime& time) override;
  void OnActiveChanged(bool active) override;
  void Configure(const platform::Json& j, LoadContext& ctx);

 private:
  // Where the tween stands, in seconds along [0, duration] from `from` towards `to`.
  double m_Along = 0;
  // The current run: where it started, the time summed since, the delay it waits.
  double m_Origin = 0;
  double m_Elapsed = 0;
  double m_Wait = 0;
  bool m_Playing = false;
  bool m_Forward = true;
  bool m_Fresh = true;
};

// Reading and writing the animatable properties, shared with Animator.
Tween::Value ReadProperty(const Node& node, Tween::Property property);
void WriteProperty(Node& node, Tween::Property property, const Tween::Value& value);
bool ParseProperty(const std::string& name, Tween::Property& out);
// A property value in template form: [x, y], a number, or a colour. False when the shape does
// not fit the property; `error` then says what was expected.
bool ParsePropertyValue(const platform::Json& v, Tween::Property property, Tween::Value& out,
                        std::string& error);
Tween::Value LerpValue(const Tween::Value& a, const Tween::Value& b, float f);

}  // namespace ui
