#pragma once
// Object kinds: every game object type has a descriptor carrying the name the game
// knows it by and its parent, so that a field can hold a kind and a query over a kind
// also visits its descendants.
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace tc {

class Instance;

// Events of the frame passes that a kind may leave to Instance's empty default; the world
// does not visit an instance for an event its kind does not handle.
enum EventBit : uint16_t {
  kHandlesAsync = 1 << 0,
  kHandlesBeginStep = 1 << 1,
  kHandlesKeyPress = 1 << 2,
  kHandlesKeyRelease = 1 << 3,
  kHandlesStep = 1 << 4,
  kHandlesEndStep = 1 << 5,
  kHandlesDrawEnd = 1 << 6,
  kHandlesDrawGui = 1 << 7,
  kHandlesPostDraw = 1 << 8,
};
inline constexpr uint16_t kHandlesAll = 0xFFFF;

struct KindInfo {
  const char* name;
  const KindInfo* parent;
  // Makes a default instance of the kind (null for abstract kinds).
  Instance* (*make)();
  // The class the descriptor was made for, and the events it handles (all, unknown).
  const std::type_info* type = nullptr;
  uint16_t events = kHandlesAll;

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
    static const ::tc::KindInfo k{#Self, &Parent::kind_info(), &::tc::make_kind_instance<Self>, \
                                  &typeid(Self), ::tc::handled_events<Self>()};              \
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
