/*
 * Owns one Mono GC handle, with 0 meaning none; a move leaves 0 behind, so two owners never free
 * the same handle.
 */
#include "engine/clr/clr_gc_handle.h"

#include <mono/metadata/object.h>

#include <utility>

namespace quarle::engine {

ClrGcHandle::ClrGcHandle(MonoObject* object, ClrHandleKind kind) : kind_(kind) {
  if (object != nullptr) handle_ = mono_gchandle_new(object, kind == ClrHandleKind::Pinned);
}

ClrGcHandle::~ClrGcHandle() { Reset(); }

ClrGcHandle::ClrGcHandle(ClrGcHandle&& other) noexcept
    : handle_(std::exchange(other.handle_, 0)), kind_(other.kind_) {}

ClrGcHandle& ClrGcHandle::operator=(ClrGcHandle&& other) noexcept {
  // Without this test a self-move would free the handle it is meant to keep.
  if (this != &other) {
    Reset();
    handle_ = std::exchange(other.handle_, 0);
    kind_ = other.kind_;
  }
  return *this;
}

MonoObject* ClrGcHandle::Target() const { return handle_ != 0 ? mono_gchandle_get_target(handle_) : nullptr; }

void ClrGcHandle::Reset() {
  // The field is zeroed before the free, so a repeated Reset does nothing.
  if (handle_ != 0) mono_gchandle_free(std::exchange(handle_, 0));
}

}  // namespace quarle::engine
