#include "platform/posix/input_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

namespace {

bool MakePipe(int fds[2]) {
  if (pipe(fds) != 0) return false;
  for (int i = 0; i < 2; ++i) {
    fcntl(fds[i], F_SETFD, FD_CLOEXEC);
    fcntl(fds[i], F_SETFL, fcntl(fds[i], F_GETFL) | O_NONBLOCK);
  }
  return true;
}

void ClosePipe(int fds[2]) {
  for (int i = 0; i < 2; ++i) {
    if (fds[i] >= 0) close(fds[i]);
    fds[i] = -1;
  }
}

void Drain(int fd) {
  char bytes[64];
  while (read(fd, bytes, sizeof bytes) > 0) {
  }
}

void Poke(int fd) {
  const char byte = 1;
  // Full means that a poke is waiting already.
  [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
}

}  // namespace

std::int64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

InputReader::~InputReader() {
  if (thread_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    Wake();
    thread_.join();
  }
  ClosePipe(wake_);
  ClosePipe(ready_);
}

bool InputReader::Start() {
  if (!MakePipe(wake_)) return false;
  if (!MakePipe(ready_)) {
    const int error = errno;
    ClosePipe(wake_);
    errno = error;
    return false;
  }
  // Signals go to the program's thread, whose waits they end; none of them
  // may run a handler on this one.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error& error) {
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ClosePipe(wake_);
    ClosePipe(ready_);
    errno = error.code().value();
    return false;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return true;
}

void InputReader::SetReading(bool on) {
  std::unique_lock lock(mutex_);
  if (!thread_.joinable() || reading_ == on) return;
  reading_ = on;
  changed_.notify_all();
  Wake();
  // A read under way ends at once: it asks only for what is waiting.
  if (!on) changed_.wait(lock, [this] { return !in_read_; });
}

std::vector<InputReader::Chunk> InputReader::Take() {
  std::lock_guard lock(mutex_);
  Drain(ready_[0]);
  if (gone_) Poke(ready_[1]);  // the end stays readable
  held_bytes_ = 0;
  changed_.notify_all();
  return std::exchange(chunks_, {});
}

bool InputReader::Gone() const {
  std::lock_guard lock(mutex_);
  return gone_;
}

std::int64_t InputReader::DeliveredUpToMs() const {
  std::lock_guard lock(mutex_);
  if (!reading_ || idle_ || gone_) return NowMs();
  return busy_from_ms_;
}

void InputReader::Wake() { Poke(wake_[1]); }

void InputReader::Run() {
  std::unique_lock lock(mutex_);
  std::int64_t since_ms = NowMs();
  while (!stopping_) {
    // Held, or holding as much as the program may fall behind: the rest
    // waits in the terminal, and is read as having come since the last read.
    if (!reading_ || gone_ || held_bytes_ >= kMaxHeldBytes) {
      changed_.wait(lock);
      continue;
    }
    lock.unlock();
    const bool more = ReadOnce(since_ms);
    lock.lock();
    if (!more) {
      gone_ = true;
      Poke(ready_[1]);
    }
  }
}

bool InputReader::ReadOnce(std::int64_t& since_ms) {
  int waiting_before = 0;
  if (ioctl(STDIN_FILENO, FIONREAD, &waiting_before) != 0) waiting_before = 0;
  pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_[0], POLLIN, 0}};
  {
    std::lock_guard lock(mutex_);
    idle_ = waiting_before == 0;
  }
  const int ready = poll(waits, 2, -1);
  // Bytes that were not waiting before the poll came as it ended.
  const std::int64_t polled_ms = NowMs();
  {
    std::lock_guard lock(mutex_);
    idle_ = false;
    busy_from_ms_ = waiting_before > 0 ? since_ms : polled_ms;
  }
  if (ready < 0) return errno == EINTR || errno == EAGAIN;
  if ((waits[1].revents & POLLIN) != 0) Drain(wake_[0]);
  if ((waits[0].revents & POLLNVAL) != 0) return false;
  if ((waits[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) return true;
  {
    std::lock_guard lock(mutex_);
    if (!reading_ || stopping_) return true;  // held meanwhile: the bytes are not ours
    in_read_ = true;
  }
  // Only what is waiting, so that the read never blocks and a hold (which
  // waits for it to end) comes at once.
  int waiting = 0;
  if (ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0 || waiting <= 0) waiting = 1;
  char bytes[4096];
  const ssize_t got =
      read(STDIN_FILENO, bytes, std::min(sizeof bytes, static_cast<std::size_t>(waiting)));
  const int error = errno;
  const std::int64_t read_ms = NowMs();
  std::lock_guard lock(mutex_);
  in_read_ = false;
  changed_.notify_all();
  if (got < 0 && (error == EINTR || error == EAGAIN)) return true;
  if (got <= 0) return false;  // end of file or EIO
  // Bytes already waiting before the poll came at some time since the last
  // read (or since reading began); the others as the poll ended.
  held_bytes_ += static_cast<std::size_t>(got);
  chunks_.push_back({std::string(bytes, static_cast<std::size_t>(got)),
                     waiting_before > 0 ? since_ms : polled_ms, read_ms});
  since_ms = read_ms;
  Poke(ready_[1]);
  return true;
}
