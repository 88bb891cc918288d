/*
 * Walks the JSON text once with a stack of open containers and notes where root array elements and
 * their direct keys stand. Scan fills m_Elements in document order, so a position there is the
 * index that ElementLine and KeyLine take. Position works on its own, straight from the text.
 */
#include "JsonLines.h"

namespace content {

JsonLines JsonLines::Scan(std::string_view text) {
  JsonLines lines;
  // Open containers: '[' or '{'; for objects, whether the next string is a key.
  std::vector<char> stack;
  std::vector<bool> expectKey;
  int line = 1;
  size_t i = 0;
  // Must run before the value's own bracket is pushed, while the stack still describes its parent.
  // In [{"a":[1]}] the object sees a depth of 1 and is recorded; the 1 sees a depth of 3 and is
  // not.
  auto startValue = [&]() {
    // A value that starts directly inside the root array is a new element.
    if (stack.size() == 1 && stack[0] == '[') lines.m_Elements.push_back({line, {}});
  };
  while (i < text.size()) {
    char c = text[i];
    if (c == '\n') {
      ++line;
      ++i;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == ',' || c == ':') {
      if (c == ',' && !stack.empty() && stack.back() == '{') expectKey.back() = true;
      ++i;
      continue;
    }
    if (c == '"') {
      const int startLine = line;
      size_t j = i + 1;
      std::string value;
      while (j < text.size() && text[j] != '"') {
        // Keeps the backslash and steps past the escaped character, so \" does not end the string.
        // Keys are stored as written, with escapes undecoded.
        if (text[j] == '\\' && j + 1 < text.size()) {
          value += text[j];
          ++j;
        }
        if (text[j] == '\n') ++line;
        value += text[j];
        ++j;
      }
      bool isKey = !stack.empty() && stack.back() == '{' && expectKey.back();
      if (isKey) {
        expectKey.back() = false;
        // A key of an element: the element is the object right inside the root array.
        if (stack.size() == 2 && stack[0] == '[' && !lines.m_Elements.empty())
          lines.m_Elements.back().keys.emplace(value, startLine);
      } else {
        startValue();
      }
      i = j + 1;
      continue;
    }
    if (c == '{' || c == '[') {
      startValue();
      stack.push_back(c);
      expectKey.push_back(c == '{');
      ++i;
      continue;
    }
    if (c == '}' || c == ']') {
      if (!stack.empty()) {
        stack.pop_back();
        expectKey.pop_back();
      }
      ++i;
      continue;
    }
    // A number, true, false or null.
    startValue();
    while (i < text.size() && text[i] != ',' && text[i] != '}' && text[i] != ']' &&
           text[i] != '\n' && text[i] != ' ')
      ++i;
  }
  return lines;
}

int JsonLines::ElementLine(size_t index) const {
  return index < m_Elements.size() ? m_Elements[index].line : 0;
}

int JsonLines::KeyLine(size_t index, const std::string& key) const {
  if (index >= m_Elements.size()) return 0;
  auto it = m_Elements[index].keys.find(key);
  return it != m_Elements[index].keys.end() ? it->second : m_Elements[index].line;
}

void JsonLines::Position(std::string_view text, size_t offset, int& line, int& column) {
  line = 1;
  column = 1;
  // Counts bytes, so a two-byte character takes two columns. An offset beyond the text gives the
  // position just after its end.
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
}

}  // namespace content
