#pragma once
// The framework's target delegate types: the specific delegate types that hot-fix code hands
// to framework and engine calls (a comparison for a sort, an engine UI action, a tween's getter
// and setter, the socket and thread callbacks), each with the adapter signature it is taken
// as. Hot-fix code here is CLI code, so the compiler makes these types directly and native
// code takes any delegate by its signature: nothing needs converting. What the table keeps
// true is that every one of them is taken: Check, run for each hot-fix domain, finds each type
// in the domain and refuses one whose Invoke signature drifted from its adapter.
//
// Optional rows are skipped while their type is not there: the track-entry delegates come with a
// skeletal-animation runtime, which the player does not have, and the socket event handler with
// the socket library, once hot-fix code loads it.

#include <mono/utils/mono-forward.h>

#include <span>
#include <string>
#include <vector>

#include "engine/clr/clr_assembly.h"

namespace quarle {

struct DelegateConverter {
  const char* target;  // the type's reflection name ("System.Comparison`1[System.Int32]")
  const char* wraps;   // the adapter signature it is taken as
  bool optional;       // belongs to a component or library that may not be there
};

class DelegateConverters {
 public:
  static std::span<const DelegateConverter> Table();
  // Throws engine::ClrError naming the first type whose signature differs from its row, or
  // whose adapter is not registered, or that is missing without being optional. Answers the
  // names of the optional types that are missing.
  static std::vector<std::string> Check(const engine::ClrAssembly& framework);
};

}  // namespace quarle
