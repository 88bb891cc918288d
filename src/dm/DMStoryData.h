#pragma once
// One line of a chat script ("Scripts/DM/<STORY_NAME>"): what the chat room shows, the music
// and effect cues that come with it, the choice list offered after it and whether it ends the
// chat. Lines are found by INDEX, never by their place in the file. The content checker reads
// the scripts with these same records.
#include <cstdint>
#include <string>

#include "frame/JsonBinding.h"

// Music and effect cues. BGM: empty = unchanged, "1" = fade out, else a track of the Sound
// bundle. SFX: "1" = stop effects, else an effect of the Sound bundle.
struct DMSoundData {
  std::string BGM;
  std::string SFX;
};
TX_RECORD(DMSoundData, BGM, SFX)

// The chat background sprite; empty = unchanged.
struct DMBackgroundData {
  std::string IMAGE_NAME;
};
TX_RECORD(DMBackgroundData, IMAGE_NAME)

// A picture message (Normal) or the full-screen ending picture (Ending), from "Textures/DM/";
// a LOCALIZATION picture lives in the language folder below it.
struct DMIllustData {
  enum class kTYPE { Normal = 0, Ending = 1 };
  TX_ENUM_NAMES_IN_CLASS(kTYPE, Normal, Ending)
  enum class kEFFECT { None = 0, FadeOut = 1, FadeIn = 2 };
  TX_ENUM_NAMES_IN_CLASS(kEFFECT, None, FadeOut, FadeIn)

  kTYPE TYPE = kTYPE::Normal;
  std::string IMAGE_NAME;
  kEFFECT EFFECT = kEFFECT::None;
  bool LOCALIZATION = false;
};
TX_RECORD(DMIllustData, TYPE, IMAGE_NAME, EFFECT, LOCALIZATION)

// The message. TYPE: 0 an ordinary message, Button a line the player sends with Send (no
// text of its own), Center a centred monologue. SELECT_TYPE is the branch tag (0 = common);
// NAME_CODE the speaking character (0 = the player); SPEED the seconds before the line
// (0 = one second).
struct DMScriptData {
  enum class kTYPE { None = 0, Button = 1, Center = 2 };
  TX_ENUM_NAMES_IN_CLASS(kTYPE, None, Button, Center)

  kTYPE TYPE = kTYPE::None;
  int32_t SELECT_TYPE = 0;
  int32_t NAME_CODE = 0;
  float SPEED = 0;
  std::string KOREAN;
  std::string ENGLISH;
};
TX_RECORD(DMScriptData, TYPE, SELECT_TYPE, NAME_CODE, SPEED, KOREAN, ENGLISH)

struct DMStoryData {
  int32_t INDEX = 0;
  DMSoundData SOUND;
  // Carried in the files; the client does not vibrate.
  bool VIB = false;
  DMBackgroundData BG;
  DMIllustData ILLUST;
  // Nonzero: the choice list with this GROUP_CODE is offered after the line.
  int32_t SELECT_GROUP = 0;
  // The line ends the chat.
  bool ESCAPE = false;
  DMScriptData SCRIPT;
};
TX_RECORD(DMStoryData, INDEX, SOUND, VIB, BG, ILLUST, SELECT_GROUP, ESCAPE, SCRIPT)
