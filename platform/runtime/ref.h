#pragma once
// Generation-checked handles. A handle names one instance for ever: once that instance
// is destroyed the handle reads as absent, even if its slot is later reused.
#include <cstdint>
#include <functional>
#include <type_traits>

namespace tc {

class Instance;
Instance* resolve_instance(uint32_t slot, uint32_t generation);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(uint32_t slot, uint32_t generation) : slot_(slot), gen_(generation) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other) : slot_(other.slot()), gen_(other.generation()) {}

  // The live instance, or null once it is destroyed.
  T* get() const {
    if (gen_ == 0) return nullptr;
    return static_cast<T*>(resolve_instance(slot_, gen_));
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  bool exists() const { return get() != nullptr; }
  explicit operator bool() const { return exists(); }
  bool is_null() const { return gen_ == 0; }

  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return gen_; }

  template <class U>
  bool operator==(const Ref<U>& o) const {
    return slot_ == o.slot() && gen_ == o.generation();
  }
  bool operator==(std::nullptr_t) const { return gen_ == 0; }

 private:
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;
};

using InstRef = Ref<Instance>;

// A checked downcast: the handle when the instance is of kind T (or descends from it),
// else a null handle.
template <class T>
Ref<T> ref_cast(const InstRef& r);

}  // namespace tc

template <class T>
struct std::hash<tc::Ref<T>> {
  size_t operator()(const tc::Ref<T>& r) const {
    return (static_cast<size_t>(r.slot()) << 32) ^ r.generation();
  }
};
