#pragma once
// What the combinators accept: any range of tasks. A range of CTask<T> with a result gives
// the typed forms (WaitForAll<T>, WaitForAny<T>); a range of CTask<>, of Ref<...> or of
// RoutineBase pointers gives the untyped forms.

#include <ranges>
#include <tuple>
#include <type_traits>

#include "tasks/detail/fwd.h"
#include "tasks/ref.h"

namespace quarle::detail {

template <typename E>
struct TaskTraits {
  static constexpr bool isTask = false;
};
template <typename T>
struct TaskTraits<CTask<T>> {
  static constexpr bool isTask = true;
  using Result = T;
};

template <typename E>
struct IsRef : std::false_type {};
template <typename U>
struct IsRef<Ref<U>> : std::true_type {};

template <typename R>
using RangeElement = std::remove_cvref_t<std::ranges::range_reference_t<R>>;

template <typename R>
concept TypedTaskRange = std::ranges::input_range<R> && TaskTraits<RangeElement<R>>::isTask &&
    !std::is_void_v<typename TaskTraits<RangeElement<R>>::Result>;

template <typename R>
concept RoutineRange = std::ranges::input_range<R> && !TypedTaskRange<R> &&
                       (TaskTraits<RangeElement<R>>::isTask || IsRef<RangeElement<R>>::value ||
                        std::is_convertible_v<RangeElement<R>, RoutineBase*>);

template <typename R>
using RangeResult = typename TaskTraits<RangeElement<R>>::Result;

// Tasks given one by one to a combinator.
template <typename... Tasks>
concept TaskList = sizeof...(Tasks) > 0 && (TaskTraits<std::remove_cvref_t<Tasks>>::isTask && ...);

// The result type shared by all of them, or void when they differ or have none.
template <typename... Tasks>
struct CommonResult {
  using First =
      typename TaskTraits<std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Tasks...>>>>::Result;
  static constexpr bool same =
      (std::is_same_v<First, typename TaskTraits<std::remove_cvref_t<Tasks>>::Result> && ...);
  using Type = std::conditional_t<same, First, void>;
};

}  // namespace quarle::detail
