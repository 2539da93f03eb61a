#pragma once
// The type arguments of a generic instance class (List<int> -> [Int32]), read through
// reflection once per class: the embedding API has no accessor for them. Main thread only.

#include <mono/metadata/metadata.h>
#include <mono/metadata/object-forward.h>

#include <string_view>
#include <vector>

namespace quarle {

// Empty for a class that is not a generic instance.
const std::vector<MonoType*>& GenericArguments(MonoClass* type);
// True when `type` is an instance of the corlib generic `definition`
// ("System.Collections.Generic.List").
bool IsGenericOf(MonoClass* type, std::string_view definition);

}  // namespace quarle
