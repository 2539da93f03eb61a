#pragma once
// The connections a listening socket of this process has accepted, found among the process's
// descriptors by their local address: httplib keeps no list of them, and its workers wait on
// them in reads, writes and the keep-alive pause without ever looking at a stop flag. Shutting
// a connection down (without closing it: its worker still owns the descriptor) makes each of
// those waits return at once.
//
//   const auto listening = LocalAddressOf(listenSocket);   // while it is still open
//   ... the listening socket is closed: nothing new is accepted ...
//   ShutDownAcceptedConnections(*listening);

#include <sys/socket.h>

#include <optional>

namespace quarle::tools {

// The address `socket` is bound to; nullopt when it has none.
std::optional<sockaddr_storage> LocalAddressOf(int socket);

// Shuts down, for reading and writing, every connected stream socket of this process whose
// local address is `listening` (any local address with its port when `listening` is a
// wildcard). Returns how many it shut down.
int ShutDownAcceptedConnections(const sockaddr_storage& listening);

}  // namespace quarle::tools
