// Standard input, read as it comes by a thread that does nothing else: it
// notes when each read's bytes arrived, also while the program is busy (a
// save that flushes to a slow USB stick takes seconds), so that the key
// decoder judges every byte by when it came, never by when the program got
// to it. The thread only reads and stamps; everything else stays on the
// program's one thread, which takes the bytes from here.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Milliseconds of the monotonic clock, the key decoder's time.
std::int64_t NowMs();

class InputReader {
 public:
  // The bytes of one read, which arrived from `earliest_ms` to `latest_ms`
  // (the same instant, but for bytes that were already waiting when the
  // reader began or was held up).
  struct Chunk {
    std::string bytes;
    std::int64_t earliest_ms = 0;
    std::int64_t latest_ms = 0;
  };

  InputReader() = default;
  ~InputReader();  // stops the thread
  InputReader(const InputReader&) = delete;
  InputReader& operator=(const InputReader&) = delete;

  // Starts the thread, not reading yet. False (errno set) when it cannot.
  bool Start();
  // On: the thread reads standard input. Off: once this returns it reads
  // nothing more until it is on again, so that what is typed then reaches
  // whoever has the terminal next (the shell).
  void SetReading(bool on);

  // Readable while chunks wait, or once the input has ended: for poll.
  int ReadyFd() const { return ready_[0]; }
  // The chunks read so far, oldest first.
  std::vector<Chunk> Take();
  // End of file or an error: the terminal went away. Nothing more comes.
  bool Gone() const;
  // Every byte that arrived before this time has been taken or waits in a
  // chunk: a pending sequence may be judged up to it, not further.
  std::int64_t DeliveredUpToMs() const;

 private:
  void Run();
  // One read of what is waiting; false when the input has ended.
  bool ReadOnce(std::int64_t& since_ms);
  void Wake();

  std::thread thread_;
  int wake_[2] = {-1, -1};   // interrupts the thread's wait
  int ready_[2] = {-1, -1};  // tells the program that chunks wait
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool reading_ = false;
  bool stopping_ = false;
  bool in_read_ = false;  // between the check of reading_ and the end of read(2)
  bool gone_ = false;
  bool idle_ = false;              // waiting for input with nothing waiting
  std::int64_t busy_from_ms_ = 0;  // otherwise, bytes from this time on may be in hand
  std::vector<Chunk> chunks_;
  static constexpr std::size_t kMaxHeldBytes = 1 << 20;
  std::size_t held_bytes_ = 0;  // in chunks_
};
