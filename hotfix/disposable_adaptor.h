#pragma once
// The cross-binding adaptor of IDisposable: lets framework code dispose a hot-fix object.
// Dispose forwards to the hot-fix implementation (found at the first call and kept); the
// object stays alive through a GC handle while the adaptor holds it.

#include <string>

#include "engine/clr/clr_object.h"
#include "hotfix/interface_method.h"

namespace quarle {

class IDisposableAdaptor {
 public:
  explicit IDisposableAdaptor(engine::ClrObject instance) : instance_(std::move(instance)) {}

  void Dispose() { dispose_.Invoke(instance_, nullptr); }

  const engine::ClrObject& ILInstance() const { return instance_; }
  std::string ToString() const { return instance_.ToString(); }

 private:
  engine::ClrObject instance_;
  InterfaceMethod dispose_{"System", "IDisposable", "Dispose", 0};
};

}  // namespace quarle
