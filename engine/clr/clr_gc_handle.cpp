#include "engine/clr/clr_gc_handle.h"

#include <mono/metadata/object.h>

#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace quarle::engine {
namespace {

// Every live handle by the domain of its object, so that unloading a domain can free what
// native code still holds of it: a handle of an unloaded domain must never be read or freed
// again. Handles are made on the threads of socket and thread callbacks too.
struct HandleRegistry {
  std::mutex mutex;
  std::unordered_map<MonoDomain*, std::unordered_set<ClrGcHandle*>> byDomain;
};

HandleRegistry& Registry() {
  static auto* registry = new HandleRegistry;  // outlives handles held by statics
  return *registry;
}

}  // namespace

ClrGcHandle::ClrGcHandle(MonoObject* object, ClrHandleKind kind) : kind_(kind) {
  if (object == nullptr) return;
  domain_ = mono_object_get_domain(object);
  HandleRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  handle_ = mono_gchandle_new(object, kind == ClrHandleKind::Pinned);
  registry.byDomain[domain_].insert(this);
}

ClrGcHandle::~ClrGcHandle() { Reset(); }

ClrGcHandle::ClrGcHandle(ClrGcHandle&& other) noexcept { *this = std::move(other); }

ClrGcHandle& ClrGcHandle::operator=(ClrGcHandle&& other) noexcept {
  if (this == &other) return *this;
  Reset();
  HandleRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  kind_ = other.kind_;
  if (other.handle_ == 0) return *this;
  handle_ = std::exchange(other.handle_, 0);
  domain_ = std::exchange(other.domain_, nullptr);
  auto& handles = registry.byDomain[domain_];
  handles.erase(&other);
  handles.insert(this);
  return *this;
}

MonoObject* ClrGcHandle::Target() const { return handle_ != 0 ? mono_gchandle_get_target(handle_) : nullptr; }

void ClrGcHandle::Reset() {
  if (handle_ == 0) return;
  HandleRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  if (handle_ == 0) return;  // released by its domain's unload meanwhile
  mono_gchandle_free(std::exchange(handle_, 0));
  if (auto found = registry.byDomain.find(domain_); found != registry.byDomain.end()) {
    found->second.erase(this);
    if (found->second.empty()) registry.byDomain.erase(found);
  }
  domain_ = nullptr;
}

std::size_t ClrGcHandle::ReleaseDomain(MonoDomain* domain) {
  HandleRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  const auto found = registry.byDomain.find(domain);
  if (found == registry.byDomain.end()) return 0;
  const std::size_t count = found->second.size();
  for (ClrGcHandle* handle : found->second) {
    mono_gchandle_free(std::exchange(handle->handle_, 0));
    handle->domain_ = nullptr;
  }
  registry.byDomain.erase(found);
  return count;
}

}  // namespace quarle::engine
