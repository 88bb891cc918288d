/*
 * Searches the main line for the route with the fewest decisions that brings a character's degree
 * to a wanted value. Build follows the catalogue row by row and turns each row into a step, using
 * WaysThrough to list the ways through its story with their decisions, paid count and change of
 * degrees. RouteTo then combines the steps, keeping the best path to each degree, and traces the
 * chosen one back into readable lines. Build has to run first, and if it stops before the ending,
 * RouteTo returns its default route.
 */
#include "RouteFinder.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "content/Constants.h"
#include "frame/EnumName.h"

namespace content {

namespace {

using Tirvex::kEPISODE_TYPE;

// Where a walk through a story is.
// Line numbers are held wider than the tables' so that stepping past the last possible line
// (2147483647) or jumping to the first (-2147483648) cannot overflow.
struct Walk {
  int64_t index = 0;
  int32_t scriptType = 0;
  // While this is set, only lines of scriptType are followed; otherwise scriptType has no effect.
  bool branch = false;
  RouteFinder::Way way;
  std::vector<int64_t> choicesTaken;  // lines whose choice this walk answered
};

// Change(101, 5) gives "101 +5" and Change(0, -3) gives "everyone -3"; the minus sign comes from
// to_string, so only the plus is added by hand.
std::string Change(int32_t target, int32_t value) {
  if (value == 0) return "no change";
  std::string who = target == 0 ? "everyone" : std::to_string(target);
  return who + (value > 0 ? " +" : " ") + std::to_string(value);
}

// Decisions weigh first and paid ones only break a tie: 3 decisions with 2 paid beat 4 with none.
// Equal costs give false, so a caller that replaces only on true keeps what it found first.
bool Better(int decisions, int paid, int bestDecisions, int bestPaid) {
  return decisions != bestDecisions ? decisions < bestDecisions : paid < bestPaid;
}

}  // namespace

RouteFinder::RouteFinder(const std::vector<Tirvex::DIRECTION_SEQ_DATA>& catalogue,
                         const std::vector<Tirvex::SELECT_DATA>& selects,
                         const std::vector<Tirvex::SELECT_CRITICAL_DATA>& criticals,
                         StoryLookup stories, int32_t patrolAppeal, int32_t nightWatchAppeal)
    : m_Catalogue(catalogue),
      m_Selects(selects),
      m_Criticals(criticals),
      m_Stories(std::move(stories)),
      m_PatrolAppeal(patrolAppeal),
      m_NightWatchAppeal(nightWatchAppeal) {}

// A depth-first search with its own stack. Each walk taken from it runs until it reaches the end,
// gets stuck or meets a decision, where one copy per outcome goes back on the stack. An empty
// result means that no walk reached the end.
std::vector<RouteFinder::Way> RouteFinder::WaysThrough(const Lines& lines, bool& bounded) const {
  std::vector<Way> ways;
  bounded = false;
  auto jump = [&](Walk& walk, int32_t target) {
    auto it = lines.find(target);
    if (it == lines.end()) return false;  // stuck: the game cannot go there
    walk.index = int64_t{target} - 1;
    walk.scriptType = it->second.SCRIPT_TYPE;
    walk.branch = true;
    return true;
  };
  std::vector<Walk> stack(1);
  while (!stack.empty()) {
    Walk walk = std::move(stack.back());
    stack.pop_back();
    std::vector<Walk> next;
    // Each pass moves on by one line and the walk ends at the first absent number, so lines.size()
    // + 1 passes are enough from any start; this allows one more.
    for (size_t guard = 0; guard <= lines.size() + 1; ++guard) {
      ++walk.index;
      auto it = walk.index > std::numeric_limits<int32_t>::max()
                    ? lines.end()
                    : lines.find(static_cast<int32_t>(walk.index));
      // The first gap in the numbering is the end of the story, even if higher line numbers exist.
      // Only here does a walk become a way.
      if (it == lines.end()) {
        ways.push_back(walk.way);
        break;
      }
      const Tirvex::EPISODE_DATA& line = it->second;
      // In a branch of type 2, a line of type 3 is skipped, while a line of type 0 ends the branch
      // and is itself processed below. Outside a branch, lines of every type are followed.
      if (walk.branch && line.SCRIPT_TYPE != walk.scriptType) {
        if (line.SCRIPT_TYPE != 0) continue;  // another branch's line
        walk.scriptType = 0;
        walk.branch = false;
      }
      bool decides = false;
      // A line whose critical code is found here is handled as a critical even if it also has a
      // SELECT_TYPE; a code without a row falls through to the choice test.
      auto critical = std::find_if(m_Criticals.begin(), m_Criticals.end(), [&](const auto& c) {
        return line.SELECT_CRITICAL_TYPE != 0 && c.CRITICAL_CODE == line.SELECT_CRITICAL_TYPE;
      });
      if (critical != m_Criticals.end()) {
        decides = true;
        std::string what = "critical " + std::to_string(critical->CRITICAL_CODE) + ": ";
        for (bool wear : {true, false}) {
          Walk w = walk;
          int32_t target = wear ? critical->SUCCESS_INDEX : critical->FAIL_INDEX;
          w.way.decisions.push_back(
              {what + (wear ? "wear " : "without ") + std::to_string(critical->ITEM_CODE) +
                   " -> line " + std::to_string(target),
               false});
          if (jump(w, target)) next.push_back(std::move(w));
        }
      } else if (line.SELECT_TYPE != 0) {
        // Set before the options are read, so a choice with no usable option ends the walk without
        // a way instead of running on past it.
        decides = true;
        // The history belongs to this walk and is copied with it, so two walks may answer the same
        // choice, but one walk cannot answer it twice.
        if (std::find(walk.choicesTaken.begin(), walk.choicesTaken.end(), walk.index) !=
            walk.choicesTaken.end())
          break;  // back at a choice already answered: a loop
        for (const Tirvex::SELECT_DATA& option : m_Selects) {
          if (option.SELECT_CODE != line.SELECT_TYPE || option.INDEX == 0) continue;
          Walk w = walk;
          w.choicesTaken.push_back(walk.index);
          // An option that costs rubies or shows an advertisement counts as one paid decision,
          // even when it has both; the text then names only the rubies.
          bool paid = option.PRICE > 0 || option.ADVERTISEMENT;
          std::string text = "choice " + std::to_string(option.SELECT_CODE) + " -> line " +
                             std::to_string(option.INDEX) + " (" +
                             Change(option.TARGET, option.VALUE);
          if (option.PRICE > 0) text += ", " + std::to_string(option.PRICE) + " rubies";
          if (option.PRICE == 0 && option.ADVERTISEMENT) text += ", an advertisement";
          w.way.decisions.push_back({text + ")", paid});
          w.way.paid += paid ? 1 : 0;
          // delta[c] belongs to character 101 + c, and target 0 changes all five. TARGET 103 with
          // VALUE 2 adds 2 to delta[2] alone.
          for (int c = 0; c < 5; ++c)
            if (option.TARGET == 0 || option.TARGET == 101 + c) w.way.delta[c] += option.VALUE;
          if (jump(w, option.INDEX)) next.push_back(std::move(w));
        }
      }
      if (decides) break;
    }
    // The first option is walked first.
    for (auto it = next.rbegin(); it != next.rend(); ++it) stack.push_back(std::move(*it));
    // Each walk adds at most one way, so checking after every walk keeps the list from growing
    // beyond the limit.
    if (ways.size() >= kMaxWaysPerStory) {
      bounded = true;
      break;
    }
  }
  // Only the best way to each change of degrees matters.
  std::vector<Way> best;
  // Two ways with equal deltas leave all five characters at the same degrees, so the dearer one
  // can never improve a route. On equal cost the first found stays.
  for (Way& way : ways) {
    auto same = std::find_if(best.begin(), best.end(),
                             [&](const Way& b) { return b.delta == way.delta; });
    if (same == best.end())
      best.push_back(std::move(way));
    else if (Better(static_cast<int>(way.decisions.size()), way.paid,
                    static_cast<int>(same->decisions.size()), same->paid))
      *same = std::move(way);
  }
  return best;
}

// Clears the results of an earlier run, then adds one step per row in index order. Any return
// before the ending leaves m_ReachesSelector false, with the reason in m_Problems.
void RouteFinder::Build() {
  m_Steps.clear();
  m_Problems.clear();
  m_ReachesSelector = false;
  std::map<int32_t, const Tirvex::DIRECTION_SEQ_DATA*> byIndex;
  // emplace keeps the first row when an INDEX occurs twice.
  for (const auto& row : m_Catalogue) byIndex.emplace(row.INDEX, &row);
  // Gives no value after it has recorded the problem itself, so the callers only need to return.
  // Reaching the limit of ways is recorded too but does not stop the build.
  auto ways = [&](const Tirvex::DIRECTION_SEQ_DATA& row) -> std::optional<std::vector<Way>> {
    const Lines* lines = m_Stories(row.DIRECTION_FILE);
    if (!lines) {
      m_Problems.push_back("the main line stops at row " + std::to_string(row.INDEX) + ": " +
                           row.DIRECTION_FILE + " cannot be read");
      return std::nullopt;
    }
    bool bounded = false;
    std::vector<Way> found = WaysThrough(*lines, bounded);
    if (bounded)
      m_Problems.push_back(row.DIRECTION_FILE + ": more than " +
                           std::to_string(kMaxWaysPerStory) +
                           " ways through it; only those were searched");
    if (found.empty()) {
      m_Problems.push_back("the main line stops at row " + std::to_string(row.INDEX) +
                           ": no way through " + row.DIRECTION_FILE + " reaches its end");
      return std::nullopt;
    }
    return found;
  };
  for (int32_t index = Constants::kPROL_INDEX; index < Constants::kPROL_INDEX + 100000; ++index) {
    auto found = byIndex.find(index);
    // An index without a row counts as the ending. This also protects the dereference of found
    // below, which is reached only for other types.
    auto type = found == byIndex.end() ? kEPISODE_TYPE::Ending
                                       : static_cast<kEPISODE_TYPE>(found->second->EP_TYPE);
    if (type == kEPISODE_TYPE::Ending) {
      m_ReachesSelector = true;
      return;
    }
    const auto& row = *found->second;
    Step step;
    step.index = index;
    if (type == kEPISODE_TYPE::Prologue || type == kEPISODE_TYPE::Episode ||
        type == kEPISODE_TYPE::Critical) {
      auto story = ways(row);
      if (!story) return;
      step.label = std::to_string(index) + " " + row.DIRECTION_FILE;
      step.ways = std::move(*story);
    } else if (type == kEPISODE_TYPE::Patrol || type == kEPISODE_TYPE::NightWatch) {
      step.label = std::to_string(index) + " map";
      int32_t appeal = type == kEPISODE_TYPE::Patrol ? m_PatrolAppeal : m_NightWatchAppeal;
      // The step offers the visits of all characters side by side, so a route picks one of them.
      // For each character the first catalogue row of this type is used, and a character without
      // one is left out.
      for (int c = 0; c < 5; ++c) {
        auto visit = std::find_if(m_Catalogue.begin(), m_Catalogue.end(), [&](const auto& r) {
          return r.CHAR_CODE == 101 + c && r.EP_TYPE == row.EP_TYPE;
        });
        if (visit == m_Catalogue.end()) continue;
        auto story = ways(*visit);
        if (!story) return;
        // Copied because the visit is added to it. Going there is itself an unpaid decision, so a
        // story without choices still costs one, and the appeal comes on top of the story's own
        // changes: with an appeal of 3, a visit to 102 adds 3 to delta[1].
        for (Way way : *story) {
          way.decisions.insert(way.decisions.begin(),
                               {Tirvex::EnumToString(type) + " of " + std::to_string(101 + c) +
                                    " (" + visit->DIRECTION_FILE + ", " +
                                    Change(101 + c, appeal) + ")",
                                false});
          way.delta[c] += appeal;
          step.ways.push_back(std::move(way));
        }
      }
      if (step.ways.empty()) {
        m_Problems.push_back("the main line stops at row " + std::to_string(index) +
                             ": no character has a " + Tirvex::EnumToString(type) + " row");
        return;
      }
    } else {
      m_Problems.push_back("the main line stops at row " + std::to_string(index) + ": a " +
                           Tirvex::EnumToString(type) + " row, which the lobby does not play");
      return;
    }
    m_Steps.push_back(std::move(step));
  }
  // Reached only when 100000 indexes in a row had playable rows.
  m_Problems.push_back("the main line never ends");
}

// Works layer by layer: layers[s] maps each degree reachable after s steps to the cheapest path
// there. One path per degree is enough, because what later steps add does not depend on how the
// degree was reached.
RouteFinder::Route RouteFinder::RouteTo(int32_t charCode, int32_t value) const {
  Route route;
  if (!m_ReachesSelector) return route;
  // For any other code k is -1: the degree then stays 0, value is ignored, and the result is
  // simply the cheapest route to the ending.
  const int k = charCode >= 101 && charCode <= 105 ? charCode - 101 : -1;
  struct Node {
    int decisions = 0, paid = 0;
    int64_t from = 0;
    size_t way = 0;
  };
  std::vector<std::map<int64_t, Node>> layers(1);
  layers[0][0] = {};
  for (const Step& step : m_Steps) {
    std::map<int64_t, Node> next;
    for (const auto& [degree, node] : layers.back()) {
      for (size_t w = 0; w < step.ways.size(); ++w) {
        const Way& way = step.ways[w];
        int64_t reached = degree + (k >= 0 ? way.delta[k] : 0);
        // Stores the previous degree and the number of the way taken, which is all the trace back
        // needs.
        Node candidate{node.decisions + static_cast<int>(way.decisions.size()),
                       node.paid + way.paid, degree, w};
        auto it = next.find(reached);
        if (it == next.end() ||
            Better(candidate.decisions, candidate.paid, it->second.decisions, it->second.paid))
          next[reached] = candidate;
      }
    }
    layers.push_back(std::move(next));
  }
  const auto& last = layers.back();
  std::optional<int64_t> chosen;
  for (const auto& [degree, node] : last) {
    route.degree = std::max(route.degree, degree);
    if (k >= 0 && degree < value) continue;
    // Degrees come in ascending order, so accepting equal cost moves the choice upwards. With
    // value 10 and degrees 8, 10 and 12, where 10 and 12 cost the same, 8 is passed over, 10 is
    // chosen and then 12 replaces it.
    if (!chosen || Better(node.decisions, node.paid, last.at(*chosen).decisions,
                          last.at(*chosen).paid) ||
        (node.decisions == last.at(*chosen).decisions && node.paid == last.at(*chosen).paid))
      chosen = degree;  // on a tie the higher degree
  }
  if (last.empty()) route.degree = 0;
  if (!chosen) return route;
  route.reachable = true;
  route.degree = *chosen;
  route.decisions = last.at(*chosen).decisions;
  route.paid = last.at(*chosen).paid;
  int64_t degree = *chosen;
  std::vector<std::string> lines;
  // Runs from the last step to the first. The outcome of step s lies in layers[s + 1], and its
  // from is the key to look up in layers[s]; with 3 steps, layers 3, 2 and 1 are read.
  for (size_t s = m_Steps.size(); s-- > 0;) {
    const Node& node = layers[s + 1].at(degree);
    const Way& way = m_Steps[s].ways[node.way];
    // Steps that ask for no decision get no line in the route.
    if (!way.decisions.empty()) {
      std::string text = m_Steps[s].label + ": ";
      for (size_t d = 0; d < way.decisions.size(); ++d)
        text += (d ? "; " : "") + way.decisions[d].text;
      lines.push_back(text);
    }
    degree = node.from;
  }
  // The trace ran backwards, so the lines are reversed into playing order.
  route.lines.assign(lines.rbegin(), lines.rend());
  return route;
}

}  // namespace content
