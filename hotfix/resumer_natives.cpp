// Internal calls of Quarle.Native.ResumerNative: the resumers hot-fix code takes with
// RoutineBase.GetResumer, awaits, resumes and gives back.
//
// A resumer crosses as a ticket, not as a pointer: the table below holds the pooled resumer
// for as long as the hot-fix code has it, and ReleaseResumer ends the ticket. A wrapper kept
// after that (an SDK callback that fires twice) names no resumer any more, so its resume is
// ignored and can never wake a wait of the resumer's next user.
#include <mono/metadata/object.h>

#include <cstdint>
#include <stdexcept>
#include <unordered_map>

#include "engine/clr/clr_object.h"
#include "engine/clr/clr_runtime.h"
#include "engine/clr/clr_value.h"
#include "hotfix/hot_fix_tasks.h"
#include "hotfix/native_call.h"
#include "hotfix/natives.h"
#include "tasks/tasks.h"

namespace quarle {
namespace {

using engine::ClrObject;
using engine::ClrValue;
using ValueResumer = IResumer<ClrValue>;
using PlainResumer = IResumer<void>;

struct Tickets {
  std::unordered_map<std::uint64_t, Ref<IResumerBase>> taken;
  std::uint64_t next = 1;
};

Tickets& Table() {
  static Tickets tickets;
  return tickets;
}

IResumerBase* Find(std::uint64_t ticket) {
  auto found = Table().taken.find(ticket);
  return found == Table().taken.end() ? nullptr : found->second.get();
}

IResumerBase& Require(std::uint64_t ticket) {
  IResumerBase* resumer = Find(ticket);
  if (resumer == nullptr) {
    throw std::logic_error(
        "the resumer has been given back with RoutineBase.ReleaseResumer; take another with "
        "RoutineBase.GetResumer");
  }
  return *resumer;
}

template <typename R>
R& RequireKind(std::uint64_t ticket) {
  auto* resumer = dynamic_cast<R*>(&Require(ticket));
  if (resumer == nullptr)
    throw std::invalid_argument("the resumer is of the other kind (with or without a value)");
  return *resumer;
}

std::uint64_t TakeResumer(MonoBoolean withValue) {
  return NativeCall([&] {
    Ref<IResumerBase> resumer;
    if (withValue) {
      resumer = RoutineBase::GetResumer<ClrValue>();
    } else {
      resumer = RoutineBase::GetResumer();
    }
    const std::uint64_t ticket = Table().next++;
    Table().taken.emplace(ticket, std::move(resumer));
    return ticket;
  });
}

// The waiting body runs inside these calls, and may give the resumer back meanwhile: the
// call holds it until it returns.
void Resume(std::uint64_t ticket) {
  NativeCall([&] {
    if (auto* resumer = dynamic_cast<PlainResumer*>(Find(ticket))) Ref<PlainResumer>(resumer)->Resume();
  });
}

void ResumeValue(std::uint64_t ticket, MonoObject* value) {
  NativeCall([&] {
    if (auto* resumer = dynamic_cast<ValueResumer*>(Find(ticket)))
      Ref<ValueResumer>(resumer)->Resume(value != nullptr ? ClrValue(ClrObject(value)) : ClrValue());
  });
}

void Reset(std::uint64_t ticket) {
  NativeCall([&] {
    if (auto* resumer = dynamic_cast<PlainResumer*>(Find(ticket))) {
      resumer->Reset();
    } else if (auto* value = dynamic_cast<ValueResumer*>(Find(ticket))) {
      value->Reset();
    }
  });
}

MonoBoolean WasResumed(std::uint64_t ticket) {
  auto* wait = dynamic_cast<detail::ResumerWait*>(Find(ticket));
  return wait != nullptr && wait->WasResumed();
}

void Release(std::uint64_t ticket) {
  NativeCall([&] {
    auto found = Table().taken.find(ticket);
    if (found == Table().taken.end()) return;
    Ref<IResumerBase> resumer = std::move(found->second);
    Table().taken.erase(found);
    if (auto* plain = dynamic_cast<PlainResumer*>(resumer.get())) {
      RoutineBase::ReleaseResumer(Ref<PlainResumer>(plain));
    } else if (auto* value = dynamic_cast<ValueResumer*>(resumer.get())) {
      RoutineBase::ReleaseResumer(Ref<ValueResumer>(value));
    }
  });
}

// The marker task a body awaits (finished at once when the resume came first).
void* Await(std::uint64_t ticket, MonoBoolean withValue, std::uint64_t* id) {
  return NativeCall([&] {
    if (withValue)
      return HotFixTasks::Hand(RoutineExtensions::GetAwaiter(RequireKind<ValueResumer>(ticket)), id);
    return HotFixTasks::Hand(RoutineExtensions::GetAwaiter(RequireKind<PlainResumer>(ticket)), id);
  });
}

void* WaitFor(std::uint64_t ticket, MonoBoolean withValue, std::uint64_t* id) {
  return NativeCall([&] {
    if (withValue)
      return HotFixTasks::Hand(RoutineBase::WaitForResumer(RequireKind<ValueResumer>(ticket)), id);
    return HotFixTasks::Hand(RoutineBase::WaitForResumer(RequireKind<PlainResumer>(ticket)), id);
  });
}

void ClearPools() {
  NativeCall([] { RoutineBase::ClearPools(); });
}

void Report() {
  NativeCall([] { RoutineBase::Report(); });
}

}  // namespace

void RegisterResumerNatives() {
  using engine::ClrRuntime;
  const std::string prefix = "Quarle.Native.ResumerNative::";
  ClrRuntime::AddInternalCall(prefix + "Take", &TakeResumer);
  ClrRuntime::AddInternalCall(prefix + "Resume", &Resume);
  ClrRuntime::AddInternalCall(prefix + "ResumeValue", &ResumeValue);
  ClrRuntime::AddInternalCall(prefix + "Reset", &Reset);
  ClrRuntime::AddInternalCall(prefix + "WasResumed", &WasResumed);
  ClrRuntime::AddInternalCall(prefix + "Release", &Release);
  ClrRuntime::AddInternalCall(prefix + "Await", &Await);
  ClrRuntime::AddInternalCall(prefix + "WaitFor", &WaitFor);
  ClrRuntime::AddInternalCall(prefix + "ClearPools", &ClearPools);
  ClrRuntime::AddInternalCall(prefix + "Report", &Report);
}

}  // namespace quarle
