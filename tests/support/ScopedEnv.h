#pragma once
// An environment variable set for one scope.
#include <stdlib.h>

#include <optional>
#include <string>

namespace test_support {

// Sets (or, with no value, unsets) an environment variable and puts back what was there when
// the object goes.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::optional<std::string>& value) : m_Name(std::move(name)) {
    if (const char* old = std::getenv(m_Name.c_str())) m_Old = old;
    if (value) {
      setenv(m_Name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(m_Name.c_str());
    }
  }
  ~ScopedEnv() {
    if (m_Old) {
      setenv(m_Name.c_str(), m_Old->c_str(), 1);
    } else {
      unsetenv(m_Name.c_str());
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string m_Name;
  std::optional<std::string> m_Old;
};

}  // namespace test_support
