// A small console program for the harness's own tests: on a screen buffer
// of its own it shows "ready" at row 2, column 10 with the cursor there,
// empties its input buffer and then, for each key pressed, shows the key
// record on row 3 (virtual key, scan code, character, control state) and
// counts the keys on row 4. q ends it with status 0 and the first buffer
// back; x with status 7 on its own buffer.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

void show(HANDLE screen, SHORT row, const std::wstring& text, WORD attribute = 0x07) {
  DWORD done = 0;
  std::wstring line = text;
  line.resize(80, L' ');
  WriteConsoleOutputCharacterW(screen, line.c_str(), 80, COORD{0, row}, &done);
  FillConsoleOutputAttribute(screen, attribute, 80, COORD{0, row}, &done);
}

}  // namespace

int main() {
  HANDLE original = GetStdHandle(STD_OUTPUT_HANDLE);
  HANDLE screen = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                            CONSOLE_TEXTMODE_BUFFER, nullptr);
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (screen == INVALID_HANDLE_VALUE || input == INVALID_HANDLE_VALUE) return 2;
  SetConsoleActiveScreenBuffer(screen);
  // Slow to get ready, as a program that reads its files first is.
  Sleep(300);
  show(screen, 0, L"         key echo", 0x87);
  show(screen, 1, L"         ready");
  SetConsoleCursorPosition(screen, COORD{9, 1});
  FlushConsoleInputBuffer(input);
  int keys = 0;
  for (;;) {
    INPUT_RECORD record;
    DWORD got = 0;
    if (!ReadConsoleInputW(input, &record, 1, &got)) return 3;
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
    const KEY_EVENT_RECORD& k = record.Event.KeyEvent;
    if (k.wVirtualKeyCode == VK_SHIFT || k.wVirtualKeyCode == VK_CONTROL ||
        k.wVirtualKeyCode == VK_MENU)
      continue;
    wchar_t line[80];
    std::swprintf(line, 80, L"vk %02x scan %02x char %04x state %04lx", k.wVirtualKeyCode,
                  k.wVirtualScanCode, static_cast<unsigned>(k.uChar.UnicodeChar),
                  static_cast<unsigned long>(k.dwControlKeyState));
    show(screen, 2, line);
    show(screen, 3, L"keys " + std::to_wstring(++keys));
    if (k.uChar.UnicodeChar == L'q') {
      SetConsoleActiveScreenBuffer(original);
      return 0;
    }
    if (k.uChar.UnicodeChar == L'x') return 7;
  }
}
