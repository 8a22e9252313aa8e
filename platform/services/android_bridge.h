// The bridge to Android classes, all by name: look a class up, make an instance, read a
// static field, call a method. Classes and instances on the Android side are held by handle
// and stay alive until the run ends. A step the Android side refuses throws AndroidError.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace velmaro {

// The engine's own Android class; its static field "currentActivity" holds the activity that
// hosts the game.
inline constexpr const char* kAndroidPlayerClass = "org.velmaro.engine.VelmaroPlayer";

// A class looked up on the Android side.
struct AndroidClass {
  std::uint64_t handle = 0;
  std::string name;
};

// An instance on the Android side; handle 0 is null.
struct AndroidObject {
  std::uint64_t handle = 0;
};

// An argument of a constructor or a method: a string or an instance.
using AndroidValue = std::variant<std::string, AndroidObject>;
using AndroidArguments = std::vector<AndroidValue>;

class AndroidError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;

  virtual AndroidClass find_class(const std::string& name) = 0;
  virtual AndroidObject create_object(const std::string& class_name,
                                      const AndroidArguments& arguments) = 0;
  virtual std::string static_string(const AndroidClass& type, const std::string& field) = 0;
  virtual AndroidObject static_object(const AndroidClass& type, const std::string& field) = 0;
  // Calls a method whose result, if any, is dropped.
  virtual void call(const AndroidObject& target, const std::string& method,
                    const AndroidArguments& arguments) = 0;
  // Calls a method that returns an instance.
  virtual AndroidObject call_object(const AndroidObject& target, const std::string& method,
                                    const AndroidArguments& arguments) = 0;
};

}  // namespace velmaro
