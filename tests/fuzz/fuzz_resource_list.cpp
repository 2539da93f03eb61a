// Resource lists (ABFiles.txt) as the resource host, the package and the data folder give
// them. A list the player writes back must read again as the same entries: the next start
// depends on it.
#include <cstdlib>

#include "tests/fuzz/fuzz_input.h"
#include "update/ab_res_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const bool streaming : {false, true}) {
    try {
      const quarle::ABResInfo list(quarle::fuzz::Text(data, size), streaming);
      const quarle::ABResInfo again(list.ToText(list.Version), streaming);
      if (again.Count() != list.Count()) std::abort();
      for (std::size_t i = 0; i < list.Count(); ++i)
        if (again.Files()[i].File != list.Files()[i].File || again.Files()[i].MD5 != list.Files()[i].MD5 ||
            again.Files()[i].Size != list.Files()[i].Size)
          std::abort();
    } catch (const quarle::ABResError&) {
    }
  }
  return 0;
}
