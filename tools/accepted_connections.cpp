#include "tools/accepted_connections.h"

#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace quarle::tools {
namespace {

bool SameEndpoint(const sockaddr_storage& listening, const sockaddr_storage& local) {
  if (listening.ss_family != local.ss_family) return false;
  if (local.ss_family == AF_INET) {
    const auto& l = reinterpret_cast<const sockaddr_in&>(listening);
    const auto& s = reinterpret_cast<const sockaddr_in&>(local);
    return l.sin_port == s.sin_port &&
           (l.sin_addr.s_addr == htonl(INADDR_ANY) || l.sin_addr.s_addr == s.sin_addr.s_addr);
  }
  if (local.ss_family == AF_INET6) {
    const auto& l = reinterpret_cast<const sockaddr_in6&>(listening);
    const auto& s = reinterpret_cast<const sockaddr_in6&>(local);
    return l.sin6_port == s.sin6_port && (IN6_IS_ADDR_UNSPECIFIED(&l.sin6_addr) ||
                                          std::memcmp(&l.sin6_addr, &s.sin6_addr, sizeof s.sin6_addr) == 0);
  }
  return false;
}

// A connection accepted on `listening`: a stream socket there that is not listening itself.
// While any such connection lasts, its port is never handed to an outgoing socket of the
// process, so nothing else can have that local address.
bool AcceptedOn(int socket, const sockaddr_storage& listening) {
  int type = 0;
  int accepting = 0;
  socklen_t size = sizeof type;
  if (getsockopt(socket, SOL_SOCKET, SO_TYPE, &type, &size) != 0 || type != SOCK_STREAM) return false;
  size = sizeof accepting;
  if (getsockopt(socket, SOL_SOCKET, SO_ACCEPTCONN, &accepting, &size) != 0 || accepting != 0) return false;
  const auto local = LocalAddressOf(socket);
  return local && SameEndpoint(listening, *local);
}

}  // namespace

std::optional<sockaddr_storage> LocalAddressOf(int socket) {
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) return std::nullopt;
  return address;
}

int ShutDownAcceptedConnections(const sockaddr_storage& listening) {
  DIR* descriptors = opendir("/proc/self/fd");
  if (descriptors == nullptr) return 0;
  int count = 0;
  while (const dirent* entry = readdir(descriptors)) {
    if (entry->d_name[0] == '.') continue;
    // Looked at through a duplicate: should a worker close the descriptor meanwhile and its
    // number be reused, the duplicate still names the socket that was checked.
    const int socket = fcntl(std::atoi(entry->d_name), F_DUPFD_CLOEXEC, 0);
    if (socket < 0) continue;
    if (AcceptedOn(socket, listening) && shutdown(socket, SHUT_RDWR) == 0) ++count;
    close(socket);
  }
  closedir(descriptors);
  return count;
}

}  // namespace quarle::tools
