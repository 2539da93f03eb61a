#pragma once
// The sockets this process holds open, for tests of what listens where: no guess from the
// machine-wide tables, which other test processes share.

#include <cstdint>
#include <string>
#include <vector>

namespace quarle::testing {

// This process's IPv4 sockets whose local port is `port`, as /proc names them ("socket:[123]").
std::vector<std::string> SocketsOnPort(std::uint16_t port);

}  // namespace quarle::testing
