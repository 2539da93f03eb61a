#pragma once
// Forward declarations of the task library, with the default arguments in one place:
// CTask<> is the task without result, CTask<T> the task with one (the same for resumers).

namespace quarle {

namespace engine {
class AsyncOperation;
}

class RoutineBase;
class RoutineManager;
class IResumerBase;
class CustomYieldInstruction;
struct RoutineExtensions;

template <typename T = void>
class CTask;
template <typename T = void>
class TaskRoutine;
template <typename T = void>
class IResumer;
template <typename T = void>
class Resumer;

class NextFrame;

namespace detail {
class PromiseBase;
class ResumerWait;
struct Groups;
}  // namespace detail

}  // namespace quarle
