#pragma once
// Named animations of a node and its descendants, with named events.
//
// A clip has a length (seconds), a wrap mode (once or loop), tracks and events. A track drives
// one property (position, scale, alpha, rotation or colour, as for Tween) of a target node
// found by path from the animator's node ("" is the node itself) through keyframes
// interpolated linearly and held before the first and after the last. An event fires once per
// play (once per turn for a looping clip) on the frame the clip time reaches its time; an
// event at or after the clip's length fires on the frame the clip ends. Events go up the tree
// from the animator's node as named events (see SendEvent), so the screen or an end-animation
// behaviour receives "END_ANIMATION", and then to `onEvent`.
//
// Play restarts a clip from time 0 and shows its first frame at once; the clip then advances
// by the scaled frame time (unscaled with `ignoreTimeScale`) on every update. A once clip
// stops on its last frame. With autoplay, the default clip plays from the first update, and
// again every time the node becomes active.
//
// Template key "animations": {"ClipName": {"length": 1.0, "loop": false,
//   "tracks": [{"target": "A/B", "property": "alpha", "keys": [[0, 0], [0.5, 1]]}],
//   "events": [{"time": 1.0, "name": "END_ANIMATION"}]}, ...}; a missing length is the time
// of the last key or event. The node-level key "autoplay": "ClipName" names the default clip.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Json.h"
#include "platform/ui/Component.h"
#include "platform/ui/Tween.h"

namespace ui {

struct LoadContext;

class Animator : public Component {
 public:
  struct Key {
    float time = 0;
    Tween::Value value{};
  };
  struct Track {
    std::string target;  // path from the animator's node, "" = the node itself
    Tween::Property property = Tween::Property::Position;
    std::vector<Key> keys;  // by ascending time
  };
  struct Event {
    float time = 0;
    std::string name;
  };
  struct Clip {
    float length = 0;
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<Event> events;  // by ascending time
  };

  Animator();
  ~Animator() override;

  // --- clips
  // Adds or replaces a clip (keys and events are sorted by time).
  void AddClip(const std::string& name, Clip clip);
  const Clip* FindClip(const std::string& name) const;

  // --- playback
  // False (and logged) when there is no such clip.
  bool Play(const std::string& name);
  void Stop();
  bool IsPlaying() const { return m_Current >= 0; }
  bool IsPlaying(const std::string& name) const;
  // The clip playing or last played, and its time.
  const std::string& CurrentClip() const { return m_CurrentName; }
  double Time() const { return m_Time; }

  // Names the default clip and plays it from the next update; false when there is no such clip.
  bool SetAutoplay(const std::string& name);
  std::string defaultClip;
  bool playOnStart = false;
  bool ignoreTimeScale = false;
  std::function<void(const std::string&)> onEvent;

  // --- component
  void Update(const platform::FrameTime& time) override;
  void OnActiveChanged(bool active) override;
  void Configure(const platform::Json& j, LoadContext& ctx);

 private:
  int IndexOf(const std::string& name) const;
  void SampleAt(const Clip& clip, double t);
  // Fires the events of the current clip due by time t; false when a handler destroyed the
  // animator or started or stopped a clip (the update must then stop touching state).
  bool FireUntil(int clip, double t, bool all);

  std::vector<std::pair<std::string, Clip>> m_Clips;
  int m_Current = -1;
  std::string m_CurrentName;
  double m_Time = 0;
  size_t m_NextEvent = 0;
  bool m_AutoplayPending = false;
  // Detects what event handlers did to this animator.
  uint64_t m_Generation = 0;
  std::shared_ptr<bool> m_Alive;
};

}  // namespace ui
