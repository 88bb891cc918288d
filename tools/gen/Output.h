#pragma once
// The output folder of the generator. A file is rewritten only when its bytes differ from what
// is already there, so that an unchanged picture keeps its time stamp and the build stays
// incremental; a new content is written beside the target and renamed over it, so an
// interrupted build never leaves a half-written file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace gen {

class Canvas;

// PNG bytes of a picture (8-bit RGBA).
std::vector<uint8_t> EncodePng(const Canvas& canvas);

class Output {
 public:
  explicit Output(std::filesystem::path root) : m_Root(std::move(root)) {}

  // `relativePath` uses "/" separators ("Atlas/Common.png"). Returns false (and records the
  // error) when the file could not be written.
  bool Write(const std::string& relativePath, const std::vector<uint8_t>& bytes);
  bool Write(const std::string& relativePath, const std::string& text);
  bool WritePng(const std::string& relativePath, const Canvas& canvas);

  void AddError(std::string message) { m_Errors.push_back(std::move(message)); }

  int Written() const { return m_Written; }
  int Unchanged() const { return m_Unchanged; }
  const std::vector<std::string>& Errors() const { return m_Errors; }

 private:
  std::filesystem::path m_Root;
  int m_Written = 0;
  int m_Unchanged = 0;
  std::vector<std::string> m_Errors;
};

}  // namespace gen
