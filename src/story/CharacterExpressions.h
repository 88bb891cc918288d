#pragma once
// The faces and emotion marks a story line gives a character (EPISODE_DATA's CHA_FACE and
// CHA_MARK): the stage (UICharacter) draws them, the content checker checks the lines and the
// pictures against them. A face picture, in the character's atlas "Cha_<code>", and an emotion
// mark picture, in atlas kEMOTION_ATLAS, are named after the members.
#include "frame/EnumName.h"

struct CharacterExpressions {
  enum class kFACE {
    None = 1,
    Smile = 2,
    Laugh = 3,
    Angry = 4,
    Shout = 5,
    ETC = 6,
    Sad = 7,
    Closed = 8,
    Pain = 9,
    Evade = 10,
    Surprise = 11,
    Sleepy = 12,
  };
  TX_ENUM_NAMES_IN_CLASS(kFACE, None, Smile, Laugh, Angry, Shout, ETC, Sad, Closed, Pain, Evade,
                         Surprise, Sleepy)
  enum class kEMOTION {
    None = 0,
    StrongExclamationMark = 1,
    StrongQuestionMark = 2,
    Twinkle = 3,
    Irritation = 4,
    ExclamationMark = 5,
    NoteSymbols = 6,
    QuestionMark = 7,
    Sleep = 8,
    BigUnpleasant = 9,
    Unpleasant = 10,
    ColdSweat1 = 11,
    ColdSweat2 = 12,
    Surprised1 = 13,
    Surprised2 = 14,
  };
  TX_ENUM_NAMES_IN_CLASS(kEMOTION, None, StrongExclamationMark, StrongQuestionMark, Twinkle,
                         Irritation, ExclamationMark, NoteSymbols, QuestionMark, Sleep,
                         BigUnpleasant, Unpleasant, ColdSweat1, ColdSweat2, Surprised1, Surprised2)

  static constexpr const char* kEMOTION_ATLAS = "Emotions";
};
