#pragma once
// Reading the server's copies of the game's table files: a file's rows and their fields, each
// malformed value a clear error naming the file and row.
#include <string>
#include <vector>

#include "Json.h"
#include "backend/Backend.h"

namespace backend {

// A table file's rows, each an object; a missing file is an empty table.
std::vector<Json> TableRows(const TableReader& read, const std::string& path);

// An int32 field of a row; 0 when absent or null.
int RowInt(const Json& row, const char* key, const std::string& where);

// The rows of a list field ([] when absent), each an object.
std::vector<Json> RowList(const Json& row, const char* key, const std::string& where);

}  // namespace backend
