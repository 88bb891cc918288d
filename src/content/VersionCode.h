#pragma once
// The client's version code, the one number that the server configuration's version fields
// (the per-version overrides, the review and the essential version) are compared with.
// CMakeLists.txt reads this line too, to pick the sample content's version for this build;
// keep it a plain decimal number.
#define OMBRELUNE_VERSION_CODE 132
