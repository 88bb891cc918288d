/*
 * Runs the showcase as an application of its own: OnStart() loads the sounds, sizes the UI space
 * and builds the template, whose taps then arrive by name at UIToolkitDemo::OnEvent(). Button
 * sounds go through a global player that uses this object's audio, so OnQuit() has to remove it.
 */
#include "app/ToolkitDemo.h"

#include <string>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/headless/RecordingAudio.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "platform/ui/Template.h"

namespace app {

namespace {

constexpr platform::Vec2 kReference{720, 1280};

// The screen object of the demo template: counts taps on its button.
class UIToolkitDemo : public ui::Behaviour {
 public:
  // Returns true only for the event it handles. The counter label and the moon are optional: a
  // missing node or component is skipped and the tap still counts.
  bool OnEvent(const char* name) override {
    if (std::string(name) == "OnBtnTap") {
      ++m_Taps;
      if (auto* label = GetNode()->Find("Frame/Counter")) {
        if (auto* l = label->GetComponent<ui::Label>())
          l->SetText("[b]Taps[/b]: " + std::to_string(m_Taps));
      }
      if (auto* moon = GetNode()->Find("Moon"))
        if (auto* a = moon->GetComponent<ui::Animator>()) a->Play("Bounce");
      return true;
    }
    return false;
  }

 private:
  int m_Taps = 0;
};

const char* kClips[] = {"Sound/Effect/Touch_01", "Sound/Effect/Touch_02", "Sound/BGM/Title"};

}  // namespace

ToolkitDemo::ToolkitDemo() = default;
ToolkitDemo::~ToolkitDemo() = default;

void ToolkitDemo::OnStart(platform::Host& host) {
  m_Host = &host;
  // A headless run gets silent audio. The explicit unique_ptr type gives both branches a common
  // type.
  m_Audio = host.IsHeadless() ? std::unique_ptr<platform::Audio>(platform::CreateNullAudio())
                              : platform::CreateSdlAudio();
  for (const char* clip : kClips) {
    auto bytes = platform::Resources::Instance().ReadBuiltin(std::string(clip) + ".wav");
    if (bytes) m_Audio->LoadClip(clip, *bytes);
  }
  ui::Button::SetSoundPlayer([this](const std::string& name) {
    m_Audio->PlayEffect("Sound/Effect/" + name);
  });
  m_Audio->PlayMusic("Sound/BGM/Title", true, 1.0f);

  OnScreenResized(host.ScreenSize());
  // The name is bound before Instantiate(), which needs it to create the screen object.
  ui::Factory::Bind<UIToolkitDemo>("UIToolkitDemo");
  if (!ui::Template::Instantiate(host.Scene(), "Tools/UIToolkitDemo", nullptr))
    platform::LogError("the demo screen could not be built");
}

void ToolkitDemo::OnScreenResized(platform::Vec2 pixels) {
  // A resize before OnStart() has no host to apply to.
  if (!m_Host) return;
  platform::Vec2 ratio = platform::UiSpaceRatio(pixels, kReference);
  m_Host->Scene().SetUiSize(kReference * ratio);
}

void ToolkitDemo::OnQuit() {
  ui::Button::SetSoundPlayer({});
  if (m_Audio) m_Audio->StopMusic(0);
}

}  // namespace app
