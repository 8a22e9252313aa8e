// Runtime state of a component that a copy (a clone of its object) starts afresh, so that
// a clone carries the editor-set fields and none of the original's history.
#pragma once

#include <utility>

namespace velmaro {

template <class T>
class FreshOnCopy {
 public:
  FreshOnCopy() = default;
  FreshOnCopy(const FreshOnCopy&) : value_{} {}
  FreshOnCopy& operator=(const FreshOnCopy&) {
    value_ = T{};
    return *this;
  }

  T& operator*() { return value_; }
  const T& operator*() const { return value_; }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }

 private:
  T value_{};
};

}  // namespace velmaro
