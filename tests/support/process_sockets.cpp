/*
 * Walks this process's own descriptor table and keeps the links of IPv4 sockets bound to the
 * wanted port; an unreadable table gives an empty list.
 */
#include "tests/support/process_sockets.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace quarle::testing {

std::vector<std::string> SocketsOnPort(std::uint16_t port) {
  std::vector<std::string> names;
  DIR* fds = opendir("/proc/self/fd");
  if (fds == nullptr) return names;
  while (const dirent* entry = readdir(fds)) {
    if (entry->d_name[0] == '.') continue;
    const int fd = std::atoi(entry->d_name);
    struct stat st {};
    sockaddr_in address{};
    socklen_t length = sizeof address;
    // The order matters: the port field is meaningful only once the descriptor is known to be a
    // socket with an IPv4 address.
    if (fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode) ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        address.sin_family != AF_INET || ntohs(address.sin_port) != port)
      continue;
    // readlink adds no terminator, so the zeroed buffer keeps its last byte free for one.
    char link[64] = {};
    if (readlink(("/proc/self/fd/" + std::string(entry->d_name)).c_str(), link, sizeof link - 1) > 0)
      names.push_back(link);
  }
  closedir(fds);
  return names;
}

}  // namespace quarle::testing
