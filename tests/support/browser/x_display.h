// A virtual X display (Xvfb) of its own for a test, with xdotool to send it
// real key events and clicks, as a user's keyboard and mouse would.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace browser {

class XDisplay {
 public:
  // Starts Xvfb on a free display number of the server's own choosing.
  // Throws std::runtime_error when it cannot.
  XDisplay(int width = 1600, int height = 1200);
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  const std::string& Name() const { return name_; }  // ":N"
  // Runs xdotool with `args` on this display; whether it succeeded, and
  // what it wrote in `output`.
  bool Xdotool(const std::vector<std::string>& args, std::string* output = nullptr) const;

 private:
  pid_t pid_ = -1;
  std::string name_;
};

}  // namespace browser
