/*
 * Times a frame by subtracting the thread totals read in Begin from those read in End, so both
 * have to run on the same thread, once around each frame; the frames stay in memory until Write.
 */
#include "platform/sdl/FrameStats.h"

#include <cstdio>

namespace platform {

namespace {

// The calling thread's nanoseconds on a CPU and waiting for one, so far.
bool Scheduled(long long& cpuNs, long long& queuedNs) {
  std::FILE* f = std::fopen("/proc/thread-self/schedstat", "r");
  if (!f) return false;
  bool ok = std::fscanf(f, "%lld %lld", &cpuNs, &queuedNs) == 2;
  std::fclose(f);
  return ok;
}

}  // namespace

void FrameStats::Begin(double steadySeconds) {
  m_Start = steadySeconds;
  // -1 marks totals that could not be read, and End then leaves both times at 0.
  if (!Scheduled(m_CpuNs, m_QueuedNs)) m_CpuNs = m_QueuedNs = -1;
}

void FrameStats::End(double seconds, bool presented, double drawSeconds) {
  long long cpu = 0, queued = 0;
  Frame f{m_Start,  static_cast<float>(seconds * 1e3), static_cast<float>(drawSeconds * 1e3), 0, 0,
          presented};
  if (m_CpuNs >= 0 && Scheduled(cpu, queued)) {
    f.cpuMs = static_cast<float>(static_cast<double>(cpu - m_CpuNs) / 1e6);
    f.queuedMs = static_cast<float>(static_cast<double>(queued - m_QueuedNs) / 1e6);
  }
  m_Frames.push_back(f);
}

bool FrameStats::Write(const std::string& path) const {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  for (const Frame& s : m_Frames)
    std::fprintf(f, "%.6f %.3f %d %.3f %.3f %.3f\n", s.start, s.ms, s.presented ? 1 : 0, s.drawMs,
                 s.cpuMs, s.queuedMs);
  // Closing flushes the buffered lines, so a full disk may only show here.
  return std::fclose(f) == 0;
}

}  // namespace platform
