#pragma once
// A packet of the download queue (DownloadManager): one fetch that runs over several frames.
// The queue calls Execute once with the completion to call at the end, then Step every frame
// until the packet finishes; Step is the packet's resumable routine. A packet reports progress
// (0..1) through its progress callback and its result through the result callback of its kind.
// DisposePacket drops the callbacks (and stops a fetch in flight); a disposed packet reports
// nothing more.
#include <functional>
#include <string>

namespace platform {
struct FrameTime;
}

namespace Tirvex {

class DownloadBasedPacket {
 public:
  using ProgressCallback = std::function<void(float)>;

  ProgressCallback m_ProgressCallback;
  std::string m_sPath;

  virtual ~DownloadBasedPacket() = default;

  // --- run, in slot order
  virtual void Execute(std::function<void()> completion);
  virtual void DisposePacket();
  // One frame of the run; nothing once finished.
  virtual void Step(const platform::FrameTime& time) = 0;

  void SetProgressCallback(ProgressCallback callback) { m_ProgressCallback = std::move(callback); }
  void SetPath(const std::string& path) { m_sPath = path; }
  const std::string& GetPath() const { return m_sPath; }
  void InvokeProgress(float progress);

  bool IsRunning() const { return m_bRunning; }
  bool IsFinished() const { return m_bFinished; }

 protected:
  // Ends the run and calls the completion once.
  void Finish();

 private:
  std::function<void()> m_Completion;
  bool m_bRunning = false;
  bool m_bFinished = false;
};

}  // namespace Tirvex
