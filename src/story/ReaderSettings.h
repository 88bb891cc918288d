#pragma once
// The reader's own settings, kept in the preferences: the text size of the story's talk box,
// choices and log ("TextSize": 0 small, 1 normal (the default), 2 large).
namespace story {

enum class kTEXT_SIZE { Small = 0, Normal = 1, Large = 2 };

kTEXT_SIZE ReaderTextSize();
void SetReaderTextSize(kTEXT_SIZE size);
// The factor the story's text sizes are multiplied by.
float ReaderTextScale();

}  // namespace story
