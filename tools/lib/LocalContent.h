#pragma once
// Content served from this machine, for development builds and the tools: where a build
// tree's sample content is, and building a content source into bundles when no content server
// is set. ContentAddress asks it through its local-content hook, which the application installs
// when it is built with OMBRELUNE_DEV_CONTENT.
//
// For content version `version`, the first of:
//   - the sample content's bundle set that the build made (the setting "content.builtDir", by
//     default the build tree's generated/content), when it holds the version and no
//     "content.sourceDir" is set: its file:// address, nothing to build;
//   - a content source (the setting "content.sourceDir"; by default the build tree's staged
//     source, which has the generated pictures and sounds, else the "content" folder beside
//     the built-in resources), built once per run and version into <data folder>/content
//     with the content builder.
// No source, or a source that does not build, is an error. Runs on any thread.
#include <string>

#include "delivery/ContentAddress.h"

namespace content {

class LocalContent {
 public:
  static Tirvex::ContentAddress::Found Find(int version);
  // The folder whose AOS/<version>/ the build made, or empty when there is none for `version`.
  static std::string BuiltSet(int version);
};

}  // namespace content
