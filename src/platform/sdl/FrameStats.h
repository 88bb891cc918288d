#pragma once
// Each frame of the window as a benchmark sees it: when it started, how long it took, whether
// it presented, how long it drew, and how its time split for the thread that ran it: on a CPU,
// waiting for one (a loaded machine), or neither (blocked: a file, a lock, a decode awaited).
// The scheduler's split comes from Linux's /proc/thread-self/schedstat; elsewhere it is 0.
#include <string>
#include <vector>

namespace platform {

class FrameStats {
 public:
  // Before the frame; `steadySeconds` is its start on the steady clock.
  void Begin(double steadySeconds);
  void End(double seconds, bool presented, double drawSeconds);
  // One line a frame: start (steady-clock seconds), then in ms its length, presented (0 or 1),
  // then in ms drawing and presenting, on a CPU, waiting for a CPU. False when it cannot write.
  bool Write(const std::string& path) const;

 private:
  struct Frame {
    double start;
    float ms, drawMs, cpuMs, queuedMs;
    bool presented;
  };
  std::vector<Frame> m_Frames;
  double m_Start = 0;
  long long m_CpuNs = 0, m_QueuedNs = 0;  // the thread's totals at Begin
};

}  // namespace platform
