#pragma once
// A pool of plain objects of one type. It never makes elements: an element must be released
// into it before it can be taken out.

#include <functional>
#include <stack>
#include <stdexcept>

#include "engine/log/engine_log.h"

namespace quarle {

class ObjectPoolBase {
 public:
  virtual ~ObjectPoolBase() = default;
  // The error line of an element released twice in a row (it is pushed all the same); the
  // hot-fix code's pools write the same line.
  static void ReportReleasedTwice() {
    engine::EngineLog::Error("Internal error. Trying to destroy object that is already released to pool.");
  }
};

template <typename T>
class ObjectPool final : public ObjectPoolBase {
 public:
  using Action = std::function<void(T)>;
  ObjectPool(Action actionOnGet, Action actionOnRelease)
      : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}

  // Elements that joined the pool through Release without having been taken out of it.
  int countAll() const { return countAll_; }
  int countInactive() const { return static_cast<int>(m_Stack.size()); }
  // Elements taken out and not yet released.
  int countActive() const { return countAll_ - countInactive(); }

  // Throws std::out_of_range on an empty pool.
  T Get() {
    if (m_Stack.empty()) throw std::out_of_range("Stack empty.");
    T element = m_Stack.top();
    m_Stack.pop();
    ++out_;
    if (m_ActionOnGet) m_ActionOnGet(element);
    return element;
  }

  void Release(T element) {
    if (!m_Stack.empty() && m_Stack.top() == element) ReportReleasedTwice();
    if (m_ActionOnRelease) m_ActionOnRelease(element);
    if (out_ > 0)
      --out_;
    else
      ++countAll_;
    m_Stack.push(element);
  }

  std::stack<T> m_Stack;
  Action m_ActionOnGet;
  Action m_ActionOnRelease;

 private:
  int countAll_ = 0;
  int out_ = 0;
};

}  // namespace quarle
