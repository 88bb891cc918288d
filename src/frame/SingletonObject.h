#pragma once
// Plain singletons: default-constructed on first access, alive for the whole process.
namespace Tirvex {

template <typename T>
class SingletonObject {
 public:
  static T& Instance() {
    static T instance;
    return instance;
  }

 protected:
  SingletonObject() = default;
};

}  // namespace Tirvex
