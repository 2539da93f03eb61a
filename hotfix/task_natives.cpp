// Internal calls of Quarle.Native.TaskNative: the builders of `async CTask` methods, the task
// wrappers, the waits and CTaskExtension.Run.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <exception>
#include <stdexcept>
#include <vector>

#include "engine/clr/clr_arguments.h"
#include "engine/clr/clr_error.h"
#include "engine/clr/clr_runtime.h"
#include "hotfix/cross_binding_adaptors.h"
#include "hotfix/delegate_adapters.h"
#include "hotfix/hot_fix_tasks.h"
#include "hotfix/live_object.h"
#include "hotfix/managed_component_types.h"
#include "hotfix/managed_state_machine.h"
#include "hotfix/native_call.h"
#include "hotfix/natives.h"
#include "shell/mgr.h"
#include "tasks/c_task_mgr.h"
#include "tasks/routine_manager_behavior.h"
#include "tasks/tasks.h"

namespace quarle {
namespace {

using engine::ClrObject;
using engine::ClrValue;
using ValueTask = HotFixTasks::ValueTask;
using ArrayTask = HotFixTasks::ArrayTask;

// A managed result as the task keeps it: a reference (a boxed value included) or none.
ClrValue Stored(MonoObject* value) { return value != nullptr ? ClrValue(ClrObject(value)) : ClrValue(); }

// Builds a managed object[] of the same length and order as the native results. Each element is
// boxed on the way in, and an empty list gives an empty array, not null. GetResult uses it for the
// result of a group.
MonoObject* ObjectArray(const std::vector<ClrValue>& values) {
  MonoArray* array = mono_array_new(mono_domain_get(), mono_get_object_class(), values.size());
  // The elements are references, so they are stored with mono_array_setref, which tells the
  // garbage collector about the write. A plain memory store would skip that.
  for (std::size_t i = 0; i < values.size(); ++i)
    mono_array_setref(array, i, engine::ClrArguments::Box(values[i]));
  return reinterpret_cast<MonoObject*>(array);
}

// Turns two parallel managed arrays into the native members of a group: tasks[i] and ids[i]
// together name one task. A null array or a difference in length, such as three tasks with two
// ids, throws before an element is read. Two empty arrays pass and give an empty list. `what`
// names the calling operation in the errors.
std::vector<RoutineBase*> Members(MonoArray* tasks, MonoArray* ids, const char* what) {
  if (tasks == nullptr || ids == nullptr || mono_array_length(tasks) != mono_array_length(ids))
    throw std::invalid_argument(std::string(what) + ": the task list is malformed");
  std::vector<RoutineBase*> members;
  members.reserve(mono_array_length(tasks));
  for (uintptr_t i = 0; i < mono_array_length(tasks); ++i) {
    // The pointer is read as a plain void* and goes through Require with its id before it is used
    // as a routine. A pointer alone is not enough, since the object behind it can be serving
    // another use under a new id.
    members.push_back(
        &HotFixTasks::Require(mono_array_get(tasks, void*, i), mono_array_get(ids, std::uint64_t, i), what));
  }
  return members;
}

// Narrows the members to tasks that carry a single value, in the same order, for the groups that
// hand results on. One member of another kind makes the whole call throw, so no group is created
// from a part of the list.
std::vector<CTask<ClrValue>> ValueMembers(const std::vector<RoutineBase*>& members, const char* what) {
  std::vector<CTask<ClrValue>> typed;
  typed.reserve(members.size());
  for (RoutineBase* member : members) {
    // The list holds base pointers, so the kind of a task is known only at run time. A task
    // without result fails this cast just as a group with an array result does.
    auto* value = dynamic_cast<ValueTask*>(member);
    if (value == nullptr) {
      throw std::invalid_argument(
          std::string(what) +
          ": a task of the list has a result of another kind (the group of a WaitForAll); "
          "await it in a CTask<T[]> method and group that one");
    }
    typed.emplace_back(Ref<ValueTask>(value));
  }
  return typed;
}

// Makes the task behind an async method's builder: one that carries a value or one without result,
// by `withResult`. A task crosses to managed code as a pair, the returned pointer and the id
// written through `id`, and the other calls here take that pair back.
void* Create(MonoBoolean withResult, std::uint64_t* id) {
  return NativeCall([&] {
    return withResult ? HotFixTasks::Hand(CTask<ClrValue>::Create(), id)
                      : HotFixTasks::Hand(CTask<void>::Create(), id);
  });
}

// Gives a task from Create its body, the managed state machine wrapped in an adaptor. The task
// pair is checked first, then the state machine, then the kind of task, and a failure in one of
// these throws.
void AttachBody(void* task, std::uint64_t id, MonoObject* stateMachine) {
  NativeCall([&] {
    RoutineBase& routine = HotFixTasks::Require(task, id, "the builder of an async CTask method");
    if (stateMachine == nullptr) throw std::invalid_argument("an async CTask method gave no state machine");
    // The adaptor is built in the domain the state machine object belongs to, taken from the
    // object itself and not from the thread's current domain.
    IAsyncStateMachineAdaptor adaptor = CrossBindingAdaptors::AsyncStateMachine(
        mono_object_get_domain(stateMachine), ClrObject(stateMachine));
    // The body is a template on the result type, so the kind of task decides which one is made.
    // The adaptor is moved in one branch only. A task of neither kind, such as a group with an
    // array result, ends in the throw below.
    if (auto* plain = dynamic_cast<TaskRoutine<void>*>(&routine)) {
      plain->Start(ManagedStateMachine<void>(*plain, std::move(adaptor)));
    } else if (auto* value = dynamic_cast<ValueTask*>(&routine)) {
      value->Start(ManagedStateMachine<ClrValue>(*value, std::move(adaptor)));
    } else {
      throw std::invalid_argument("the builder's task is not one of an async CTask method");
    }
  });
}

// Starts the task if the pair still names a live one. A stale pair is ignored here, as in Stop and
// Step, whereas AttachBody, the groups and the Run calls go through Require.
void Start(void* task, std::uint64_t id) {
  NativeCall([&] {
    if (RoutineBase* routine = HotFixTasks::Live(task, id)) routine->Start();
  });
}

// A live task answers for itself. Once a pair is no longer live, JustEnded tells a task that has
// just finished from one that was stopped or whose object serves another use, so an awaiter still
// sees the completion. GetResult accepts the same two cases.
MonoBoolean IsCompleted(void* task, std::uint64_t id) {
  if (RoutineBase* routine = HotFixTasks::Live(task, id)) return routine->IsCompleted();
  return HotFixTasks::JustEnded(task, id);
}

// Tells whether the pair has stopped naming a live task. This is not the opposite of IsCompleted:
// for a task that has just finished, both answer true.
MonoBoolean IsDead(void* task, std::uint64_t id) { return HotFixTasks::Live(task, id) == nullptr; }

// Echoes the id while the pair is live and gives 0 once it is not, so 0 serves managed code as the
// mark of a handle that is gone.
std::uint64_t CurrentId(void* task, std::uint64_t id) {
  return HotFixTasks::Live(task, id) != nullptr ? id : 0;
}

void Stop(void* task, std::uint64_t id) {
  NativeCall([&] {
    if (RoutineBase* routine = HotFixTasks::Live(task, id)) routine->Stop();
  });
}

void Step(void* task, std::uint64_t id) {
  NativeCall([&] {
    if (RoutineBase* routine = HotFixTasks::Live(task, id)) routine->Step();
  });
}

// Makes the first task resume when the second one finishes. The order of the pairs matters: `task`
// is the one that waits and `awaited` the one it waits for. If either is no longer live, nothing
// is registered and nothing is thrown.
void AwaitOnCompleted(void* task, std::uint64_t id, void* awaited, std::uint64_t awaitedId) {
  NativeCall([&] {
    RoutineBase* awaiting = HotFixTasks::Live(task, id);
    RoutineBase* target = HotFixTasks::Live(awaited, awaitedId);
    // A task that has been stopped never resumes whoever awaits it; nor may a stale pair
    // register on the object's next use.
    if (awaiting != nullptr && target != nullptr) target->OnCompleted(Continuation::StepOf(*awaiting));
  });
}

// A continuation given by code that is not a task body. Accepted only where something will
// finish the task: a task under a manager, or a marker task (a resumer or a group completes
// it); a parentless marker is then kept until it ends instead of being let go at the end of
// the frame. A task that has just finished runs it at once; a stopped one drops it.
void OnCompleted(void* task, std::uint64_t id, MonoObject* continuation) {
  NativeCall([&] {
    // The delegate is converted before the task is looked up, because both the immediate call and
    // the registration below need it.
    std::function<void()> callback = DelegateAdapters::Take<void()>(continuation);
    RoutineBase* routine = HotFixTasks::Live(task, id);
    if (routine == nullptr) {
      // The test of `callback` comes first because calling an empty std::function throws
      // std::bad_function_call. A pair that is neither live nor just ended falls through to the
      // return, which drops the continuation.
      if (callback && HotFixTasks::JustEnded(task, id)) callback();
      return;
    }
    if (routine->Manager() == nullptr) {
      // Without a manager, a task that has a body or has not been started is refused. The check
      // stands before the registration, so a refused task does not keep the callback.
      if (routine->HasBody() || routine->GetState() == RoutineBase::State::NotStarted)
        throw std::runtime_error("Routine is not associated with a manager!");
      if (routine->Parent() == nullptr) HotFixTasks::KeepUntilEnd(Ref<RoutineBase>(routine));
    }
    // Reached by a task under a manager and by an accepted marker. The callback is moved into the
    // task and runs from there when the task completes.
    routine->OnCompleted(Continuation::Callback(std::move(callback)));
  });
}

// The manager a managed CTaskMgr or RoutineManagerBehavior stands for: 0 the framework's
// (Mgr.Task), else the instance id of a RoutineManagerBehavior.
RoutineManager& ManagerOf(std::int32_t behaviorId) {
  // Any id other than 0 is looked up as a live RoutineManagerBehavior, and its own manager is
  // used. Only 0 depends on Mgr.Task, which has to exist by then; otherwise the call throws.
  if (behaviorId != 0)
    return LiveObject<RoutineManagerBehavior>(behaviorId, "the RoutineManagerBehavior").Manager();
  if (Mgr::Task == nullptr) throw std::logic_error("Mgr.Task has not been created");
  return Mgr::Task->Manager();
}

// A root whose stop callback hands the hot-fix code the error that ended its tree (null when
// it ended without one).
void* RunWithStop(void* task, std::uint64_t id, MonoObject* onStop, std::int32_t behaviorId,
                  std::uint64_t* handleId) {
  return NativeCall([&]() -> void* {
    // The manager is resolved before the task is touched, so a wrong behaviour id or a missing
    // Mgr.Task throws while the task is still unchanged.
    RoutineManager& manager = ManagerOf(behaviorId);
    // Only TaskRoutine<void> is accepted as a root. A task with a value fails the cast and is
    // refused before the callback is taken.
    auto* plain = dynamic_cast<TaskRoutine<void>*>(&HotFixTasks::Require(task, id, "Run"));
    if (plain == nullptr) throw std::invalid_argument("Run: only a CTask without result can run as a root");
    std::function<void(ClrObject)> callback = DelegateAdapters::Take<void(ClrObject)>(onStop);
    RoutineBase::StopCallback stop;
    // Without a delegate `stop` stays empty, and the manager is given that empty callback instead
    // of a wrapper around nothing.
    if (callback) {
      // The native error is turned into a managed exception when the tree ends, not when the root
      // is started. No exception becomes an empty ClrObject, which is the null the managed
      // callback sees.
      stop = [callback = std::move(callback)](std::exception_ptr error) {
        MonoObject* exception = ManagedException(error);
        callback(exception != nullptr ? ClrObject(exception) : ClrObject());
      };
    }
    // The id for the handle is read after this call, not before, so that it shows the root as Run
    // left it. Together with the returned pointer it forms the managed handle.
    manager.Run(CTask<void>{Ref<TaskRoutine<void>>(plain)}, std::move(stop));
    *handleId = plain->Id();
    return plain;
  });
}

// Stops what runs under one manager, chosen as in RunWithStop. Routines under other managers are
// not touched, so id 0 does not reach those of a RoutineManagerBehavior.
void StopAll(std::int32_t behaviorId) {
  NativeCall([&] { ManagerOf(behaviorId).StopAll(); });
}

// True while some routine is the current one, whichever it is. The call takes no pair, so it says
// nothing about a particular task.
MonoBoolean IsStepping() { return RoutineBase::Current() != nullptr; }

// Completes a task whose async method returned without a value. A dead pair gives a null routine,
// and dynamic_cast of null is null, so both branches are skipped without a separate test. A value
// task completed this way gets an empty ClrValue.
void SetResult(void* task, std::uint64_t id) {
  NativeCall([&] {
    RoutineBase* routine = HotFixTasks::Live(task, id);
    if (auto* plain = dynamic_cast<TaskRoutine<void>*>(routine)) {
      plain->SetResult();
    } else if (auto* value = dynamic_cast<ValueTask*>(routine)) {
      value->SetResult(ClrValue());
    }
  });
}

// Completes a value task. The lookup and the kind check are one expression, so a dead pair and a
// task of another kind are both ignored. A null result is stored as an empty value, the same one
// SetResult gives.
void SetResultValue(void* task, std::uint64_t id, MonoObject* result) {
  NativeCall([&] {
    if (auto* value = dynamic_cast<ValueTask*>(HotFixTasks::Live(task, id))) value->SetResult(Stored(result));
  });
}

void SetException(void* task, std::uint64_t id, MonoObject* exception) {
  NativeCall([&] {
    RoutineBase* routine = HotFixTasks::Live(task, id);
    if (routine == nullptr) return;  // the tree has ended already
    // The managed exception is wrapped in a ClrException and kept as an exception_ptr, so it can
    // be stored in the task and raised later on the native side. Both kinds of task below take it
    // in that form.
    std::exception_ptr error = std::make_exception_ptr(engine::ClrException::FromManaged(exception));
    if (auto* plain = dynamic_cast<TaskRoutine<void>*>(routine)) {
      plain->SetException(std::move(error));
    } else if (auto* value = dynamic_cast<ValueTask*>(routine)) {
      value->SetException(std::move(error));
    }
  });
}

// Reads the result for an awaiter and turns it into a managed object: a single value is boxed, a
// group's values become an object[], and a task of neither kind gives null.
MonoObject* GetResult(void* task, std::uint64_t id) {
  return NativeCall([&]() -> MonoObject* {
    // A pair passes if it is live or has just ended. Without this check a stale pair would read
    // the result of whatever the object is used for now.
    if (HotFixTasks::Live(task, id) == nullptr && !HotFixTasks::JustEnded(task, id)) {
      throw std::logic_error(
          "the result of a CTask is readable only in the step that sees it finish; the task serves another "
          "use now");
    }
    // Live answers null for a task that has just ended, so the raw pointer is used once the check
    // above has passed. A cast from void* adjusts no address, so the pointers handed to managed
    // code must be valid as RoutineBase pointers.
    auto* routine = static_cast<RoutineBase*>(task);
    if (auto* value = dynamic_cast<ValueTask*>(routine)) return engine::ClrArguments::Box(value->GetResult());
    if (auto* array = dynamic_cast<ArrayTask*>(routine)) return ObjectArray(array->GetResult());
    return nullptr;
  });
}

void* Continue(std::uint64_t* id) {
  return NativeCall([&] { return HotFixTasks::Hand(RoutineBase::Continue(), id); });
}

// Gives a task that carries `result`. Stored turns null into an empty value here too, so GetResult
// treats it like a result set by SetResultValue.
void* ContinueValue(MonoObject* result, std::uint64_t* id) {
  return NativeCall([&] { return HotFixTasks::Hand(RoutineBase::Continue<ClrValue>(Stored(result)), id); });
}

void* WaitForNextFrame(std::uint64_t* id) {
  return NativeCall([&] { return HotFixTasks::Hand(CTask<void>(RoutineBase::WaitForNextFrame()), id); });
}

void* WaitForSeconds(float seconds, std::uint64_t* id) {
  return NativeCall([&] { return HotFixTasks::Hand(RoutineBase::WaitForSeconds(seconds), id); });
}

void* WaitUntil(MonoObject* condition, std::uint64_t* id) {
  return NativeCall([&] {
    std::function<bool()> test = DelegateAdapters::Take<bool()>(condition);
    // A missing condition is refused when the wait is created, in the caller's own call, and not
    // later when the manager first tests it.
    if (!test) throw std::invalid_argument("WaitUntil: no condition");
    return HotFixTasks::Hand(RoutineBase::WaitUntil([test = std::move(test)] { return test(); }), id);
  });
}

// Groups tasks into one. With results, the members must be value tasks and GetResult later gives
// their values as an array; without results, tasks of any kind may be mixed. Both forms check the
// list through Members first.
void* WaitForAll(MonoArray* tasks, MonoArray* ids, MonoBoolean withResults, std::uint64_t* id) {
  return NativeCall([&] {
    const std::vector<RoutineBase*> members = Members(tasks, ids, "WaitForAll");
    if (withResults)
      return HotFixTasks::Hand(RoutineBase::WaitForAll(ValueMembers(members, "WaitForAll")), id);
    return HotFixTasks::Hand(RoutineBase::WaitForAll(members), id);
  });
}

// Has the same two forms as WaitForAll and the same checks on the list. With a result, the members
// have to be value tasks, since whichever one finishes supplies it.
void* WaitForAny(MonoArray* tasks, MonoArray* ids, MonoBoolean withResult, std::uint64_t* id) {
  return NativeCall([&] {
    const std::vector<RoutineBase*> members = Members(tasks, ids, "WaitForAny");
    if (withResult)
      return HotFixTasks::Hand(RoutineBase::WaitForAny(ValueMembers(members, "WaitForAny")), id);
    return HotFixTasks::Hand(RoutineBase::WaitForAny(members), id);
  });
}

void* Run(void* task, std::uint64_t id, MonoObject* onCompleted, std::uint64_t* handleId) {
  return NativeCall([&]() -> void* {
    auto* plain = dynamic_cast<TaskRoutine<void>*>(&HotFixTasks::Require(task, id, "CTaskExtension.Run"));
    if (plain == nullptr)
      throw std::invalid_argument("CTaskExtension.Run: only a CTask without result can run as a root");
    std::function<void()> callback = DelegateAdapters::Take<void()>(onCompleted);
    // `root` is moved into Run below, so the raw pointer `plain` is kept beside it for reading the
    // id afterwards.
    CTask<void> root{Ref<TaskRoutine<void>>(plain)};
    // The callback is optional. A null delegate takes the overload without one, so no empty
    // function is handed on to be called.
    if (callback) {
      CTaskExtension::Run(std::move(root), std::move(callback));
    } else {
      CTaskExtension::Run(std::move(root));
    }
    // The handle's id is the root's id after its first step: 0 when it ended within it.
    *handleId = plain->Id();
    return plain;
  });
}

}  // namespace

void RegisterTaskNatives() {
  using engine::ClrRuntime;
  // Mono finds an internal call by its full name, so prefix and method name must equal the managed
  // declaration. It does not compare signatures: a change to a function's parameters here has to
  // be made in the C# declaration as well.
  const std::string prefix = "Quarle.Native.TaskNative::";
  ClrRuntime::AddInternalCall(prefix + "Create", &Create);
  ClrRuntime::AddInternalCall(prefix + "AttachBody", &AttachBody);
  ClrRuntime::AddInternalCall(prefix + "Start", &Start);
  ClrRuntime::AddInternalCall(prefix + "IsCompleted", &IsCompleted);
  ClrRuntime::AddInternalCall(prefix + "IsDead", &IsDead);
  ClrRuntime::AddInternalCall(prefix + "CurrentId", &CurrentId);
  ClrRuntime::AddInternalCall(prefix + "Stop", &Stop);
  ClrRuntime::AddInternalCall(prefix + "Step", &Step);
  ClrRuntime::AddInternalCall(prefix + "AwaitOnCompleted", &AwaitOnCompleted);
  ClrRuntime::AddInternalCall(prefix + "OnCompleted", &OnCompleted);
  ClrRuntime::AddInternalCall(prefix + "SetResult", &SetResult);
  ClrRuntime::AddInternalCall(prefix + "SetResultValue", &SetResultValue);
  ClrRuntime::AddInternalCall(prefix + "SetException", &SetException);
  ClrRuntime::AddInternalCall(prefix + "GetResult", &GetResult);
  ClrRuntime::AddInternalCall(prefix + "Continue", &Continue);
  ClrRuntime::AddInternalCall(prefix + "ContinueValue", &ContinueValue);
  ClrRuntime::AddInternalCall(prefix + "WaitForNextFrame", &WaitForNextFrame);
  ClrRuntime::AddInternalCall(prefix + "WaitForSeconds", &WaitForSeconds);
  ClrRuntime::AddInternalCall(prefix + "WaitUntil", &WaitUntil);
  ClrRuntime::AddInternalCall(prefix + "WaitForAll", &WaitForAll);
  ClrRuntime::AddInternalCall(prefix + "WaitForAny", &WaitForAny);
  ClrRuntime::AddInternalCall(prefix + "Run", &Run);
  ClrRuntime::AddInternalCall(prefix + "IsStepping", &IsStepping);
  // Makes the component type known under its managed name. RunWithStop and StopAll below take the
  // instance id of such a component.
  ManagedComponentTypes::Register<RoutineManagerBehavior>("RoutineManagerBehavior");
  ClrRuntime::AddInternalCall(prefix + "RunWithStop", &RunWithStop);
  ClrRuntime::AddInternalCall(prefix + "StopAll", &StopAll);
}

}  // namespace quarle
