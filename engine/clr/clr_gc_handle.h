#pragma once
// A GC handle: keeps a managed object alive while native code holds it. A strong handle
// lets the collector move the object (read the target again after managed code ran); a
// pinned one also keeps its address fixed, for code that holds raw pointers into it.

#include <mono/metadata/object-forward.h>
#include <mono/utils/mono-forward.h>

#include <cstddef>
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

  // Frees every handle still held on objects of `domain`, before the domain is unloaded: they
  // become empty (Target() null), and their owners may keep or drop them as before. Returns
  // how many there were.
  static std::size_t ReleaseDomain(MonoDomain* domain);

 private:
  std::uint32_t handle_ = 0;
  MonoDomain* domain_ = nullptr;
  ClrHandleKind kind_ = ClrHandleKind::Strong;
};

}  // namespace quarle::engine
