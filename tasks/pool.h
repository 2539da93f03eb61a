#pragma once
// The single-type sibling of TypedPool: one stack of idle T. The caller owns what it takes
// and hands it back with Release. The framework itself takes nothing from a Pool<T>.

#include <memory>
#include <string>
#include <vector>

namespace quarle {

template <typename T>
class Pool {
 public:
  // The object given back last, or a new default-constructed T.
  std::unique_ptr<T> Get() {
    ++liveCount;
    if (pool.empty()) return std::make_unique<T>();
    std::unique_ptr<T> object = std::move(pool.back());
    pool.pop_back();
    return object;
  }
  void Release(std::unique_ptr<T> object) {
    --liveCount;
    pool.push_back(std::move(object));
  }
  // Destroys the idle objects; liveCount is not changed.
  void Clear() { std::vector<std::unique_ptr<T>>().swap(pool); }
  std::string Report() const { return std::to_string(liveCount) + "/" + std::to_string(pool.size()); }

  int liveCount = 0;

 private:
  std::vector<std::unique_ptr<T>> pool;
};

}  // namespace quarle
