#pragma once
// Where the content server is: the setting "content.baseUrl" (http://, https:// or file://
// address of the folder holding AOS/<version>/). When the setting is empty the game serves
// itself, from the first of:
//   - the sample content's bundle set that the build made (the setting "content.builtDir", by
//     default the build tree's generated/content), when it holds the asked version and no
//     "content.sourceDir" is set: its file:// address, nothing to build;
//   - a content source (the setting "content.sourceDir"; by default the build tree's staged
//     source, which has the generated pictures and sounds, else the "content" folder beside
//     the built-in resources), built once per run and version into <data folder>/content
//     with the content builder, on a worker thread.
// No source, or a source that does not build, is an error for the caller to show.
#include <future>
#include <string>

namespace Tirvex {

class ContentAddress {
 public:
  ~ContentAddress();

  // Starts finding the address for content version `version`.
  void Begin(int version);
  // Polled each frame: true once the address (or an error) is known.
  bool Ready();
  const std::string& BaseUrl() const { return m_BaseUrl; }
  const std::string& Error() const { return m_Error; }

 private:
  struct Built {
    std::string url;
    std::string error;
  };
  static Built Build(int version);
  // The folder whose AOS/<version>/ the build made, or empty when there is none for `version`.
  static std::string BuiltSet(int version);

  std::future<Built> m_Pending;
  bool m_Ready = false;
  std::string m_BaseUrl;
  std::string m_Error;
};

}  // namespace Tirvex
