#pragma once
// A GC handle: keeps a managed object alive while native code holds it. A strong handle
// lets the collector move the object (read the target again after managed code ran); a
// pinned one also keeps its address fixed, for code that holds raw pointers into it.

#include <mono/metadata/object-forward.h>

#include <cstdint>

namespace quarle::engine {

enum class ClrHandleKind { Strong, Pinned };

class ClrGcHandle {
 public:
  ClrGcHandle() = default;
  ClrGcHandle(MonoObject* object, ClrHandleKind kind);
  ~ClrGcHandle();
  ClrGcHandle(ClrGcHandle&& other) noexcept;
  ClrGcHandle& operator=(ClrGcHandle&& other) noexcept;
  ClrGcHandle(const ClrGcHandle&) = delete;
  ClrGcHandle& operator=(const ClrGcHandle&) = delete;

  // The object's current address; null for an empty handle.
  MonoObject* Target() const;
  ClrHandleKind Kind() const { return kind_; }
  explicit operator bool() const { return handle_ != 0; }
  // Frees the handle now; the object becomes collectable.
  void Reset();

 private:
  std::uint32_t handle_ = 0;
  ClrHandleKind kind_ = ClrHandleKind::Strong;
};

}  // namespace quarle::engine
