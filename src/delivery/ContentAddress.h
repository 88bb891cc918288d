#pragma once
// Where the content server is: the setting "content.baseUrl" (http://, https:// or file://
// address of the folder holding AOS/<version>/). When the setting is empty the game serves
// itself through the local content source, on a worker thread: a development build installs
// one (tools/lib/LocalContent: the build tree's bundle set, or a content source built into
// bundles). Without a setting and a local source, or when the local source fails, the error is
// the caller's to show.
#include <functional>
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

  // What a local content source found for a version: an address, or an error.
  struct Found {
    std::string url;
    std::string error;
  };
  using LocalContentSource = std::function<Found(int version)>;
  // Installs the local content source (runs on a worker thread); an empty one removes it.
  static void SetLocalContent(LocalContentSource source);

 private:
  std::future<Found> m_Pending;
  bool m_Ready = false;
  std::string m_BaseUrl;
  std::string m_Error;
};

}  // namespace Tirvex
