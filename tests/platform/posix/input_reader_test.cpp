// The input reader on a pipe in place of standard input: it stamps each
// read, reads nothing while held, and says when the input has ended.
#include "platform/posix/input_reader.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Standard input is the read end of a pipe while the fixture lives.
class InputReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(pipe_), 0);
    saved_stdin_ = dup(STDIN_FILENO);
    ASSERT_GE(saved_stdin_, 0);
    ASSERT_EQ(dup2(pipe_[0], STDIN_FILENO), STDIN_FILENO);
    close(pipe_[0]);
  }
  void TearDown() override {
    dup2(saved_stdin_, STDIN_FILENO);
    close(saved_stdin_);
    if (pipe_[1] >= 0) close(pipe_[1]);
  }
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(pipe_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void CloseInput() {
    close(pipe_[1]);
    pipe_[1] = -1;
  }
  static bool Ready(const InputReader& reader, int timeout_ms) {
    pollfd wait = {reader.ReadyFd(), POLLIN, 0};
    return poll(&wait, 1, timeout_ms) == 1;
  }
  // The bytes of every chunk until `count` have come (ten seconds at most).
  static std::string TakeBytes(InputReader& reader, std::size_t count) {
    std::string bytes;
    for (int tries = 0; tries < 100 && bytes.size() < count; ++tries) {
      if (!Ready(reader, 100)) continue;
      for (const InputReader::Chunk& chunk : reader.Take()) {
        EXPECT_LE(chunk.earliest_ms, chunk.latest_ms);
        EXPECT_LE(chunk.latest_ms, NowMs());
        bytes += chunk.bytes;
      }
    }
    return bytes;
  }

  int pipe_[2] = {-1, -1};
  int saved_stdin_ = -1;
};

TEST_F(InputReaderTest, ReadsOnlyWhileOnAndStampsEachRead) {
  InputReader reader;
  ASSERT_TRUE(reader.Start());
  Type("held");
  EXPECT_FALSE(Ready(reader, 100)) << "read before it was on";
  const std::int64_t before = NowMs();
  reader.SetReading(true);
  EXPECT_EQ(TakeBytes(reader, 4), "held");
  Type("\x1b[A");
  const std::vector<InputReader::Chunk> none = reader.Take();
  std::string bytes = TakeBytes(reader, 3);
  for (const InputReader::Chunk& chunk : none) bytes = chunk.bytes + bytes;
  EXPECT_EQ(bytes, "\x1b[A");
  EXPECT_GE(reader.DeliveredUpToMs(), before);

  reader.SetReading(false);
  Type("shell");
  EXPECT_FALSE(Ready(reader, 100)) << "read while held: the shell's bytes";
  reader.SetReading(true);
  EXPECT_EQ(TakeBytes(reader, 5), "shell");
  EXPECT_FALSE(reader.Gone());
}

TEST_F(InputReaderTest, SaysWhenTheInputHasEnded) {
  InputReader reader;
  ASSERT_TRUE(reader.Start());
  reader.SetReading(true);
  Type("x");
  EXPECT_EQ(TakeBytes(reader, 1), "x");
  CloseInput();
  for (int tries = 0; tries < 100 && !reader.Gone(); ++tries) Ready(reader, 100);
  EXPECT_TRUE(reader.Gone());
  EXPECT_TRUE(Ready(reader, 0)) << "the end stays readable";
  EXPECT_TRUE(reader.Take().empty());
}

}  // namespace
