// The console back end on a real console (Wine's, on the pseudo-terminal of
// the Windows end-to-end tests; skipped without one): what the program's
// screen buffer holds after a wait, its palette, that Wine's console gets cells, how many cells a
// wait writes, and a control event ending the editor's session. (Under Wine the user's buffer
// coming back cannot be judged: a mark written to it through standard output reads back blank once
// the program's buffer is active.)
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "colorset/color_set.h"
#include "console/cp437.h"
#include "console/pc_colors.h"
#include "console/side_area.h"
#include "interaction/startup.h"
#include "platform/windows/console_backend.h"
#include "platform/windows/control_events.h"
#include "screen/live_sample.h"

namespace {

class ConsoleBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DWORD mode = 0;
    if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode)) {
      GTEST_SKIP() << "needs a console: the Windows end-to-end tests run it on one";
    }
    screen_.SetMode(TextScreen::kMaxRows);
    const ConsoleStatus status = backend_.Open();
    ASSERT_TRUE(status.ok) << status.problem;
  }
  void TearDown() override { backend_.Close(); }

  // The active screen buffer: the program's own while it is in the 50-row mode.
  static HANDLE Active() {
    return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
  }
  static CHAR_INFO CellAt(HANDLE buffer, int column, int row) {
    CHAR_INFO cell{};
    SMALL_RECT region{static_cast<SHORT>(column - 1), static_cast<SHORT>(row - 1),
                      static_cast<SHORT>(column - 1), static_cast<SHORT>(row - 1)};
    ReadConsoleOutputW(buffer, &cell, COORD{1, 1}, COORD{0, 0}, &region);
    return cell;
  }

  TextScreen screen_;
  WindowsConsoleBackend backend_;
};

// While the program runs the console reports the mouse and window changes,
// and Quick Edit (which would take the clicks) and line input are off; the
// user's own mode comes back at the end, and at a close.
TEST_F(ConsoleBackendTest, MouseOnAndQuickEditOffWhileItRunsAndTheUsersModeBackAtEveryEnd) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  backend_.Close();
  const DWORD users = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                      ENABLE_QUICK_EDIT_MODE | ENABLE_EXTENDED_FLAGS | ENABLE_INSERT_MODE;
  for (const bool finished : {true, false}) {
    SCOPED_TRACE(finished ? "finished" : "closed");
    ASSERT_TRUE(SetConsoleMode(input, users));
    WindowsConsoleBackend backend;
    ASSERT_TRUE(backend.Open().ok);
    DWORD mode = 0;
    ASSERT_TRUE(GetConsoleMode(input, &mode));
    EXPECT_EQ(mode & (ENABLE_MOUSE_INPUT | ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS),
              static_cast<DWORD>(ENABLE_MOUSE_INPUT | ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS));
    EXPECT_EQ(mode & (ENABLE_QUICK_EDIT_MODE | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT), 0u);
    if (finished) {
      TextScreen closing;
      closing.SetMode(25);
      backend.Finish(closing);
    } else {
      backend.Close();
    }
    ASSERT_TRUE(GetConsoleMode(input, &mode));
    EXPECT_EQ(mode, users);
  }
  ASSERT_TRUE(backend_.Open().ok);
}

TEST_F(ConsoleBackendTest, OwnBufferHoldsTheCellsInThePcAttributesAndTheVgaPalette) {
  screen_.SetAttribute(0x3E);
  screen_.MoveCursor(1, 1);
  for (int ch : {0xC9, 0x41, 0x10, 0xB0}) screen_.Write(static_cast<std::uint8_t>(ch), false);
  screen_.SetAttribute(0x9F);  // blink bit: shown without it
  screen_.MoveCursor(80, 50);
  screen_.Write(0xDB, false);
  backend_.ModeChanged(screen_);
  backend_.Delay(0, screen_);

  const HANDLE active = Active();
  ASSERT_NE(active, INVALID_HANDLE_VALUE);
  CONSOLE_SCREEN_BUFFER_INFOEX info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetConsoleScreenBufferInfoEx(active, &info));
  EXPECT_EQ(info.dwSize.X, 80);
  EXPECT_EQ(info.dwSize.Y, 50);
  // Wine's console keeps no colour table (it reads back as all black): the
  // palette can only be checked on a real console.
  bool kept = false;
  for (COLORREF colour : info.ColorTable) kept = kept || colour != 0;
  if (kept) {
    for (int n = 0; n < 16; ++n) {
      EXPECT_EQ(info.ColorTable[n], RGB(kVgaPalette[n].r, kVgaPalette[n].g, kVgaPalette[n].b))
          << "colour " << n;
    }
  } else {
    RecordProperty("palette", "not kept by this console");
  }
  const int expected_ch[] = {0xC9, 0x41, 0x10, 0xB0};
  for (int column = 1; column <= 4; ++column) {
    const CHAR_INFO cell = CellAt(active, column, 1);
    EXPECT_EQ(cell.Char.UnicodeChar, static_cast<WCHAR>(kCp437ToUnicode[expected_ch[column - 1]]));
    EXPECT_EQ(cell.Attributes & 0xFF, 0x3E);
  }
  const CHAR_INFO corner = CellAt(active, 80, 50);
  EXPECT_EQ(corner.Char.UnicodeChar, L'\u2588');
  EXPECT_EQ(corner.Attributes & 0xFF, 0x1F);
  CloseHandle(active);
  EXPECT_EQ(backend_.CellsWritten(), 80u * 50u) << "the first wait paints every cell";
}

// Wine's console garbles virtual-terminal output: there the buffer must
// not be switched to it.
TEST_F(ConsoleBackendTest, WinesConsoleIsDrawnWithCellsOnABufferWithoutSequences) {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  if (GetProcAddress(ntdll, "wine_get_version") == nullptr) GTEST_SKIP() << "not Wine's console";
  backend_.ModeChanged(screen_);
  backend_.Delay(0, screen_);
  EXPECT_EQ(backend_.Renderer(), ConsoleRenderer::kCells);
  const HANDLE active = Active();
  DWORD mode = 0;
  ASSERT_TRUE(GetConsoleMode(active, &mode));
  EXPECT_EQ(mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING, 0u);
  CloseHandle(active);
}

// Where the console has no virtual-terminal mode, or refuses the sequences
// once the program has begun to send them, the program's buffer gets the
// same cells through the cell API, painted whole, for the rest of the
// session, and the buffer is left without the mode.
TEST_F(ConsoleBackendTest, WithoutTheSequencesTheBufferGetsTheCells) {
  struct Case {
    const char* name;
    bool mode_taken;
    bool writes_taken;
    bool sequences_tried;
  };
  const Case cases[] = {
      {"no virtual-terminal mode", false, true, false},
      {"the mode taken, the sequences refused", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    backend_.Close();
    WindowsConsoleBackend backend;
    ASSERT_TRUE(backend.Open().ok);
    bool tried = false;
    backend.SetVirtualTerminalSeam({[&] { return c.mode_taken; },
                                    [&](const std::string&) {
                                      tried = true;
                                      return c.writes_taken;
                                    }});
    TextScreen screen;
    screen.SetMode(TextScreen::kMaxRows);
    screen.SetAttribute(0x3E);
    screen.MoveCursor(1, 1);
    for (int ch : {0xC9, 0x41, 0x10, 0xB0}) screen.Write(static_cast<std::uint8_t>(ch), false);
    backend.ModeChanged(screen);
    backend.Delay(0, screen);
    EXPECT_EQ(tried, c.sequences_tried);
    EXPECT_EQ(backend.Renderer(), ConsoleRenderer::kCells);
    EXPECT_EQ(backend.CellsWritten(), 80u * 50u) << "every cell painted";

    const HANDLE active = Active();
    ASSERT_NE(active, INVALID_HANDLE_VALUE);
    const int expected_ch[] = {0xC9, 0x41, 0x10, 0xB0};
    for (int column = 1; column <= 4; ++column) {
      const CHAR_INFO cell = CellAt(active, column, 1);
      EXPECT_EQ(cell.Char.UnicodeChar,
                static_cast<WCHAR>(kCp437ToUnicode[expected_ch[column - 1]]));
      EXPECT_EQ(cell.Attributes & 0xFF, 0x3E);
    }
    DWORD mode = 0;
    ASSERT_TRUE(GetConsoleMode(active, &mode));
    EXPECT_EQ(mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING, 0u);
    CloseHandle(active);

    // Cells from then on, also for the next 50-row screen.
    tried = false;
    screen.At(2, 1).ch = 0x42;
    backend.Delay(0, screen);
    EXPECT_EQ(backend.CellsWritten(), 80u * 50u + 1u);
    TextScreen closed;
    closed.SetMode(25);
    backend.ModeChanged(closed);
    backend.ModeChanged(screen);
    backend.Delay(0, screen);
    EXPECT_EQ(backend.Renderer(), ConsoleRenderer::kCells);
    EXPECT_FALSE(tried) << "sequences once the cells were drawn";
    backend.Close();
  }
  ASSERT_TRUE(backend_.Open().ok);
}

TEST_F(ConsoleBackendTest, AWaitWritesOnlyTheChangedSpans) {
  backend_.ModeChanged(screen_);
  backend_.Delay(0, screen_);
  const std::size_t first = backend_.CellsWritten();
  backend_.Delay(0, screen_);
  EXPECT_EQ(backend_.CellsWritten(), first) << "nothing changed";

  // A bar step: two cells on one row, two on the next.
  for (int row : {8, 9}) {
    for (int column : {73, 74}) screen_.At(column, row).attr = row == 8 ? 0x3F : 0x0E;
  }
  backend_.Delay(0, screen_);
  EXPECT_EQ(backend_.CellsWritten() - first, 4u);
}

// A window smaller than the screen shows the part that keeps the bar in
// view, and says so on its last line.
TEST_F(ConsoleBackendTest, ASmallWindowShowsAViewportAndTheNotice) {
  backend_.ModeChanged(screen_);
  backend_.Delay(0, screen_);
  HANDLE active = Active();
  const SMALL_RECT small{0, 0, 79, 23};
  if (!SetConsoleWindowInfo(active, TRUE, &small)) {
    CloseHandle(active);
    GTEST_SKIP() << "this console cannot make its window smaller";
  }
  screen_.At(1, 1).ch = 'T';
  backend_.Delay(0, screen_);
  std::wstring last;
  for (int column = 1; column <= 26; ++column) last += CellAt(active, column, 24).Char.UnicodeChar;
  EXPECT_EQ(last, L"Huecrafterium needs 80 x 5");
  EXPECT_EQ(CellAt(active, 1, 24).Attributes & 0xFF, 0x70);
  EXPECT_EQ(CellAt(active, 1, 1).Char.UnicodeChar, L'T') << "the top of the screen, no bar yet";
  CloseHandle(active);
}

INPUT_RECORD KeyRecord(WORD vk, WORD scan, wchar_t c, bool down) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.wVirtualKeyCode = vk;
  record.Event.KeyEvent.wVirtualScanCode = scan;
  record.Event.KeyEvent.uChar.UnicodeChar = c;
  return record;
}

INPUT_RECORD MouseRecord(SHORT x, SHORT y, DWORD buttons, DWORD flags = 0) {
  INPUT_RECORD record{};
  record.EventType = MOUSE_EVENT;
  record.Event.MouseEvent.dwMousePosition = {x, y};
  record.Event.MouseEvent.dwButtonState = buttons;
  record.Event.MouseEvent.dwEventFlags = flags;
  return record;
}

// The console's own mouse records, read by the editor: a click on the cell
// below moves the bar there, on the first row back, on the selected cell is
// Enter; the wheel away steps the number up in edit mode. (Wine's console on
// a terminal makes no mouse records of its own: they are written to the
// console's input here.)
TEST_F(ConsoleBackendTest, ClicksAndTheWheelAreTheEditorsKeys) {
  gColorSet = ColorSet{};
  const auto click = [](SHORT x, SHORT y) {
    return std::vector<INPUT_RECORD>{MouseRecord(x, y, FROM_LEFT_1ST_BUTTON_PRESSED),
                                     MouseRecord(x, y, 0)};
  };
  std::vector<INPUT_RECORD> records;
  for (const auto& part :
       {click(72, 8), click(72, 7), click(72, 7),
        std::vector<INPUT_RECORD>{MouseRecord(72, 7, 120u << 16, MOUSE_WHEELED)}, click(72, 7),
        std::vector<INPUT_RECORD>{KeyRecord(VK_ESCAPE, 0x01, 27, true),
                                  KeyRecord(VK_ESCAPE, 0x01, 27, false)}}) {
    records.insert(records.end(), part.begin(), part.end());
  }
  DWORD written = 0;
  ASSERT_TRUE(WriteConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), records.data(),
                                 static_cast<DWORD>(records.size()), &written));
  InstallConsoleBackend(&backend_);
  const int status = huecrafterium::RunEditor();
  InstallConsoleBackend(nullptr);
  EXPECT_EQ(status, 0);
  std::ifstream in("AutoSave.Col", std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 116u);
  EXPECT_EQ(bytes[102], 8) << "Income Name's background, stepped up once by the wheel";
  std::remove("AutoSave.Col");
}

// In a console window smaller than the help window, the wheel scrolls the
// help window instead of being a key: it stays open, the bar stays where it
// was, and the edit after it lands on the first row. Each input is written
// once the screen shows the state before it (the end-to-end tests run this
// in an 80 x 24 console).
TEST(SmallConsole, TheWheelScrollsATallHelpWindowAndIsNoKey) {
  DWORD mode = 0;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) ||
      !GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info) ||
      info.srWindow.Bottom - info.srWindow.Top + 1 >= 50) {
    GTEST_SKIP() << "needs a console of fewer than 50 rows: the end-to-end tests make one";
  }
  gColorSet = ColorSet{};
  const auto first_line = [] {
    const HANDLE active =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    std::wstring line;
    for (SHORT column = 0; column < 80; ++column) {
      CHAR_INFO cell{};
      SMALL_RECT region{column, 0, column, 0};
      ReadConsoleOutputW(active, &cell, COORD{1, 1}, COORD{0, 0}, &region);
      line += cell.Char.UnicodeChar;
    }
    CloseHandle(active);
    return line;
  };
  const auto send = [](std::vector<INPUT_RECORD> records) {
    DWORD written = 0;
    WriteConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), records.data(),
                       static_cast<DWORD>(records.size()), &written);
  };
  const auto key = [](WORD vk, WORD scan, wchar_t c) {
    return std::vector<INPUT_RECORD>{KeyRecord(vk, scan, c, true), KeyRecord(vk, scan, c, false)};
  };
  // Until `done` holds, for at most 10 s.
  const auto wait = [](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  };
  std::wstring startup, help_top, scrolled;
  bool help_shown = false, help_scrolled = false, help_closed = false;
  std::thread user([&] {
    wait([&] { return (startup = first_line())[0] == L'\x250C'; });  // the frame's corner
    send(key('H', 0x23, L'h'));
    help_shown = wait([&] { return (help_top = first_line()) != startup; });
    send({MouseRecord(40, 10, static_cast<DWORD>(static_cast<WORD>(-120)) << 16, MOUSE_WHEELED)});
    // Scrolled, and still the help window, not the screen it covers.
    help_scrolled = wait([&] {
      scrolled = first_line();
      return scrolled != help_top && scrolled != startup;
    });
    send(key('X', 0x2D, L'x'));
    help_closed = wait([&] { return first_line() == startup; });
    send(key(VK_RETURN, 0x1C, L'\r'));
    send(key(VK_UP, 0x48, 0));
    send(key(VK_RETURN, 0x1C, L'\r'));
    send(key(VK_ESCAPE, 0x01, 27));
  });
  WindowsConsoleBackend backend;
  ASSERT_TRUE(backend.Open().ok);
  InstallConsoleBackend(&backend);
  const int status = huecrafterium::RunEditor();
  InstallConsoleBackend(nullptr);
  backend.Close();
  user.join();
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(help_shown);
  EXPECT_TRUE(help_scrolled) << "the first line: \""
                             << std::string(scrolled.begin(), scrolled.end()) << "\"";
  EXPECT_TRUE(help_closed);
  std::ifstream in("AutoSave.Col", std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 116u);
  EXPECT_EQ(bytes[102], 8) << "the edit of Income Name's background: the bar never moved";
  std::remove("AutoSave.Col");
}

// In a console window of the program's own, which goes when the program
// ends, the closing text stays with a line that says how to close it, until
// a key goes down (not a key let go, not Shift alone); keys typed before it
// count for nothing. In a console shared with a shell the end comes at once.
TEST_F(ConsoleBackendTest, InAWindowOfItsOwnTheEndWaitsForAKeyElseNot) {
  backend_.Close();
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const auto send = [input](std::vector<INPUT_RECORD> records) {
    DWORD written = 0;
    WriteConsoleInputW(input, records.data(), static_cast<DWORD>(records.size()), &written);
  };
  // The user's buffer, where the closing text goes: whether it says `text`.
  const auto shows = [](const std::wstring& text) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!GetConsoleScreenBufferInfo(out, &info)) return false;
    for (SHORT row = info.srWindow.Top; row <= info.srWindow.Bottom; ++row) {
      std::wstring line(static_cast<std::size_t>(info.dwSize.X), L' ');
      DWORD read = 0;
      ReadConsoleOutputCharacterW(out, line.data(), static_cast<DWORD>(line.size()), COORD{0, row},
                                  &read);
      if (line.find(text) != std::wstring::npos) return true;
    }
    return false;
  };
  for (const bool own : {true, false}) {
    SCOPED_TRACE(own ? "a window of its own" : "shared with a shell");
    WindowsConsoleBackend backend;
    backend.SetOwnWindowSeam([own] { return own; });
    ASSERT_TRUE(backend.Open().ok);
    TextScreen closing;
    closing.SetMode(25);
    closing.At(1, 1).ch = 'A';
    closing.At(2, 1).ch = own ? 'y' : 'n';
    closing.MoveCursor(1, 2);
    send({KeyRecord('Q', 0x10, L'q', true)});  // typed ahead
    std::atomic<bool> ended{false};
    std::thread user([&] {
      if (!own) return;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!shows(L"Press any key to close this window") &&
             std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      send({KeyRecord(VK_ESCAPE, 0x01, 27, false), KeyRecord(VK_SHIFT, 0x2A, 0, true),
            KeyRecord(VK_SHIFT, 0x2A, 0, false)});
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      EXPECT_FALSE(ended) << "a key let go, or Shift alone, closed the window";
      send({KeyRecord(VK_SPACE, 0x39, L' ', true)});
    });
    backend.Finish(closing);
    ended = true;
    user.join();
    EXPECT_TRUE(shows(own ? L"Ay" : L"An"));
    EXPECT_EQ(shows(L"Press any key to close this window"), own);
    backend.Close();
    FlushConsoleInputBuffer(input);
  }
}

// The live sample's vision selector by the console's own mouse records, in
// a console wide enough for the sample (the end-to-end tests run this in
// one of 130 x 50): a click on "deutan" draws the sample in the nearest of
// the 16 colours to what a deuteranope sees, every cell as the sample
// itself has it, a click on "normal" draws it back; the screen beside it
// keeps its colours, and no click is a key.
TEST(WideConsole, TheVisionSelectorRedrawsTheSample) {
  DWORD mode = 0;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) ||
      !GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info) ||
      info.srWindow.Right - info.srWindow.Left + 1 < 120 ||
      info.srWindow.Bottom - info.srWindow.Top + 1 < 50) {
    GTEST_SKIP() << "needs a console of 120 x 50 or more: the end-to-end tests make one";
  }
  gColorSet = ColorSet{};
  using Cells = std::vector<std::pair<wchar_t, WORD>>;
  const auto side = [] {
    const HANDLE active =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    Cells cells;
    std::vector<CHAR_INFO> row(40);
    for (SHORT y = 0; y < 25; ++y) {
      SMALL_RECT region{80, y, 119, y};
      ReadConsoleOutputW(active, row.data(), COORD{40, 1}, COORD{0, 0}, &region);
      for (const CHAR_INFO& cell : row) {
        cells.emplace_back(cell.Char.UnicodeChar, static_cast<WORD>(cell.Attributes & 0xFF));
      }
    }
    CHAR_INFO bar{};
    SMALL_RECT at{72, 7, 72, 7};
    ReadConsoleOutputW(active, &bar, COORD{1, 1}, COORD{0, 0}, &at);
    cells.emplace_back(bar.Char.UnicodeChar, static_cast<WORD>(bar.Attributes & 0xFF));
    CloseHandle(active);
    return cells;
  };
  const auto send = [](std::vector<INPUT_RECORD> records) {
    DWORD written = 0;
    WriteConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), records.data(),
                       static_cast<DWORD>(records.size()), &written);
  };
  const auto click = [](SHORT x, SHORT y) {
    return std::vector<INPUT_RECORD>{MouseRecord(x, y, FROM_LEFT_1ST_BUTTON_PRESSED),
                                     MouseRecord(x, y, 0)};
  };
  const auto wait = [](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  };
  Cells before, deutan, after;
  std::thread user([&] {
    wait([&] { return (before = side())[1].first == L'K'; });  // the title
    send(click(80 + 19, 3));                                   // "deutan", row 4
    wait([&] { return (deutan = side())[1].first == L'D'; });
    send(click(80 + 2, 3));  // "normal"
    wait([&] { return (after = side())[1].first == L'K'; });
    send({KeyRecord(VK_ESCAPE, 0x01, 27, true), KeyRecord(VK_ESCAPE, 0x01, 27, false)});
  });
  WindowsConsoleBackend backend;
  ASSERT_TRUE(backend.Open().ok);
  InstallConsoleBackend(&backend);
  const int status = huecrafterium::RunEditor();
  InstallConsoleBackend(nullptr);
  backend.Close();
  user.join();
  EXPECT_EQ(status, 0);

  SampleInput input;
  input.from_file = false;
  input.sIndex = 0;
  input.sWhich = 1;
  input.shows_vision_selector = true;
  input.vision = Deficiency::kDeuteranopia;
  const LiveSample expected = BuildLiveSample(input);
  ASSERT_EQ(deutan.size(), 40u * 25u + 1u);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 40; ++column) {
      const SampleCell& cell = expected.At(column, row);
      const auto& [ch, attribute] = deutan[static_cast<std::size_t>((row - 1) * 40 + column - 1)];
      EXPECT_EQ(ch, static_cast<wchar_t>(kCp437ToUnicode[cell.ch])) << column << "," << row;
      EXPECT_EQ(attribute, SideAttribute(cell.foreground, cell.background)) << column << "," << row;
    }
  }
  EXPECT_EQ(after, before) << "back to normal vision";
  EXPECT_EQ(deutan.back(), before.back()) << "the bar keeps its colours";
  EXPECT_NE(deutan, before);
}

// A console control event ends the editor's wait for a key: the edit so
// far is autosaved and the status says which end it was. Wine delivers no
// control event from the console (GenerateConsoleCtrlEvent reaches no
// handler, and closing the terminal kills Wine outright), so the handler is
// called here as the system calls it, on a thread of its own. For closing,
// logging off and shutting down it then waits for the process to leave.
class ControlEventEnd : public ConsoleBackendTest, public ::testing::WithParamInterface<DWORD> {};

TEST_P(ControlEventEnd, EndsTheEditorWithItsEditsAutosaved) {
  gColorSet = ColorSet{};
  const DWORD event = GetParam();
  // Enter and Up on the first row's background cell, a number of times that
  // differs from event to event, so that no earlier screen passes for this
  // one: 7 becomes 7 + ups.
  const int ups = static_cast<int>(event) + 1;
  std::vector<INPUT_RECORD> keys = {KeyRecord(VK_RETURN, 0x1C, L'\r', true),
                                    KeyRecord(VK_RETURN, 0x1C, L'\r', false)};
  for (int i = 0; i < ups; ++i) {
    keys.push_back(KeyRecord(VK_UP, 0x48, 0, true));
    keys.push_back(KeyRecord(VK_UP, 0x48, 0, false));
  }
  DWORD written = 0;
  ASSERT_TRUE(WriteConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), keys.data(),
                                 static_cast<DWORD>(keys.size()), &written));
  const int value = 7 + ups;
  std::thread system_thread([event, value] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const wchar_t tens = value >= 10 ? L'1' : L' ';
    const wchar_t ones = static_cast<wchar_t>(L'0' + value % 10);
    while (std::chrono::steady_clock::now() < deadline) {
      const HANDLE active = Active();
      const bool stepped = CellAt(active, 73, 8).Char.UnicodeChar == tens &&
                           CellAt(active, 74, 8).Char.UnicodeChar == ones;
      CloseHandle(active);
      if (stepped) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    control_events::Handle(event, true);
  });
  // The handler of a closing console never returns: the process ends first.
  system_thread.detach();
  InstallConsoleBackend(&backend_);
  const int status = huecrafterium::RunEditor();
  InstallConsoleBackend(nullptr);
  const int expected = event == CTRL_BREAK_EVENT   ? session_end::kInterrupt
                       : event == CTRL_CLOSE_EVENT ? session_end::kHangUp
                                                   : session_end::kTerminate;
  EXPECT_EQ(status, 128 + expected);
  std::ifstream in("AutoSave.Col", std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 116u);
  EXPECT_EQ(bytes[102], value) << "Income Name's background, stepped up " << ups << " times";
  std::remove("AutoSave.Col");
}

INSTANTIATE_TEST_SUITE_P(Events, ControlEventEnd,
                         ::testing::Values(CTRL_BREAK_EVENT, CTRL_CLOSE_EVENT, CTRL_LOGOFF_EVENT,
                                           CTRL_SHUTDOWN_EVENT));

}  // namespace
