#pragma once
// A one-line text entry, such as the nickname field. A tap on the node's collider gives it the
// keyboard focus (see PointerDispatch); while focused it takes the frame's typed text, deletes
// the last character on the delete key, submits on Enter (which also drops the focus), and its
// label shows the value with a blinking caret. Unfocused and empty, the label shows the
// placeholder (in `placeholderColor` when set).
//
// Typed text is UTF-8; invalid sequences and control characters are dropped, and the value
// never grows past `maxLength` code points (0: no limit). `onChange` runs after each frame
// that changed the value, `onSubmit` on Enter, both with the value.
//
// Template key "input": {"maxLength": n, "placeholder": "...", "label": "Label",
//   "placeholderColor": c}; "label" is the path of the child holding the Label ("" for the
// field's own node), default "Label".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Geometry.h"
#include "platform/Json.h"
#include "platform/ui/Component.h"

namespace platform {
class Input;
}

namespace ui {

class Label;
struct LoadContext;

class InputField : public Component {
 public:
  InputField();
  ~InputField() override;

  // --- settings
  std::string value;
  int maxLength = 0;
  std::string placeholder;
  std::string labelPath = "Label";
  std::optional<platform::Color> placeholderColor;
  bool interactable = true;
  std::function<void(const std::string&)> onChange;
  std::function<void(const std::string&)> onSubmit;

  // --- editing
  // Sets the value (cut to maxLength, invalid text dropped) without running onChange.
  void SetValue(std::string_view text);
  // Appends typed text; false when nothing was added.
  bool Insert(std::string_view utf8);
  // Deletes the last code point; false when the value was empty.
  bool DeleteLast();
  void Submit();
  // Applies a frame's typed text and keys (the dispatcher calls this while focused).
  void HandleInput(const platform::Input& input);

  // --- focus
  bool IsFocused() const;
  void Focus();
  void Unfocus();

  // What the label shows now.
  const std::string& Shown() const { return m_Shown; }

  // Number of code points in a UTF-8 text.
  static int CodePoints(std::string_view utf8);

  // --- component
  void Update(const platform::FrameTime& time) override;
  void Configure(const platform::Json& j, LoadContext& ctx);

 private:
  Label* FindLabel() const;
  void Refresh(bool focused, bool caret);
  bool CaretVisible() const;

  std::string m_Shown;
  std::string m_ShownValue;
  bool m_ShownFocused = false;
  bool m_ShownCaret = false;
  bool m_ShownOnce = false;
  bool m_WasFocused = false;
  double m_CaretTime = 0;
  // The label's own colour while the placeholder colour replaces it.
  bool m_Tinted = false;
  platform::Color m_LabelColor;
  std::shared_ptr<bool> m_Alive;
};

}  // namespace ui
