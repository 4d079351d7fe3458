#pragma once
// Object kinds: every game object type has a descriptor carrying the name the game
// knows it by and its parent, so that a field can hold a kind and a query over a kind
// also visits its descendants.
#include <string_view>
#include <type_traits>

namespace tc {

class Instance;

struct KindInfo {
  const char* name;
  const KindInfo* parent;
  // Makes a default instance of the kind (null for abstract kinds).
  Instance* (*make)();

  // True when this kind is `other` or descends from it.
  bool is_a(const KindInfo& other) const {
    for (const KindInfo* k = this; k; k = k->parent)
      if (k == &other) return true;
    return false;
  }
};

// Looks a kind up by its name among the kinds that have registered (every kind
// whose descriptor has been touched, which TC_REGISTER_KIND guarantees at start-up).
const KindInfo* find_kind(std::string_view name);
void register_kind(const KindInfo& kind);

template <class T>
Instance* make_kind_instance() {
  if constexpr (std::is_abstract_v<T>) {
    return nullptr;
  } else {
    return new T();
  }
}

}  // namespace tc

// Declares a kind inside its class body: TC_KIND(obj_btn, tc::Touchable).
#define TC_KIND(Self, Parent)                                                               \
 public:                                                                                    \
  using parent_kind = Parent;                                                               \
  static const ::tc::KindInfo& kind_info() {                                                \
    static const ::tc::KindInfo k{#Self, &Parent::kind_info(), &::tc::make_kind_instance<Self>}; \
    return k;                                                                               \
  }                                                                                         \
  const ::tc::KindInfo& kind() const override { return kind_info(); }                      \
                                                                                            \
 private:

// At namespace scope in one .cpp, makes the kind findable by name before first use.
#define TC_REGISTER_KIND(Self)                                                  \
  static const bool tc_registered_##Self = [] {                                 \
    ::tc::register_kind(Self::kind_info());                                     \
    return true;                                                                \
  }()
