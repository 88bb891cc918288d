/*
 * Gathers the problems met while binding one file and logs each kind once, with a count. Binding
 * code pushes keys and indices as it descends, so a report takes its position from the path at
 * that moment. The destructor flushes what is left, by which time the counts are complete.
 */
#include "frame/JsonBinding.h"

#include <cstdlib>

#include "platform/Log.h"

namespace Tirvex {

BindContext::BindContext(std::string file) : m_File(std::move(file)) {
  m_Path.reserve(8);
}

BindContext::~BindContext() {
  Flush();
}

// For key A, index 2, key B this gives "A[2].B" with indices and "A[].B" without.
std::string BindContext::PathText(bool withIndices) const {
  std::string text;
  for (const PathPart& part : m_Path) {
    if (part.index != kNoElement) {
      text += withIndices ? "[" + std::to_string(part.index) + "]" : "[]";
    } else {
      if (!text.empty()) text += '.';
      text += part.key;
    }
  }
  return text;
}

std::string BindContext::Position() const {
  std::string where;
  if (m_Element != kNoElement) where = "element " + std::to_string(m_Element);
  if (!m_Path.empty()) {
    if (!where.empty()) where += ", ";
    where += "key \"" + PathText(true) + "\"";
  }
  return where;
}

namespace {

// What a value is, for a report. Texts are not quoted: records may carry private values.
std::string Describe(const platform::Json& value) {
  if (value.is_number()) return "the number " + value.dump();
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  if (value.is_string()) return "a text";
  if (value.is_object()) return "an object";
  if (value.is_array()) return "an array";
  return value.type_name();
}

}  // namespace

void BindContext::WrongValue(const platform::Json& value, const char* expected) {
  // Leaving the indices out puts the same field of every row and list element under one kind: five
  // bad rows make one entry with count 5, worded after the first.
  std::string kind = "field:" + PathText(false);
  for (Entry& entry : m_Problems) {
    if (entry.kind == kind) {
      ++entry.count;
      return;
    }
  }
  std::string where = Position();
  bool inList = !m_Path.empty() && m_Path.back().index != kNoElement;
  std::string message =
      (where.empty() ? std::string() : where + ": ") + "expected " + expected + ", found " +
      Describe(value) +
      (inList ? "; the whole list keeps its initial value" : "; the field keeps its initial value");
  m_Problems.push_back({std::move(kind), std::move(message)});
}

void BindContext::Problem(const std::string& kind, const std::string& message) {
  for (Entry& entry : m_Problems) {
    if (entry.kind == kind) {
      ++entry.count;
      return;
    }
  }
  std::string where = Position();
  m_Problems.push_back({kind, (where.empty() ? std::string() : where + ": ") + message});
}

std::string BindContext::Format(const Entry& entry) const {
  std::string text = m_File + ": " + entry.message;
  if (entry.count > 1) text += " (" + std::to_string(entry.count) + " times in this file)";
  return text;
}

std::vector<std::string> BindContext::Messages() const {
  std::vector<std::string> lines;
  for (const Entry& entry : m_Problems) lines.push_back(Format(entry));
  return lines;
}

void BindContext::Flush() {
  for (Entry& entry : m_Problems) {
    // A repeat that arrives after its entry was logged still raises the count, which Messages
    // shows, but is not logged again.
    if (entry.logged) continue;
    entry.logged = true;
    platform::LogWarning(Format(entry));
  }
}

platform::Json ParseJsonText(std::string_view text, BindContext& context,
                             std::string_view consequence) {
  std::string error;
  platform::Json root = platform::ParseJsonBounded(text, &error);
  // The discarded value is passed on as it is; BindTable recognises it and appends nothing without
  // a second report.
  if (root.is_discarded()) {
    std::string tail = consequence.empty() ? std::string() : "; " + std::string(consequence);
    context.Problem("<json>", error + tail);
  }
  return root;
}

namespace binding_detail {

// Widening 0.7f directly would give about 0.69999999; going through its shortest text, "0.7",
// gives the double nearest to 0.7. Infinities and NaN skip the text step.
double FloatForJson(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  char buffer[32];
  // to_chars writes no terminator, so one byte is held back for the one strtod needs.
  auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
  *result.ptr = '\0';
  return std::strtod(buffer, nullptr);
}

}  // namespace binding_detail

}  // namespace Tirvex
