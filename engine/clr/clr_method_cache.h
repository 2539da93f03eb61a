#pragma once
// Methods found by (type name, method name, parameter count), for a domain's named calls.
// A look-up of a remembered method costs one hash of the two names and no allocation.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/clr/clr_method.h"

namespace quarle::engine {

class ClrMethodCache {
 public:
  struct Name {
    std::string_view type;
    std::string_view method;
    int paramCount;
  };

  // The remembered method (empty when it was absent), or null when the name is new.
  const ClrMethod* Find(const Name& name) const {
    const auto found = methods_.find(name);
    return found != methods_.end() ? &found->second : nullptr;
  }
  const ClrMethod& Remember(const Name& name, ClrMethod method) {
    return methods_
        .insert_or_assign(Key{std::string(name.type), std::string(name.method), name.paramCount}, method)
        .first->second;
  }
  void Clear() { methods_.clear(); }

 private:
  struct Key {
    std::string type;
    std::string method;
    int paramCount;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(const Name& name) const noexcept {
      const std::size_t type = std::hash<std::string_view>{}(name.type);
      const std::size_t method = std::hash<std::string_view>{}(name.method);
      return type ^ (method * 0x9E3779B97F4A7C15ULL) ^ static_cast<std::size_t>(name.paramCount);
    }
    std::size_t operator()(const Key& key) const noexcept {
      return (*this)(Name{key.type, key.method, key.paramCount});
    }
  };
  struct Equal {
    using is_transparent = void;
    static Name View(const Key& key) { return {key.type, key.method, key.paramCount}; }
    static Name View(const Name& name) { return name; }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const noexcept {
      const Name x = View(a), y = View(b);
      return x.paramCount == y.paramCount && x.type == y.type && x.method == y.method;
    }
  };

  std::unordered_map<Key, ClrMethod, Hash, Equal> methods_;
};

}  // namespace quarle::engine
