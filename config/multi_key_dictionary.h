#pragma once
// A map from K1 to maps from K2 to V. Reading an absent key1 makes and keeps an empty inner map
// (as operator[] does); ContainsKey(key1, key2) makes nothing.
//
//   MultiKeyDictionary<int, std::string, int> stock;
//   stock[3]["gem"] = 5;
//   stock.ContainsKey(4, "gem")   // false, and stock has no key 4

#include <map>

namespace quarle {

template <typename K1, typename K2, typename V>
class MultiKeyDictionary : public std::map<K1, std::map<K2, V>> {
 public:
  bool ContainsKey(const K1& key1, const K2& key2) const {
    const auto inner = this->find(key1);
    return inner != this->end() && inner->second.contains(key2);
  }
};

}  // namespace quarle
