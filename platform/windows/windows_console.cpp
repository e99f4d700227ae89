/*
 * Turns the cells of the Screen model into console cells and puts them in a separate screen
 * buffer, by two paths. drawChanges compares each row with the copy in shown_ and writes the
 * stretch that differs; writeAt sends text through the cursor and then reloads shown_, since text
 * can wrap or scroll. differs, fieldShowsText and the next drawChanges trust shown_ instead of
 * asking the console, so a new way of writing cells has to update it too. Rows and columns count
 * from 1 in the model and from 0 in the console calls.
 */
#include "platform/windows/windows_console.h"

#include <string>

#include "platform/windows/windows_text.h"
#include "text/control.h"

namespace soundmenu {

namespace {

// These names reach the console itself even when the standard handles are redirected. Failure
// comes back as INVALID_HANDLE_VALUE, not null.
HANDLE openConsole(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

// X comes first in a COORD, so the column does too; the same helper gives sizes as width, height.
COORD coord(int column, int row) {
  return COORD{static_cast<SHORT>(column), static_cast<SHORT>(row)};
}

void appendUtf16(std::wstring& out, char32_t ch) {
  if (ch < 0x10000) {
    out += static_cast<wchar_t>(ch);
  } else {
    // U+1F600 leaves 0xF600 here: its upper ten bits, 0x3D, give 0xD83D and its lower ten, 0x200,
    // give 0xDE00.
    ch -= 0x10000;
    out += static_cast<wchar_t>(0xD800 + (ch >> 10));
    out += static_cast<wchar_t>(0xDC00 + (ch & 0x3FF));
  }
}

// A cell holds one UTF-16 code unit: a letter with its combining marks is
// shown composed where Unicode has one character for it (e and U+0301 as
// é), else as the letter alone; a character beyond the first plane as
// U+FFFD; a control character as the screen shows it.
wchar_t shownCharacter(const Cell& cell) {
  const char32_t ch = isControlCharacter(cell.ch) ? kShownForControl : cell.ch;
  if (cell.marks()[0] != 0 && ch < 0x10000) {
    std::wstring decomposed;
    appendUtf16(decomposed, ch);
    for (const char32_t mark : cell.marks())
      if (mark != 0) appendUtf16(decomposed, mark);
    // A result that is too long makes the call return zero or less, which falls through like any
    // count but 1. A letter with two marks of which one composes gives 2, so both marks are
    // dropped.
    wchar_t composed[8];
    const int n = NormalizeString(NormalizationC, decomposed.data(),
                                  static_cast<int>(decomposed.size()), composed, 8);
    if (n == 1) return composed[0];
  }
  return ch > 0xFFFF ? L'\uFFFD' : static_cast<wchar_t>(ch);
}

}  // namespace

CHAR_INFO consoleCell(const Screen& screen, int row, int column) {
  const Cell& cell = screen.cell(row, column);
  CHAR_INFO out{};
  out.Attributes = cell.attr;
  // The second half of a wide character takes its character from the cell to its left but keeps
  // its own attribute. Column 1 has no such neighbour.
  const Cell& shown = cell.isContinuation() && column > 1 ? screen.cell(row, column - 1) : cell;
  out.Char.UnicodeChar = shownCharacter(shown);
  if (cell.width == 2) out.Attributes |= COMMON_LVB_LEADING_BYTE;
  if (cell.isContinuation()) out.Attributes |= COMMON_LVB_TRAILING_BYTE;
  return out;
}

WindowsConsole::WindowsConsole() {
  input_ = openConsole(L"CONIN$");
  userBuffer_ = openConsole(L"CONOUT$");
  if (input_ == INVALID_HANDLE_VALUE || userBuffer_ == INVALID_HANDLE_VALUE) {
    // The destructor does not run for a constructor that throws, so whichever handle did open is
    // closed here.
    if (input_ != INVALID_HANDLE_VALUE) CloseHandle(input_);
    if (userBuffer_ != INVALID_HANDLE_VALUE) CloseHandle(userBuffer_);
    input_ = userBuffer_ = INVALID_HANDLE_VALUE;
    throw NoConsole("needs a console: there is none to open (CONIN$, CONOUT$)");
  }
  // If the query fails, userAttribute_ keeps its default of 7.
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(userBuffer_, &info))
    userAttribute_ = static_cast<std::uint8_t>(info.wAttributes & 0xFF);
  // Read before the mode is changed below; inputModeKnown_ tells restore() whether there is a mode
  // to put back.
  inputModeKnown_ = GetConsoleMode(input_, &userInputMode_);
  makeOurBuffer();
  // Every key as a record, Ctrl-C included; the user's quick edit (marking
  // with the mouse) stays as it was.
  SetConsoleMode(input_, ENABLE_EXTENDED_FLAGS | (userInputMode_ & ENABLE_QUICK_EDIT_MODE));
  // Drops what was queued before the switch, such as keys typed ahead at the prompt.
  FlushConsoleInputBuffer(input_);
}

WindowsConsole::~WindowsConsole() {
  // The user's buffer becomes active before ours is closed. If the control handler has already
  // restored, this does nothing.
  restore();
  if (buffer_ != INVALID_HANDLE_VALUE) CloseHandle(buffer_);
  CloseHandle(userBuffer_);
  CloseHandle(input_);
}

void WindowsConsole::makeOurBuffer() {
  buffer_ = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (buffer_ == INVALID_HANDLE_VALUE)
    throw NoConsole("cannot make a screen buffer: " + windows::errorText(GetLastError()));
  // The window may not be larger than the buffer: shrink it first, then
  // give both the size of the text screen.
  SMALL_RECT tiny{0, 0, 0, 0};
  SetConsoleWindowInfo(buffer_, TRUE, &tiny);
  SetConsoleScreenBufferSize(buffer_, coord(kColumns, kRows));
  // Right and bottom are inclusive, hence the - 1; the tiny window above is one cell, not none.
  SMALL_RECT window{0, 0, kColumns - 1, kRows - 1};
  SetConsoleWindowInfo(buffer_, TRUE, &window);
  SetConsoleTextAttribute(buffer_, userAttribute_);
  DWORD written = 0;
  FillConsoleOutputAttribute(buffer_, userAttribute_, kRows * kColumns, coord(0, 0), &written);
  FillConsoleOutputCharacterW(buffer_, L' ', kRows * kColumns, coord(0, 0), &written);
  // Shown after it is filled, so that the user does not see it half prepared.
  SetConsoleActiveScreenBuffer(buffer_);
  readBack();
}

// Makes shown_ match the buffer. When the read fails, the marked cells make the next drawChanges
// rewrite its rows in full.
void WindowsConsole::readBack() {
  SMALL_RECT area{0, 0, kColumns - 1, kRows - 1};
  if (!ReadConsoleOutputW(buffer_, shown_.data(), coord(kColumns, kRows), coord(0, 0), &area)) {
    // Unknown: every cell differs from anything the model holds.
    for (CHAR_INFO& c : shown_) c.Attributes = 0xFFFF;
  }
}

namespace {

bool sameCell(const CHAR_INFO& a, const CHAR_INFO& b) {
  return a.Char.UnicodeChar == b.Char.UnicodeChar && a.Attributes == b.Attributes;
}

}  // namespace

// Uses the same comparison as drawChanges, so true means that drawing these rows would write
// something. Both row bounds are inclusive.
bool WindowsConsole::differs(const Screen& screen, int firstRow, int lastRow) const {
  for (int row = firstRow; row <= lastRow; ++row)
    for (int column = 1; column <= kColumns; ++column)
      if (!sameCell(consoleCell(screen, row, column), shownRow(row)[column - 1])) return true;
  return false;
}

void WindowsConsole::drawChanges(const Screen& screen, int firstRow, int lastRow) {
  for (int row = firstRow; row <= lastRow; ++row) {
    // With abcdef shown and abXdYf wanted at the row's start, start becomes 2 and end 5: XdY goes
    // out in one write, the unchanged d included.
    CHAR_INFO wanted[kColumns];
    for (int column = 1; column <= kColumns; ++column)
      wanted[column - 1] = consoleCell(screen, row, column);
    CHAR_INFO* shown = shownRow(row);
    // One write from the row's first changed cell to its last: a reader of
    // the buffer finds each row as it was or as it is, never half of both.
    int start = 0, end = kColumns;
    while (start < kColumns && sameCell(wanted[start], shown[start])) ++start;
    // An unchanged row costs no console call and leaves writes_ alone.
    if (start == kColumns) continue;
    // If the first change is in the trailing half of a wide character, the run steps back to take
    // in its leading half.
    if (start > 0 && (wanted[start].Attributes & COMMON_LVB_TRAILING_BYTE)) --start;
    while (end > start && sameCell(wanted[end - 1], shown[end - 1])) --end;
    // A run never ends between the halves of a wide character.
    if (end < kColumns && (wanted[end].Attributes & COMMON_LVB_TRAILING_BYTE)) ++end;
    SMALL_RECT area{static_cast<SHORT>(start), static_cast<SHORT>(row - 1),
                    static_cast<SHORT>(end - 1), static_cast<SHORT>(row - 1)};
    // Cell writes do not move the cursor, so cursor_ stays valid.
    WriteConsoleOutputW(buffer_, wanted + start, coord(end - start, 1), coord(0, 0), &area);
    ++writes_;
    for (int i = start; i < end; ++i) shown[i] = wanted[i];
  }
}

void WindowsConsole::clear(std::uint8_t attribute) {
  DWORD done = 0;
  FillConsoleOutputAttribute(buffer_, attribute, kRows * kColumns, coord(0, 0), &done);
  FillConsoleOutputCharacterW(buffer_, L' ', kRows * kColumns, coord(0, 0), &done);
  ++writes_;
  // The outcome of a fill is known, so shown_ is set directly instead of being read back.
  for (CHAR_INFO& c : shown_) {
    c.Char.UnicodeChar = L' ';
    c.Attributes = attribute;
  }
}

// Looks at characters alone: a field of coloured blanks counts as empty.
bool WindowsConsole::fieldShowsText(int row, int from, int to) const {
  for (int column = from; column <= to; ++column)
    if (shownRow(row)[column - 1].Char.UnicodeChar != L' ') return true;
  return false;
}

void WindowsConsole::emptyField(const Screen& screen, int row, int from, int to) {
  CHAR_INFO blanks[kColumns];
  for (int column = from; column <= to; ++column) {
    // blanks starts at the field, not at the row: columns 10 to 14 use entries 0 to 4 and land on
    // console columns 9 to 13. The field has to fit in one row.
    CHAR_INFO& blank = blanks[column - from];
    blank.Char.UnicodeChar = L' ';
    blank.Attributes = screen.cell(row, column).attr;
  }
  SMALL_RECT area{static_cast<SHORT>(from - 1), static_cast<SHORT>(row - 1),
                  static_cast<SHORT>(to - 1), static_cast<SHORT>(row - 1)};
  WriteConsoleOutputW(buffer_, blanks, coord(to - from + 1, 1), coord(0, 0), &area);
  ++writes_;
  for (int column = from; column <= to; ++column) shownRow(row)[column - 1] = blanks[column - from];
}

void WindowsConsole::writeCells(const Screen& screen, int row, int from, int to) {
  std::string text;
  for (int column = from; column <= to; ++column) {
    const Cell& cell = screen.cell(row, column);
    // Printing a wide character fills both of its columns, so its second half adds no text.
    if (cell.isContinuation()) continue;
    // Written as console output, a control character would act, not show.
    text += isControlCharacter(cell.ch) ? std::string(1, kShownForControl) : cell.text();
  }
  // The text goes out in the first cell's attribute; drawChanges then corrects the cells that
  // differ, against the shown_ that writeAt has just reloaded. It covers the whole row, so pending
  // changes outside the field are drawn too.
  writeAt(Position{row, from}, text, screen.cell(row, from).attr);
  drawChanges(screen, row, row);
}

void WindowsConsole::writeAt(Position from, std::string_view text, std::uint8_t attribute) {
  // WriteConsoleW starts at the buffer's cursor and uses its current attribute, so both are set
  // first.
  SetConsoleCursorPosition(buffer_, coord(from.column - 1, from.row - 1));
  cursor_ = from;
  SetConsoleTextAttribute(buffer_, attribute);
  const std::wstring wide = windows::widen(text);
  DWORD written = 0;
  WriteConsoleW(buffer_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  ++writes_;
  // Position 0, 0 lies outside the 1-based screen, so the next placeCursor moves the cursor for
  // certain.
  cursor_ = Position{0, 0};  // moved by the text
  readBack();
}

void WindowsConsole::placeCursor(Position at, bool visible) {
  if (!(at == cursor_)) {
    SetConsoleCursorPosition(buffer_, coord(at.column - 1, at.row - 1));
    cursor_ = at;
  }
  // The initial -1 equals neither 0 nor 1, so the first call sets the visibility whatever it is.
  if (cursorVisible_ != static_cast<int>(visible)) {
    CONSOLE_CURSOR_INFO info{25, visible ? TRUE : FALSE};
    SetConsoleCursorInfo(buffer_, &info);
    cursorVisible_ = visible;
  }
}

// Moves no cursor and changes no cell, so shown_, cursor_ and writes_ stay as they are.
void WindowsConsole::bell() {
  DWORD written = 0;
  WriteConsoleW(buffer_, L"\a", 1, &written, nullptr);
}

void WindowsConsole::restore() {
  // The atomic exchange lets one caller through, so the control handler's thread and the
  // destructor cannot both switch back.
  if (restored_.exchange(true)) return;
  SetConsoleActiveScreenBuffer(userBuffer_);
  if (inputModeKnown_) SetConsoleMode(input_, userInputMode_);
}

// Before restore() this text would land in a buffer that is not on display.
void WindowsConsole::writeToUserBuffer(std::string_view text) {
  const std::wstring wide = windows::widen(text);
  DWORD written = 0;
  WriteConsoleW(userBuffer_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

}  // namespace soundmenu
