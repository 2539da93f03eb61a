// The set-up a game team ships behind a CDN: a `quarle pack` output served by a real web
// server (Debian's nginx, started here on a free loopback port with a configuration of its
// own, over https with the demo certificate authority), and the production copy of the
// sample game brought fully up to date from it by `quarle play`.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/crypto/md5.h"
#include "tests/app/quarle_process.h"
#include "tests/app/resource_list_file.h"
#include "tests/support/test_support.h"

namespace quarle::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::optional<fs::path> FindNginx() {
  for (const char* candidate : {"/usr/sbin/nginx", "/usr/local/sbin/nginx", "/usr/bin/nginx"})
    if (::access(candidate, X_OK) == 0) return fs::path(candidate);
  return std::nullopt;
}

// A port that was free a moment ago (nginx binds it a little later; a lost race is retried).
int FreeLoopbackPort() {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(probe);
  return ntohs(address.sin_port);
}

bool Accepts(int port) {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(probe);
  return connected;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// nginx in the foreground, as one process (no master and workers), on a configuration written
// into `dir`: the packed folder under /res/, the version reply answered to any method, https
// with the demo server certificate. Stopped by its process id.
class NginxHost {
 public:
  NginxHost(fs::path nginx, fs::path dir) : nginx_(std::move(nginx)), dir_(std::move(dir)) {}
  ~NginxHost() { Stop(); }

  // Starts on a free port; false (with the reason in error()) when nginx did not come up.
  bool Start(const fs::path& packed, const fs::path& tls, const std::string& reply) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      port_ = FreeLoopbackPort();
      WriteConfiguration(packed, tls, ReplaceAll(reply, "@PORT@", std::to_string(port_)));
      if (Launch()) return true;
    }
    return false;
  }

  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGQUIT);  // a graceful stop
    for (int i = 0; i < 100 && ::waitpid(pid_, nullptr, WNOHANG) == 0; ++i) std::this_thread::sleep_for(20ms);
    if (::kill(pid_, 0) == 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }

  std::string BaseUrl() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }
  std::string AccessLog() const { return ReadFile(dir_ / "access.log"); }
  std::string error() const { return ReadFile(dir_ / "nginx.out") + ReadFile(dir_ / "error.log"); }

 private:
  void WriteConfiguration(const fs::path& packed, const fs::path& tls, const std::string& reply) const {
    std::ofstream conf(dir_ / "nginx.conf");
    conf << "daemon off;\n"
         << "master_process off;\n"
         << "pid " << (dir_ / "nginx.pid").string() << ";\n"
         << "error_log " << (dir_ / "error.log").string() << " warn;\n"
         << "events { worker_connections 64; }\n"
         << "http {\n"
         << "  access_log " << (dir_ / "access.log").string() << ";\n"
         << "  client_body_temp_path " << (dir_ / "body").string() << ";\n"
         << "  proxy_temp_path " << (dir_ / "proxy").string() << ";\n"
         << "  fastcgi_temp_path " << (dir_ / "fastcgi").string() << ";\n"
         << "  uwsgi_temp_path " << (dir_ / "uwsgi").string() << ";\n"
         << "  scgi_temp_path " << (dir_ / "scgi").string() << ";\n"
         << "  default_type application/octet-stream;\n"
         << "  server {\n"
         << "    listen 127.0.0.1:" << port_ << " ssl;\n"
         << "    ssl_certificate " << (tls / "server.pem").string() << ";\n"
         << "    ssl_certificate_key " << (tls / "server.key").string() << ";\n"
         << "    location /res/ { alias " << packed.string()
         << "/; }\n"
         // A static file would answer a POST with 405: the reply is returned as it is.
         << "    location = /VersionServer/Version {\n"
         << "      default_type application/json;\n"
         << "      return 200 '" << reply << "';\n"
         << "    }\n"
         << "  }\n"
         << "}\n";
  }

  bool Launch() {
    const std::string exe = nginx_.string(), prefix = dir_.string() + "/",
                      conf = (dir_ / "nginx.conf").string(), errors = (dir_ / "error.log").string(),
                      out = (dir_ / "nginx.out").string();
    pid_ = ::fork();
    if (pid_ == 0) {
      const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      ::execl(exe.c_str(), exe.c_str(), "-p", prefix.c_str(), "-e", errors.c_str(), "-c", conf.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    for (int i = 0; i < 250; ++i) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;  // it ended: a bad configuration, or the port was taken meanwhile
        return false;
      }
      if (Accepts(port_)) return true;
      std::this_thread::sleep_for(20ms);
    }
    Stop();
    return false;
  }

  fs::path nginx_, dir_;
  int port_ = 0;
  pid_t pid_ = -1;
};

TEST(NginxResourceHostTest, AFullUpdateOverHttpsFromNginxLeavesEveryListedFileVerified) {
  const auto nginx = FindNginx();
  if (!nginx)
    GTEST_SKIP()
        << "nginx is not installed (Debian package nginx-light); the real resource host is not tried";
  TempDir dir;
  const fs::path remote = BuildDir() / "demo-remote", tls = BuildDir() / "demo-tls";
  NginxHost host(*nginx, dir.Path());
  ASSERT_TRUE(host.Start(remote, tls, ReadFile(SourceDir() / "samples/demo/run/version-reply.json")))
      << host.error();

  // The device ran the package's resources before; the player quits once the update is done
  // and the new hot-fix code has started.
  const fs::path data = dir.Path() / "data";
  dir.Write("quit.script", "300 quit\n");
  const QuarleResult run =
      RunQuarle("play --game '" + (BuildDir() / "demo-game-production").string() + "' --data '" +
                data.string() + "' --server " + host.BaseUrl() + " --trust-ca '" + (tls / "ca.pem").string() +
                "' --script '" + (dir.Path() / "quit.script").string() + "' --fps 60 --seconds 20");
  const std::string access = host.AccessLog();
  host.Stop();

  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("VersionUrl: " + host.BaseUrl()), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("热更完成"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("hot-fix code:, the update from the resource host, resource version:, 2"),
            std::string::npos)
      << run.output;
  EXPECT_NE(access.find("\"POST /VersionServer/Version?"), std::string::npos) << access;

  // The data folder's list is the newer one, complete; every file it does not read from the
  // package is there with its digest, and was fetched from nginx.
  const auto [remoteHeader, remoteEntries] = ReadResourceList(remote / "ABFiles.txt");
  const auto [header, entries] = ReadResourceList(data / "Android" / "ABFiles.txt");
  EXPECT_EQ(header, remoteHeader);
  ASSERT_EQ(entries.size(), remoteEntries.size());
  int fetched = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ListEntry& entry = entries[i];
    EXPECT_EQ(entry.file, remoteEntries[i].file);
    EXPECT_EQ(entry.md5, remoteEntries[i].md5) << entry.file;
    if (entry.inPackage) continue;
    const fs::path path = data / "Android" / entry.file;
    ASSERT_TRUE(fs::exists(path)) << entry.file;
    EXPECT_EQ(engine::Md5::ToHex(engine::Md5::OfFile(path)), entry.md5) << entry.file;
    EXPECT_NE(access.find("\"GET /res/" + entry.file + " HTTP/1.1\" 200 "), std::string::npos) << entry.file;
    ++fetched;
  }
  EXPECT_GT(fetched, 0) << access;
}

}  // namespace
}  // namespace quarle::testing
