// Weak handles to objects and components. A handle knows when its target is gone: reading
// an empty or destroyed one throws MissingReference, which the engine catches around every
// handler, so a missing editor reference ends that handler and nothing else.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace velmaro {

class MissingReference : public std::runtime_error {
 public:
  explicit MissingReference(const std::string& what, const void* handle = nullptr)
      : std::runtime_error(what), handle_(handle) {}
  // The handle that was read, so that the engine can tell which field of a component it is.
  const void* handle() const { return handle_; }

 private:
  const void* handle_;
};

// Shared by an object or component and every handle to it; cleared when the target is
// destroyed, so a handle never dangles even though the memory is freed later.
struct Life {
  bool alive = true;
};
using LifeToken = std::shared_ptr<Life>;

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target, LifeToken life) : target_(target), life_(std::move(life)) {}
  // Any live target converts; components and objects provide life().
  Ref(T* target) : target_(target), life_(target ? target->life() : nullptr) {}
  template <class U>
  Ref(const Ref<U>& other) : target_(other.get_or_null()), life_(other.life()) {}

  bool alive() const { return life_ && life_->alive && target_ != nullptr; }
  explicit operator bool() const { return alive(); }

  T& get() const {
    if (!alive())
      throw MissingReference(std::string(life_ ? "destroyed " : "unset ") + T::kind_name, this);
    return *target_;
  }
  T* operator->() const { return &get(); }
  T& operator*() const { return get(); }

  T* get_or_null() const { return alive() ? target_ : nullptr; }
  const LifeToken& life() const { return life_; }
  void reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get_or_null() == b.get_or_null(); }

 private:
  T* target_ = nullptr;
  LifeToken life_;
};

}  // namespace velmaro
