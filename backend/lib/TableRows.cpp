/*
 * Turns table files into lists of JSON objects and reads their fields with strict checks. Rows
 * from TableRows can be handed to RowInt and RowList, whose where text opens the error message.
 * Absent data gives an empty list or 0, while malformed data throws std::runtime_error.
 */
#include "TableRows.h"

#include <limits>
#include <stdexcept>

namespace backend {

std::vector<Json> TableRows(const TableReader& read, const std::string& path) {
  auto text = read(path);
  if (!text) return {};
  Json root = Json::parse(*text, nullptr, false);
  if (root.is_discarded() || !root.is_array())
    throw std::runtime_error(path + ": the root must be an array");
  std::vector<Json> rows;
  for (size_t i = 0; i < root.size(); ++i) {
    // Messages count rows from 1, so a bad first element is reported as row 1.
    if (!root[i].is_object())
      throw std::runtime_error(path + ", row " + std::to_string(i + 1) + ": rows must be objects");
    rows.push_back(root[i]);
  }
  return rows;
}

int RowInt(const Json& row, const char* key, const std::string& where) {
  auto it = row.find(key);
  if (it == row.end() || it->is_null()) return 0;
  auto v = AsInt64(*it);
  // The range is tested before the cast, so 2147483648 throws instead of wrapping to a negative
  // number.
  if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
    throw std::runtime_error(where + ": \"" + key + "\" must be an integer");
  return int(*v);
}

std::vector<Json> RowList(const Json& row, const char* key, const std::string& where) {
  auto it = row.find(key);
  if (it == row.end() || it->is_null()) return {};
  if (!it->is_array()) throw std::runtime_error(where + ": \"" + key + "\" must be a list");
  std::vector<Json> out;
  for (const Json& element : *it) {
    if (!element.is_object())
      throw std::runtime_error(where + ": \"" + key + "\" must hold objects");
    out.push_back(element);
  }
  return out;
}

}  // namespace backend
