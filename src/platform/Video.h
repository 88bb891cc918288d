#pragma once
// Playback of a packaged clip (the intro) into a picture that the UI draws, with its sound.
// Frames are decoded as the host's frames advance; Finished() turns true at the end, on Stop,
// or when the clip cannot be opened (reported once).
#include <memory>
#include <string>

namespace ui {
class Image;
}

namespace platform {

class VideoPlayer {
 public:
  virtual ~VideoPlayer() = default;
  virtual bool Open(const std::string& path) = 0;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  // Advances by `seconds` of playback; the current frame is then in Frame().
  virtual void Advance(double seconds) = 0;
  virtual std::shared_ptr<ui::Image> Frame() const = 0;
  virtual bool Finished() const = 0;
};

}  // namespace platform
