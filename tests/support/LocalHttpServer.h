// A cpp-httplib server on 127.0.0.1 for tests: register handlers, Start() on a free port in a
// background thread, and it stops by itself when it goes out of scope.
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

namespace padshelf_test {

class LocalHttpServer {
 public:
  // `threads` bounds the requests served at once; keep it above the clients' parallel connections,
  // since each kept-alive connection holds a thread.
  explicit LocalHttpServer(std::size_t threads = 32) {
    server_.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server_.set_keep_alive_timeout(1);
    server_.set_keep_alive_max_count(1000);
  }
  ~LocalHttpServer() { Stop(); }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // Handlers and mounts are registered before Start.
  httplib::Server& server() { return server_; }
  LocalHttpServer& Get(const std::string& pattern, httplib::Server::Handler handler) {
    server_.Get(pattern, std::move(handler));
    return *this;
  }
  // Serves the files under `dir` at `mount` ("/files").
  LocalHttpServer& ServeDirectory(const std::string& mount, const std::string& dir) {
    if (!server_.set_mount_point(mount, dir))
      throw std::runtime_error("test server: cannot serve directory " + dir);
    return *this;
  }

  // Binds a free port on 127.0.0.1 and returns once the server accepts requests (at most 5 s).
  void Start() {
    // Small answers go out at once instead of waiting for the client's delayed acknowledgement.
    server_.set_tcp_nodelay(true);
    int listening = -1;
    server_.set_socket_options([&listening](socket_t sock) {
      int yes = 1;
      ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
      listening = sock;
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    server_.set_socket_options([](socket_t) {});
    if (port_ <= 0) throw std::runtime_error("test server: cannot bind a port on 127.0.0.1");
    // The library listens with a queue of 5, fewer than the connections a client opens at once; a
    // connection beyond it would wait a second for its SYN to be sent again.
    if (listening >= 0 && ::listen(listening, SOMAXCONN) != 0)
      throw std::runtime_error("test server: cannot lengthen the listen queue");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_.is_running()) {
      if (std::chrono::steady_clock::now() > limit)
        throw std::runtime_error("test server: did not start within 5 s");
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // Idempotent. Handlers that wait should poll stopping() so the stop is quick.
  void Stop() {
    stopping_ = true;
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }

  bool stopping() const { return stopping_; }
  int port() const { return port_; }
  // "http://127.0.0.1:PORT" followed by `path` ("/icon.png").
  std::string Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  int port_ = 0;
};

// A port on 127.0.0.1 that refuses connections for as long as this lives: bound, never listening, so
// no other test's server can take it in the meantime (as it could a port a stopped server gave back).
class RefusingPort {
 public:
  RefusingPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("test port: cannot bind a port on 127.0.0.1");
    port_ = ntohs(address.sin_port);
  }
  ~RefusingPort() { ::close(fd_); }
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;

  // "http://127.0.0.1:PORT" followed by `path`.
  std::string Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace padshelf_test
