#pragma once
// Which endings a player can reach, and the shortest way to each.
//
// The model is one play-through of the main line, as the lobby plays it: catalogue rows
// INDEX 1, 2, 3, ... in turn, until an index with no row or with an Ending row, where the
// ending selector opens. A Prologue, Episode or Critical row plays its story. A Patrol or
// NightWatch row opens the map: the player picks a character that has a row of that type,
// plays it, and that character gains the value-table appeal (kIVALUE_PATROL_APPEAL or
// kIVALUE_PRECAUTION_APPEAL).
//
// Inside a story the walk follows the engine: lines in order; a line of another branch is
// skipped while a branch is followed and the first untagged line rejoins; a choice offers
// each of its option rows (paid and advertisement options included: a player can pay), each
// adding VALUE to TARGET (0 = every character) and jumping to its line; a critical situation
// offers its success and failure lines (wearing the costume or not). A jump to a line that
// does not exist, or a choice with no options, leaves the player stuck: that way goes nowhere.
// A way that meets a choice it already took is cut (it could loop for ever).
//
// Preference degrees start at 0 (an ending clears them) and only choices and the map change
// them here; gifts bought in the shop could only add more. The selector offers a character's
// ending when the degree reaches the first Ending row of that character's ENDING_VALUE, and
// the normal ending (CHAR_CODE 0) always. The true ending opens once kTRUE_ENDING_CONDITION
// different character endings are finished, one play-through each.
//
// "Shortest" is the fewest decisions (choices, critical situations and map picks), then the
// fewest paid ones. The search is exhaustive per story, bounded by kMaxWaysPerStory; the walk
// over the main line keeps the best way to each degree of the character in question.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "story/StoryData.h"

namespace content {

class RouteFinder {
 public:
  static constexpr size_t kMaxWaysPerStory = 20000;

  using Lines = std::map<int32_t, Tirvex::EPISODE_DATA>;
  // The direction lines of a story, by direction file; null when it is unreadable.
  using StoryLookup = std::function<const Lines*(const std::string& directionFile)>;

  struct Decision {
    std::string text;
    bool paid = false;
  };
  // One way through one step of the main line.
  struct Way {
    std::vector<Decision> decisions;
    // Characters 101..105; wide, so that many large preference changes add up without overflow.
    std::array<int64_t, 5> delta{};
    int paid = 0;
  };
  struct Step {
    int32_t index = 0;  // catalogue INDEX
    std::string label;  // "2 STORY_EP01" or "4 map (Patrol)"
    std::vector<Way> ways;
  };
  struct Route {
    bool reachable = false;
    int64_t degree = 0;  // the character's degree at the selector (best when unreachable)
    int decisions = 0;
    int paid = 0;
    std::vector<std::string> lines;  // one per step with decisions
  };

  RouteFinder(const std::vector<Tirvex::DIRECTION_SEQ_DATA>& catalogue,
              const std::vector<Tirvex::SELECT_DATA>& selects,
              const std::vector<Tirvex::SELECT_CRITICAL_DATA>& criticals, StoryLookup stories,
              int32_t patrolAppeal, int32_t nightWatchAppeal);

  // Builds the main line; problems say why it stops early or where a search was bounded.
  void Build();
  const std::vector<Step>& Steps() const { return m_Steps; }
  const std::vector<std::string>& Problems() const { return m_Problems; }
  // Whether the main line reaches the ending selector at all.
  bool ReachesSelector() const { return m_ReachesSelector; }

  // The shortest route to the selector with `charCode`'s degree at least `value`; charCode 0
  // asks for any route (the normal ending).
  Route RouteTo(int32_t charCode, int32_t value) const;

  // Every way through one story.
  std::vector<Way> WaysThrough(const Lines& lines, bool& bounded) const;

 private:
  std::vector<Tirvex::DIRECTION_SEQ_DATA> m_Catalogue;
  std::vector<Tirvex::SELECT_DATA> m_Selects;
  std::vector<Tirvex::SELECT_CRITICAL_DATA> m_Criticals;
  StoryLookup m_Stories;
  int32_t m_PatrolAppeal, m_NightWatchAppeal;
  std::vector<Step> m_Steps;
  std::vector<std::string> m_Problems;
  bool m_ReachesSelector = false;
};

}  // namespace content
