#pragma once
// A small HTTP/1.1 file server on 127.0.0.1 for download tests: started by the test,
// stopped with it, one request at a time, with per-path faults.
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace tc::test {

class LoopbackServer {
 public:
  explicit LoopbackServer(std::filesystem::path root);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Answers `path` (e.g. "/de/manifest.json") with this status and no body.
  void fail(const std::string& path, int status);
  // Sends the headers and the first half of `path`, then holds the connection open
  // until the client goes away or the server stops.
  void stall(const std::string& path);
  // Sends the headers, then `path` 100 bytes every 100 ms (1 KB/s) until the client goes
  // away or the server stops.
  void trickle(const std::string& path);
  int requests(const std::string& path);
  // True once some request for `path` has been answered in part (for stalled paths).
  bool stalled_now() const { return stalled_now_; }

 private:
  void serve();
  void handle(int client);

  std::filesystem::path root_;
  int listen_fd_ = -1;
  int stop_pipe_[2] = {-1, -1};
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, int> fail_;
  std::map<std::string, bool> stall_;
  std::map<std::string, bool> trickle_;
  std::map<std::string, int> counts_;
  std::atomic<bool> stalled_now_{false};
};

}  // namespace tc::test
