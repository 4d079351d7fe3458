#pragma once
// State that a layer keeps per world, made on first use. The world owns it through the
// frame hooks the state installs (each hook holds a share), so it goes when the world
// goes and a later world at the same address starts afresh.
#include <memory>
#include <utility>
#include <vector>

#include "platform/runtime/world.h"

namespace tc {

// State must be constructible from World& and offer install(World&, std::shared_ptr<State>),
// which adds the hooks and lets them keep the share.
template <class State>
std::shared_ptr<State> per_world_shared(World& w) {
  static std::vector<std::pair<World*, std::weak_ptr<State>>> registry;
  for (auto it = registry.begin(); it != registry.end();) {
    std::shared_ptr<State> s = it->second.lock();
    if (!s) {
      it = registry.erase(it);
      continue;
    }
    if (it->first == &w) return s;
    ++it;
  }
  auto s = std::make_shared<State>(w);
  registry.emplace_back(&w, s);
  s->install(w, s);
  return s;
}

template <class State>
State& per_world(World& w) {
  return *per_world_shared<State>(w);
}

}  // namespace tc
