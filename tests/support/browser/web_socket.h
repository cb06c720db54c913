// The client end of a WebSocket on 127.0.0.1, as small as the tests need:
// text messages only, no Origin header (Firefox refuses its remote protocol
// to a page's origin), a deadline on every read.
#pragma once

#include <chrono>
#include <string>

namespace browser {

class WebSocket {
 public:
  // Connects to ws://127.0.0.1:`port``path`. Throws std::runtime_error.
  WebSocket(int port, const std::string& path);
  ~WebSocket();
  WebSocket(const WebSocket&) = delete;
  WebSocket& operator=(const WebSocket&) = delete;

  void Send(const std::string& text);
  // The next text message; false at `deadline`.
  bool Receive(std::string& text, std::chrono::steady_clock::time_point deadline);

 private:
  bool ReadExactly(char* bytes, std::size_t size, std::chrono::steady_clock::time_point deadline);
  int fd_ = -1;
  std::string buffer_;
};

}  // namespace browser
