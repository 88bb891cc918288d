#pragma once
// The desktop reader's keys over a story: what players of the genre expect on a keyboard.
//
// - Space, Enter (the keypad's too) and the right arrow advance, as a tap does (a first press
//   completes the typing). The left arrow does not.
// - Ctrl held skips line after line while held; it stops at a choice and at the last line.
// - A switches auto-play as the auto button does; the mouse wheel up and Page Up open the log
//   as the log button does (the log then scrolls with them).
// - The back key (Escape, right click) is the layers' own (the give-up question).
// Keys count only while nothing opens above the talk box: never behind the log, a popup or a
// choice (the focus ring takes Enter and Space while it shows).
namespace story {

struct ReaderInput {
  bool advance = false;
  bool skipHeld = false;
  bool toggleAuto = false;
  bool openLog = false;
};

ReaderInput ReadReaderInput();
// No log, popup or choice above the story's stage.
bool IsReadingOnTop();
// As the auto and log buttons, when they show (they do not in the prologue).
void ToggleAutoByKey();
void OpenLogByKey();

}  // namespace story
