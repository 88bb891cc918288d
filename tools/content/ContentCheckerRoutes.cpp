// Routes: every ending and the true ending can be reached from the prologue by some sequence
// of choices (the model is in RouteFinder.h); the shortest sequence to each is reported.
#include <algorithm>

#include "ContentChecker.h"
#include "RouteFinder.h"
#include "content/Constants.h"

namespace content {

// Builds one RouteFinder over the tables already held in the checker, then walks the catalogue
// twice. The first pass asks the finder for a route to each playable ending and remembers the
// character routes it found. The second pass uses those remembered routes to decide whether the
// true ending can be unlocked, so the passes cannot be swapped. Faults are pinned to the catalogue
// row, while routes and totals go to m_Report. CheckTables has to have filled the tables first; an
// empty catalogue ends the check at once.
void ContentChecker::CheckRoutes() {
  using Tirvex::kEPISODE_TYPE;
  const SourceFile* catalogue = Open("scripts", "Scripts/DIRECTION_SEQ.json", false);
  if (!catalogue || m_Catalogue.empty()) return;
  // Takes the first VALUE row with this INDEX and falls back to 0, so a missing row hands the
  // finder an appeal value of 0.
  auto value = [&](int32_t key) {
    for (const ValueTableData& row : m_Values)
      if (row.INDEX == key) return row.VALUE;
    return 0;
  };
  RouteFinder finder(
      m_Catalogue, m_Selects, m_Criticals,
      [&](const std::string& file) -> const RouteFinder::Lines* {
        // The finder gets a pointer into the Story that m_Stories owns, not a copy, and nullptr
        // when there is no story or its JSON did not parse.
        const Story* story = ReadStory(file, "Scripts/DIRECTION_SEQ.json");
        return story && story->file && story->file->ok ? &story->lines : nullptr;
      },
      value(Constants::kIVALUE_PATROL_APPEAL), value(Constants::kIVALUE_PRECAUTION_APPEAL));
  finder.Build();
  for (const std::string& problem : finder.Problems()) Error(catalogue, 0, problem);

  auto describe = [](const RouteFinder::Route& route) {
    // One decision and nothing paid gives "1 decision"; three decisions with two paid give "3
    // decisions (2 paid)".
    return std::to_string(route.decisions) + " decision" + (route.decisions == 1 ? "" : "s") +
           (route.paid ? " (" + std::to_string(route.paid) + " paid)" : "");
  };
  // These two run in parallel: entry n of both belongs to the same character, so they must be
  // pushed together. The normal ending enters neither and so does not count towards the true
  // ending.
  std::vector<int32_t> reachableCharacters;
  std::vector<RouteFinder::Route> characterRoutes;
  size_t endings = 0;
  for (size_t i = 0; i < m_Catalogue.size(); ++i) {
    const auto& row = m_Catalogue[i];
    if (row.EP_TYPE != static_cast<int>(kEPISODE_TYPE::Ending)) continue;
    ++endings;
    std::string name = "ending " + std::to_string(row.INDEX);
    // Searches only the rows before i; "not found" is therefore begin() + i, not end(). This lets
    // each character through once at most, which keeps reachableCharacters free of duplicates.
    auto earlier = std::find_if(m_Catalogue.begin(), m_Catalogue.begin() + static_cast<long>(i),
                                [&](const auto& r) {
                                  return r.EP_TYPE == row.EP_TYPE && r.CHAR_CODE == row.CHAR_CODE;
                                });
    if (earlier != m_Catalogue.begin() + static_cast<long>(i)) {
      ErrorAt(catalogue, i, "CHAR_CODE",
              name + " is never played: row " + std::to_string(earlier->INDEX) +
                  " is the first ending of character " + std::to_string(row.CHAR_CODE));
      continue;
    }
    if (row.CHAR_CODE != 0 && (row.CHAR_CODE < 101 || row.CHAR_CODE > 105)) {
      ErrorAt(catalogue, i, "CHAR_CODE",
              name + " is never offered: the ending selector offers characters 101-105 and the "
                     "normal ending (CHAR_CODE 0)");
      continue;
    }
    if (!finder.ReachesSelector()) {
      ErrorAt(catalogue, i, "INDEX", name + " is unreachable: the main line never ends");
      continue;
    }
    if (row.CHAR_CODE == 0) {
      // The normal ending asks for no character and a degree of 0. Reaching the selector is
      // enough, and that was tested just above.
      RouteFinder::Route route = finder.RouteTo(0, 0);
      m_Report.routes.push_back(name + " (normal ending): " + describe(route));
      for (const std::string& line : route.lines) m_Report.routes.push_back("  " + line);
      m_Report.routes.push_back("  then the ending selector's normal ending");
      continue;
    }
    // The selector offers the character when any of its Ending rows is satisfied.
    int32_t needed = row.ENDING_VALUE;
    // The lowest ENDING_VALUE counts: with 30 in this row and 20 in a later row of the same
    // character, needed becomes 20, even though the later row is itself reported as never played.
    for (const auto& r : m_Catalogue)
      if (r.EP_TYPE == row.EP_TYPE && r.CHAR_CODE == row.CHAR_CODE)
        needed = std::min(needed, r.ENDING_VALUE);
    RouteFinder::Route route = finder.RouteTo(row.CHAR_CODE, needed);
    std::string who = std::to_string(row.CHAR_CODE);
    if (!route.reachable) {
      ErrorAt(catalogue, i, "ENDING_VALUE",
              name + " (character " + who + ") is unreachable: it needs " +
                  std::to_string(needed) + ", and the main line's choices give " + who +
                  " at most " + std::to_string(route.degree));
      continue;
    }
    m_Report.routes.push_back(name + " (character " + who + ", needs " + std::to_string(needed) +
                              "): " + who + " reaches " + std::to_string(route.degree) +
                              " in " + describe(route));
    for (const std::string& line : route.lines) m_Report.routes.push_back("  " + line);
    m_Report.routes.push_back("  then the ending selector: " + who);
    reachableCharacters.push_back(row.CHAR_CODE);
    characterRoutes.push_back(route);
  }

  size_t trueEndings = 0;
  for (size_t i = 0; i < m_Catalogue.size(); ++i) {
    const auto& row = m_Catalogue[i];
    if (row.EP_TYPE != static_cast<int>(kEPISODE_TYPE::TrueEnding)) continue;
    std::string name = "true ending " + std::to_string(row.INDEX);
    // The count goes up before the row is judged, so surplus rows also appear in the summary; only
    // the first row sees 0 and goes on.
    if (trueEndings++ > 0) {
      ErrorAt(catalogue, i, "EP_TYPE", name + " is never played: an earlier row is the true ending");
      continue;
    }
    const size_t needed = static_cast<size_t>(Constants::kTRUE_ENDING_CONDITION);
    if (reachableCharacters.size() < needed) {
      ErrorAt(catalogue, i, "EP_TYPE",
              name + " is unreachable: it needs " + std::to_string(needed) +
                  " finished character endings and only " +
                  std::to_string(reachableCharacters.size()) + " can be reached");
      continue;
    }
    // The cheapest character endings, one play-through each.
    std::vector<size_t> order(reachableCharacters.size());
    for (size_t n = 0; n < order.size(); ++n) order[n] = n;
    // Sorts positions rather than the two vectors, which keeps them paired. Fewer decisions win,
    // then fewer paid ones, and ties stay in catalogue order: (5, 1 paid), (5, 0 paid), (4, 3
    // paid) come out as third, second, first.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return characterRoutes[a].decisions != characterRoutes[b].decisions
                 ? characterRoutes[a].decisions < characterRoutes[b].decisions
                 : characterRoutes[a].paid < characterRoutes[b].paid;
    });
    std::string after;
    int decisions = 0;
    // order holds at least needed entries because of the size test above, so order[n] stays in
    // range.
    for (size_t n = 0; n < needed; ++n) {
      after += (n ? ", " : "") + std::to_string(reachableCharacters[order[n]]);
      decisions += characterRoutes[order[n]].decisions;
    }
    m_Report.routes.push_back(name + ": " + std::to_string(decisions) + " decisions over " +
                              std::to_string(needed) + " play-throughs");
    m_Report.routes.push_back("  the endings of " + after +
                              " (each as above), then the true-ending button");
  }
  if (trueEndings == 0 && !reachableCharacters.empty())
    Error(catalogue, 0, "there is no TrueEnding row, so the true-ending button plays nothing");
  m_Report.summary.push_back("routes: " + std::to_string(finder.Steps().size()) +
                             " main-line steps, " + std::to_string(endings) + " endings, " +
                             std::to_string(trueEndings) + " true ending" +
                             (trueEndings == 1 ? "" : "s"));
}

}  // namespace content
