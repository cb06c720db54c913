// S on a dropped colour file in a browser with its own window: the browser
// asks whether the page may write to the file, and its prompt holds the
// keyboard while it is open. Driven by real X key events, as a user types:
// a key injected from script reaches the page whatever has the focus.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "browser/x_display.h"
#include "colorset/color_file.h"
#include "web_page_session.h"

namespace web_test {
namespace {

constexpr char kStatus[] = "document.getElementById('status').textContent";

struct Outcome {
  const char* name;
  // The keys that answer the prompt, or none for a prompt that nobody
  // answers in time. Its Cancel button has the focus; Tab moves it to Save.
  std::vector<std::string> answer;
  bool written_back;
};

void PrintTo(const Outcome& outcome, std::ostream* out) { *out << outcome.name; }

class PermissionPromptTest : public EditorTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(PermissionPromptTest, PageSaysThePromptIsOpenAndTakesKeysAgainAfterIt) {
  const Outcome& outcome = GetParam();
  const Bytes mine = [] {
    Bytes bytes = DefaultColorFileBytes();
    bytes[32] = 4;  // Income Name foreground: red
    return bytes;
  }();
  const std::vector<Input> inputs = {OpenFile("x", mine), Enter(), Up(),  Enter(),
                                     Char('s'),           Down(),  Down()};
  const std::vector<TextScreen> expected = HeadlessRun(console, inputs);
  const Bytes saved = ReadBytes(kColorFileName);
  ASSERT_NE(saved, mine);

  const std::string folder = directory + "/browser";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/Mine.Col";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(mine.data()), static_cast<std::streamsize>(mine.size()));

  browser::XDisplay display;
  WebPage page(folder, 1400, 1000, display);
  page.Open();
  page.Drop(path);
  ASSERT_TRUE(page.WaitUntil(std::string(kStatus) + ".includes('\"Mine.Col\"')"));
  ASSERT_TRUE(page.Shows(expected[1]));
  // The pointer on the status line, clicked: the keyboard's focus is in
  // the page, and what is under the pointer gets the keys.
  const nlohmann::json at = page.Evaluate(
      "(() => { const box = document.getElementById('status').getBoundingClientRect();"
      " return [Math.round(screenX + outerWidth - innerWidth + box.left + 4),"
      " Math.round(screenY + outerHeight - innerHeight + box.top + box.height / 2)]; })()");
  ASSERT_TRUE(display.Xdotool({"mousemove", std::to_string(at[0].get<int>()),
                               std::to_string(at[1].get<int>()), "click", "1"}));
  if (outcome.answer.empty()) page.Evaluate("HuePage.files.writeTimeoutMs = 1500");

  // There is no window manager: the browser's window is given the focus
  // before each key for the page, as a window manager gives it back once a
  // prompt's window closes. A key for the prompt goes to the prompt's own
  // window, which has the focus while it is open.
  const auto key = [&display](const std::string& name) {
    return display.Xdotool({"search", "--onlyvisible", "--name", "^Huecrafterium", "windowfocus",
                            "%1", "key", "--delay", "0", name});
  };
  // Held for a moment, as a finger does: a button of the browser's own acts
  // on the key's release.
  const auto prompt_key = [&display](const std::string& name) {
    return display.Xdotool({"keydown", name, "sleep", "0.2", "keyup", name, "sleep", "0.2"});
  };
  for (std::size_t i = 1; i <= 3; ++i) {
    const std::string name = i == 2 ? "Up" : "Return";
    ASSERT_TRUE(key(name));
    ASSERT_TRUE(page.Shows(expected[i + 1])) << "after " << name;
  }
  ASSERT_TRUE(key("s"));
  EXPECT_TRUE(page.WaitUntil(std::string(kStatus) + ".includes('answer its prompt')"))
      << page.Evaluate(kStatus).get<std::string>();
  if (outcome.answer.empty()) {
    EXPECT_TRUE(page.WaitUntil(std::string(kStatus) + ".includes('had no answer')"))
        << page.Evaluate(kStatus).get<std::string>();
    EXPECT_EQ(page.Download("Kelvar.Col"), saved);
    // Still open: it holds the keyboard until it is closed.
    ASSERT_TRUE(prompt_key("Escape"));
  }
  for (const std::string& name : outcome.answer) ASSERT_TRUE(prompt_key(name));
  EXPECT_TRUE(page.Shows(expected[5])) << "after the answer";
  EXPECT_FALSE(page.Evaluate(std::string(kStatus) + ".includes('answer its prompt')"));
  ASSERT_TRUE(key("Down"));
  EXPECT_TRUE(page.Shows(expected[6])) << "the first key after the prompt";
  ASSERT_TRUE(key("Down"));
  EXPECT_TRUE(page.Shows(expected[7])) << "the second key after the prompt";

  std::ifstream in(path, std::ios::binary);
  const Bytes on_disk{std::istreambuf_iterator<char>(in), {}};
  if (outcome.written_back) {
    EXPECT_EQ(on_disk, saved);
  } else {
    EXPECT_EQ(on_disk, mine);
    if (!outcome.answer.empty()) {
      EXPECT_EQ(page.Download("Kelvar.Col"), saved);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, PermissionPromptTest,
                         ::testing::Values(Outcome{"Granted", {"Tab", "space"}, true},
                                           Outcome{"Refused", {"Tab", "shift+Tab", "space"}, false},
                                           Outcome{"Dismissed", {"Escape"}, false},
                                           Outcome{"TimedOut", {}, false}),
                         [](const ::testing::TestParamInfo<Outcome>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace web_test
