/*
 * Serves files from one folder over HTTP on a background thread and can spoil the answer for
 * chosen paths. The test thread sets faults and reads counts under mutex_; serve() accepts a
 * client, lets handle() answer it and closes it before taking the next. handle() copies the faults
 * for its path under the lock, then answers without it, so a fault set later applies from the next
 * request. The byte in the stop pipe is never read, so the pipe stays readable and ends serve() as
 * well as a held or trickled answer.
 */
#include "tests/platform/services/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tc::test {

LoopbackServer::LoopbackServer(std::filesystem::path root) : root_(std::move(root)) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, so servers in tests running side by side do not
  // collide; getsockname() below reads the choice back.
  addr.sin_port = 0;
  if (listen_fd_ < 0 || ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listen_fd_, 8) != 0 || ::pipe(stop_pipe_) != 0) {
    throw std::runtime_error("loopback server could not start");
  }
  socklen_t len = sizeof addr;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Started last, because serve() uses the descriptors without a lock.
  thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
  char c = 'x';
  (void)!::write(stop_pipe_[1], &c, 1);
  // Joined before the descriptors close, so serve() cannot poll a closed or reused one.
  thread_.join();
  ::close(listen_fd_);
  ::close(stop_pipe_[0]);
  ::close(stop_pipe_[1]);
}

void LoopbackServer::fail(const std::string& path, int status) {
  std::lock_guard lock(mutex_);
  fail_[path] = status;
}

void LoopbackServer::stall(const std::string& path) {
  std::lock_guard lock(mutex_);
  stall_[path] = true;
}

void LoopbackServer::trickle(const std::string& path) {
  std::lock_guard lock(mutex_);
  trickle_[path] = true;
}

int LoopbackServer::requests(const std::string& path) {
  std::lock_guard lock(mutex_);
  return counts_[path];
}

void LoopbackServer::serve() {
  for (;;) {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
    if (::poll(fds, 2, 10000) <= 0) continue;
    if (fds[1].revents) return;
    int client = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    // A silent client holds recv() or send() for at most five seconds; neither watches the stop
    // pipe, and the destructor waits for this thread.
    timeval tv{5, 0};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    handle(client);
    ::close(client);
  }
}

namespace {
bool send_all(int fd, const std::string& data) {
  size_t off = 0;
  while (off < data.size()) {
    // MSG_NOSIGNAL turns a vanished client into an error return; without it SIGPIPE could end the
    // whole test process.
    ssize_t n = ::send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
    if (n <= 0) return false;
    off += static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

void LoopbackServer::handle(int client) {
  std::string request;
  char buf[4096];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
    ssize_t n = ::recv(client, buf, sizeof buf, 0);
    if (n <= 0) return;
    request.append(buf, static_cast<size_t>(n));
  }
  std::istringstream line(request.substr(0, request.find("\r\n")));
  std::string method, path;
  line >> method >> path;
  int status = 0;
  bool stall = false;
  bool trickle = false;
  {
    std::lock_guard lock(mutex_);
    ++counts_[path];
    if (fail_.count(path)) status = fail_[path];
    stall = stall_.count(path) > 0;
    trickle = trickle_.count(path) > 0;
  }
  std::string body;
  if (status == 0) {
    bool safe = path.find("..") == std::string::npos && !path.empty() && path[0] == '/';
    std::ifstream in(root_ / path.substr(1), std::ios::binary);
    if (safe && in) {
      body.assign(std::istreambuf_iterator<char>(in), {});
      status = 200;
    } else {
      status = 404;
    }
  }
  std::string head = "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Error") +
                     "\r\nContent-Length: " + std::to_string(status == 200 ? body.size() : 0) +
                     "\r\nConnection: close\r\n\r\n";
  if (status != 200) {
    send_all(client, head);
    return;
  }
  if (trickle) {
    send_all(client, head);
    for (size_t at = 0; at < body.size(); at += 100) {
      pollfd fds[2] = {{client, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
      // This wait is also the 100 ms pause between chunks, cut short when the client sends
      // something or hangs up.
      if (::poll(fds, 2, 100) != 0) {
        if (fds[1].revents) return;
        if (fds[0].revents && ::recv(client, buf, sizeof buf, 0) <= 0) return;
      }
      if (!send_all(client, body.substr(at, 100))) return;
    }
    return;
  }
  if (!stall) {
    send_all(client, head + body);
    return;
  }
  // Content-Length names the whole body, so of 1001 bytes the client gets 500 and keeps waiting
  // for the rest.
  send_all(client, head + body.substr(0, body.size() / 2));
  stalled_now_ = true;
  for (;;) {
    pollfd fds[2] = {{client, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
    // Ten seconds without any event also end the hold.
    if (::poll(fds, 2, 10000) == 0) break;
    if (fds[1].revents) break;
    if (fds[0].revents && ::recv(client, buf, sizeof buf, 0) <= 0) break;
  }
  stalled_now_ = false;
}

}  // namespace tc::test
