#pragma once
// Line numbers inside a JSON table file, so that a problem found in the parsed document can be
// reported where an author edits it: the line of each element of the root array and of each
// key written directly in that element. The parser keeps no positions, so the text is scanned
// once more on its own (strings and escapes are honoured; the text is assumed to be valid JSON).
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace content {

class JsonLines {
 public:
  static JsonLines Scan(std::string_view text);

  // 1-based line where element `index` of the root array starts; 0 when there is none.
  int ElementLine(size_t index) const;
  // The line of `key` written directly in element `index`, else the element's own line.
  int KeyLine(size_t index, const std::string& key) const;

  // 1-based line and column of a byte offset of the scanned text.
  static void Position(std::string_view text, size_t offset, int& line, int& column);

 private:
  struct Element {
    int line = 0;
    std::unordered_map<std::string, int> keys;
  };
  std::vector<Element> m_Elements;
};

}  // namespace content
