/*
 * Plays keyframed clips on a node's subtree and fires their timed events. Configure or AddClip
 * fills m_Clips, Play selects a clip by index and shows its first frame, and Update advances
 * m_Time, writes the sampled values to the target nodes and then fires the events that have come
 * due. Event handlers may play, stop or add clips, or even destroy the animator, so FireUntil
 * checks m_Alive and m_Generation after handing out an event and tells Update whether it may go
 * on. Times are in seconds.
 */
#include "platform/ui/Animator.h"

#include <algorithm>

#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/ui/Node.h"
#include "platform/ui/Template.h"

namespace ui {

namespace {

constexpr double kEpsilon = 1e-6;
// A looping clip far shorter than a frame still turns only this often per update.
constexpr int kMaxTurnsPerUpdate = 64;

// Needs at least one key and ascending times. With keys (0, 0) and (0.5, 1), t = 0.25 gives f =
// 0.5 and the value 0.5. Two keys at the same time make a jump: the first one's value holds at
// that instant, and interpolation goes on from the second.
Tween::Value ValueAt(const std::vector<Animator::Key>& keys, double t) {
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  size_t i = 1;
  while (i < keys.size() && keys[i].time < t) ++i;
  const auto& a = keys[i - 1];
  const auto& b = keys[i];
  double span = b.time - a.time;
  float f = span > 0 ? static_cast<float>((t - a.time) / span) : 1.f;
  return LerpValue(a.value, b.value, f);
}

}  // namespace

Animator::Animator() : m_Alive(std::make_shared<bool>(true)) {}

Animator::~Animator() {
  *m_Alive = false;
}

// --- clips

void Animator::AddClip(const std::string& name, Clip clip) {
  // Sampling and event firing both walk forward and rely on ascending times. The stable sort keeps
  // entries with equal times in the order they were given.
  for (auto& track : clip.tracks)
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const Event& a, const Event& b) { return a.time < b.time; });
  int i = IndexOf(name);
  if (i >= 0) {
    // Replaced in place, so m_Current keeps pointing at the right clip. m_NextEvent counted into
    // the old event list and has to start over.
    m_Clips[i].second = std::move(clip);
    if (i == m_Current) m_NextEvent = 0;
  } else {
    m_Clips.emplace_back(name, std::move(clip));
  }
}

// The pointer leads into m_Clips and may dangle once AddClip adds another clip.
const Animator::Clip* Animator::FindClip(const std::string& name) const {
  int i = IndexOf(name);
  return i >= 0 ? &m_Clips[i].second : nullptr;
}

int Animator::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < m_Clips.size(); ++i)
    if (m_Clips[i].first == name) return static_cast<int>(i);
  return -1;
}

// --- playback

bool Animator::Play(const std::string& name) {
  // An unknown name changes nothing: whatever is playing goes on.
  int i = IndexOf(name);
  if (i < 0) {
    platform::LogError("animator '" + (GetNode() ? GetNode()->Path() : std::string()) +
                       "': no clip '" + name + "'");
    return false;
  }
  // Tells a FireUntil further up the call stack that its clip is no longer the one playing.
  ++m_Generation;
  // An explicit Play wins over an autoplay still waiting for the first update.
  m_AutoplayPending = false;
  m_Current = i;
  m_CurrentName = name;
  m_Time = 0;
  m_NextEvent = 0;
  // Only the pose is applied here; an event at time 0 waits for the next Update.
  SampleAt(m_Clips[i].second, 0);
  return true;
}

// The nodes keep the values last written, and CurrentClip() and Time() still report the stopped
// clip.
void Animator::Stop() {
  ++m_Generation;
  m_Current = -1;
}

bool Animator::IsPlaying(const std::string& name) const {
  return m_Current >= 0 && m_CurrentName == name;
}

bool Animator::SetAutoplay(const std::string& name) {
  defaultClip = name;
  playOnStart = true;
  // Playing waits for Update, so the clip may still be added after this call even when the result
  // is false.
  m_AutoplayPending = true;
  return IndexOf(name) >= 0;
}

void Animator::SampleAt(const Clip& clip, double t) {
  Node* node = GetNode();
  if (!node) return;
  for (const Track& track : clip.tracks) {
    if (track.keys.empty()) continue;
    // Looked up by path on each sample, so a target that has been removed is skipped rather than
    // written through a stale pointer.
    Node* target = track.target.empty() ? node : node->Find(track.target);
    if (target) WriteProperty(*target, track.property, ValueAt(track.keys, t));
  }
}

bool Animator::FireUntil(int clip, double t, bool all) {
  // This copy keeps the flag readable after a handler has destroyed the animator; no member may be
  // touched until it has been checked.
  std::shared_ptr<bool> alive = m_Alive;
  uint64_t generation = m_Generation;
  while (true) {
    // Re-read every time: a handler may add clips and move the storage.
    const auto& events = m_Clips[clip].second.events;
    if (m_NextEvent >= events.size()) return true;
    const Event& e = events[m_NextEvent];
    if (!all && e.time > t + kEpsilon) return true;
    // Advanced before any handler runs, so that a nested call cannot fire the same event again.
    ++m_NextEvent;
    // Copied because a handler that adds clips can move the storage `e` refers to.
    std::string name = e.name;
    SendEvent(GetNode(), name.c_str());
    if (!*alive) return false;
    if (onEvent) {
      // Called through a copy, since the handler may assign a new onEvent while it is running.
      auto handler = onEvent;
      handler(name);
      if (!*alive) return false;
    }
    if (m_Generation != generation) return false;
  }
}

void Animator::Update(const platform::FrameTime& time) {
  if (m_AutoplayPending) {
    m_AutoplayPending = false;
    if (playOnStart && !defaultClip.empty()) Play(defaultClip);
  }
  if (m_Current < 0) return;
  const int clip = m_Current;
  double t = m_Time + (ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime);
  double length = std::max(0.f, m_Clips[clip].second.length);

  if (m_Clips[clip].second.loop && length > 0) {
    // Each turn fires what is left of the clip and starts the events over. With length 1, m_Time
    // 0.9 and a step of 0.3, t = 1.2 finishes one turn and continues at 0.2.
    for (int turns = 0; t + kEpsilon >= length && turns < kMaxTurnsPerUpdate; ++turns) {
      if (!FireUntil(clip, length, true)) return;
      // The tolerance can end a turn slightly early, which would leave t just below zero.
      t = std::max(0.0, t - length);
      m_NextEvent = 0;
    }
    // Reached when the turn limit ran out. With length 0.001 and a step of 0.1, 64 turns leave
    // 0.036, and that backlog is dropped.
    if (t >= length) t = 0;
    m_Time = t;
    SampleAt(m_Clips[clip].second, t);
    FireUntil(clip, t, false);
    return;
  }

  // Looping clips of length 0 also come here and end on their first update.
  bool ended = t + kEpsilon >= length;
  m_Time = ended ? length : t;
  SampleAt(m_Clips[clip].second, m_Time);
  if (!ended) {
    FireUntil(clip, m_Time, false);
    return;
  }
  // Stopped before its last events run, so that their handlers see it over and may start
  // another clip.
  m_Current = -1;
  // FireUntil reads the generation after this step, so the ending itself does not cut off the
  // remaining events. They are found through the local `clip`, as m_Current is already -1.
  ++m_Generation;
  FireUntil(clip, length, true);
}

void Animator::OnActiveChanged(bool active) {
  // The IndexOf check keeps Play from logging an error when the node is activated before its clips
  // have been added.
  if (active && playOnStart && !defaultClip.empty() && IndexOf(defaultClip) >= 0) Play(defaultClip);
}

// --- template

namespace {

// The array at `key`, or null (reported when present but not an array).
const platform::Json* ArrayAt(const platform::Json& j, const char* key, const std::string& where,
                              LoadContext& ctx) {
  auto it = j.find(key);
  if (it == j.end()) return nullptr;
  if (!it->is_array()) {
    ctx.Error(where + ": '" + key + "' must be an array");
    return nullptr;
  }
  return &*it;
}

bool ReadTrack(const platform::Json& t, const Node& node, const std::string& where,
               Animator::Track& track, float& last, LoadContext& ctx) {
  if (!t.is_object()) {
    ctx.Error(where + ": a track must be an object");
    return false;
  }
  json_read::CheckKeys(t, {"target", "property", "keys"}, ctx);
  json_read::String(t, "target", track.target, ctx);
  std::string property;
  if (!json_read::String(t, "property", property, ctx) ||
      !ParseProperty(property, track.property)) {
    ctx.Error(where + ": a track needs a 'property': position, scale, alpha, color or rotation");
    return false;
  }
  // The path is checked at load time, so the target nodes must already exist when Configure runs.
  if (!track.target.empty() && !node.Find(track.target)) {
    ctx.Error(where + ": no node '" + track.target + "' to animate");
    return false;
  }
  auto keys = t.find("keys");
  if (keys == t.end() || !keys->is_array() || keys->empty()) {
    ctx.Error(where + ": a track needs 'keys': [[time, value], ...]");
    return false;
  }
  for (auto& k : *keys) {
    Animator::Key key;
    std::string expected;
    if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !(k[0].get<float>() >= 0)) {
      ctx.Error(where + ": a key is [time, value] with a time of at least 0");
      return false;
    }
    key.time = k[0].get<float>();
    if (!ParsePropertyValue(k[1], track.property, key.value, expected)) {
      ctx.Error(where + ": a " + property + " key value must be " + expected);
      return false;
    }
    // `last` gathers the latest time across the clip's tracks and events; Configure uses it when
    // no length is given.
    last = std::max(last, key.time);
    track.keys.push_back(key);
  }
  return true;
}

bool ReadEvent(const platform::Json& e, const std::string& where, Animator::Event& event,
               float& last, LoadContext& ctx) {
  if (!e.is_object() || !json_read::Number(e, "time", event.time, ctx) ||
      !json_read::String(e, "name", event.name, ctx) || !(event.time >= 0) || event.name.empty()) {
    ctx.Error(where + ": an event is {\"time\": seconds, \"name\": \"...\"}");
    return false;
  }
  json_read::CheckKeys(e, {"time", "name"}, ctx);
  last = std::max(last, event.time);
  return true;
}

}  // namespace

void Animator::Configure(const platform::Json& j, LoadContext& ctx) {
  for (auto& [name, c] : j.items()) {
    std::string where = "animation '" + name + "'";
    if (!c.is_object()) {
      ctx.Error(where + " must be an object");
      continue;
    }
    json_read::CheckKeys(c, {"length", "loop", "tracks", "events"}, ctx);
    Clip clip;
    bool hasLength = json_read::Number(c, "length", clip.length, ctx);
    if (hasLength && !(clip.length >= 0)) {
      ctx.Error(where + ": 'length' must not be negative");
      clip.length = 0;
    }
    json_read::Bool(c, "loop", clip.loop, ctx);
    float last = 0;
    if (const platform::Json* tracks = ArrayAt(c, "tracks", where, ctx)) {
      for (auto& t : *tracks) {
        Track track;
        // A bad track or event is reported and left out; the rest of the clip is still added.
        if (ReadTrack(t, *GetNode(), where, track, last, ctx)) clip.tracks.push_back(track);
      }
    }
    if (const platform::Json* events = ArrayAt(c, "events", where, ctx)) {
      for (auto& e : *events) {
        Event event;
        if (ReadEvent(e, where, event, last, ctx)) clip.events.push_back(event);
      }
    }
    // With the last key at 0.5 and an event at 1.0, the clip becomes 1.0 long.
    if (!hasLength) clip.length = last;
    AddClip(name, std::move(clip));
  }
}

}  // namespace ui
