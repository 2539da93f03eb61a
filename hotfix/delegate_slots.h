#pragma once
// The hot-fix delegates assigned to callback fields of native components (EventListener.onClick,
// MapScrollRect._zoomCallBack), kept by (component instance id, field) so that reading the field
// gives back the very delegate that was assigned, and `+=` can combine with it. Entries of
// destroyed components are forgotten as new ones come. Main thread only.

#include <mono/metadata/object-forward.h>

#include <cstdint>
#include <map>
#include <utility>

#include "engine/clr/clr_object.h"
#include "engine/core/object.h"

namespace quarle {

class DelegateSlots {
 public:
  void Set(std::int32_t id, std::int32_t field, MonoObject* delegate) {
    if (delegate == nullptr) {
      slots_.erase({id, field});
      return;
    }
    if (slots_.size() >= checkAt_) {
      std::erase_if(slots_, [](const auto& entry) { return !engine::Object::IsAlive(entry.first.first); });
      checkAt_ = slots_.size() * 2 + 16;
    }
    slots_[{id, field}] = engine::ClrObject(delegate);
  }

  // Every delegate, when the domain they came from goes.
  void Clear() { slots_.clear(); }

  MonoObject* Get(std::int32_t id, std::int32_t field) const {
    const auto found = slots_.find({id, field});
    return found != slots_.end() ? found->second.Get() : nullptr;
  }

 private:
  std::map<std::pair<std::int32_t, std::int32_t>, engine::ClrObject> slots_;
  std::size_t checkAt_ = 16;
};

}  // namespace quarle
