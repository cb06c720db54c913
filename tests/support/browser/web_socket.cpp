/*
 * Carries text messages over a TCP connection to a WebSocket server on the loopback address. The
 * constructor must finish the HTTP upgrade before any frame can pass; then Send wraps each string
 * in one masked frame, and Receive joins the payloads of incoming frames until one is marked
 * final. WriteAll and ReadExactly hide partial transfers from both, and throw when the connection
 * ends.
 */
#include "browser/web_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <stdexcept>

namespace browser {
namespace {

using Clock = std::chrono::steady_clock;

void WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // send may take only part of the bytes, hence the loop; MSG_NOSIGNAL makes a closed peer an
    // error here instead of a SIGPIPE that would end the process.
    const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) throw std::runtime_error("the WebSocket is closed");
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

WebSocket::WebSocket(int port, const std::string& path) {
  fd_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd_ < 0 || connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error("cannot connect to port " + std::to_string(port));
  }
  // Any 16 bytes, as base64: the server only echoes a digest of them.
  WriteAll(fd_,
           "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
               "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
               "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  std::size_t end;
  // Read byte by byte, so that a frame sent right behind the blank line stays in the socket for
  // Receive.
  while ((end = buffer_.find("\r\n\r\n")) == std::string::npos) {
    char c;
    if (!ReadExactly(&c, 1, deadline)) throw std::runtime_error("no WebSocket handshake");
    buffer_ += c;
  }
  if (buffer_.compare(0, 12, "HTTP/1.1 101") != 0) {
    throw std::runtime_error("WebSocket refused: " + buffer_.substr(0, buffer_.find("\r\n")));
  }
  buffer_.clear();
}

WebSocket::~WebSocket() {
  if (fd_ >= 0) close(fd_);
}

void WebSocket::Send(const std::string& text) {
  std::string frame;
  frame += static_cast<char>(0x81);  // the whole of a text message
  const std::size_t size = text.size();
  // The top bit announces the mask. Sizes up to 125 fit beside it; 126 means two length bytes
  // follow, 127 eight, highest first: 300 goes out as FE 01 2C.
  if (size < 126) {
    frame += static_cast<char>(0x80 | size);
  } else if (size < 65536) {
    frame += static_cast<char>(0x80 | 126);
    frame += static_cast<char>(size >> 8);
    frame += static_cast<char>(size & 0xFF);
  } else {
    frame += static_cast<char>(0x80 | 127);
    for (int shift = 56; shift >= 0; shift -= 8) frame += static_cast<char>((size >> shift) & 0xFF);
  }
  // A client masks what it sends.
  static std::mt19937 random{std::random_device{}()};
  char mask[4];
  for (char& m : mask) m = static_cast<char>(random());
  frame.append(mask, 4);
  for (std::size_t i = 0; i < size; ++i) frame += static_cast<char>(text[i] ^ mask[i % 4]);
  WriteAll(fd_, frame);
}

// The deadline is a point in time, so the wait left shrinks with each round; a poll that times out
// goes back to the check above it, which returns false.
bool WebSocket::ReadExactly(char* bytes, std::size_t size, Clock::time_point deadline) {
  std::size_t done = 0;
  while (done < size) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd wait{fd_, POLLIN, 0};
    if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) continue;
    const ssize_t n = recv(fd_, bytes + done, size - done, 0);
    if (n <= 0) throw std::runtime_error("the WebSocket is closed");
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// `text` is assigned only once the final frame is in, so it keeps its old value on false or an
// exception.
bool WebSocket::Receive(std::string& text, Clock::time_point deadline) {
  std::string message;
  for (;;) {
    unsigned char head[2];
    if (!ReadExactly(reinterpret_cast<char*>(head), 2, deadline)) return false;
    std::uint64_t size = head[1] & 0x7F;
    const int extra = size == 126 ? 2 : size == 127 ? 8 : 0;
    if (extra > 0) {
      unsigned char length[8];
      if (!ReadExactly(reinterpret_cast<char*>(length), static_cast<std::size_t>(extra),
                       deadline)) {
        return false;
      }
      size = 0;
      // Highest byte first: 01 2C gives 1 * 256 + 44 = 300.
      for (int i = 0; i < extra; ++i) size = (size << 8) | length[i];
    }
    std::string payload(static_cast<std::size_t>(size), '\0');
    if (size > 0 && !ReadExactly(payload.data(), payload.size(), deadline)) return false;
    const int opcode = head[0] & 0x0F;
    if (opcode == 8) throw std::runtime_error("the WebSocket was closed by the browser");
    // Control frames may arrive between the fragments of a message, so what is gathered so far is
    // kept.
    if (opcode == 9 || opcode == 10) continue;  // ping, pong
    message += payload;
    if (head[0] & 0x80) break;
  }
  text = std::move(message);
  return true;
}

}  // namespace browser
