#pragma once
// The error of a bundle that cannot be read: not a ZIP archive, a damaged or truncated one,
// a missing or unreadable index, an entry the index names but the archive lacks, an asset
// whose bytes are not what its type needs. The message says which and where.

#include <stdexcept>
#include <string>

namespace quarle::engine {

class BundleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quarle::engine
