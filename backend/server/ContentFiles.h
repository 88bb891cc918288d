#pragma once
// Serves a built content folder read-only: a request path becomes a file below the folder
// only if every segment is a plain name and the file, with every link resolved, still lies
// inside the folder.
#include <filesystem>
#include <optional>
#include <string>

class ContentFiles {
 public:
  // Throws std::runtime_error when the folder does not exist.
  explicit ContentFiles(const std::string& folder);

  struct File {
    std::filesystem::path path;  // with every link resolved
    std::string contentType;
  };
  // nullopt for anything that is not a regular file inside the folder. The file is not read:
  // the server sends it in pieces.
  std::optional<File> Find(const std::string& relativePath) const;

 private:
  std::filesystem::path m_Root;  // canonical
};
