// Program-level services of the forms layer.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gelmo::forms {

// The command line after the program name, as the system passed it (bytes in
// the ANSI code page; GetCommandLineA, not WinMain's copy, which mangles them).
std::string CommandLineArguments();
// The same in UTF-8, every letter kept (a path in the user's profile).
std::string CommandLineArgumentsUtf8();
// The folder the program file lies in, without a trailing "\" except at a
// drive root (C:\).
std::string ProgramFolder();
// Starts a program by path with a normal, focused window, without waiting;
// it may take the foreground where this program holds it.
// The path is quoted on the command line, so folders with blanks work; the
// arguments, if any, follow it after a blank (wide: a path among them may
// hold letters no code page has).  False when it could not be
// started.  With `process`, the started process's handle is given there (the
// caller closes it).  With `job`, the process runs in that job object from its
// first instruction on (it is created suspended, assigned, then let go); where
// the system refuses the assignment (a program already in a job that takes no
// other, before Windows 8), it runs outside it all the same.
bool StartProgram(const std::string& path, const std::wstring& arguments = {}, HANDLE* process = nullptr,
                  HANDLE job = nullptr);
// Opens the file's folder in Explorer with the file selected (its long
// name, where the path is a short form); false when Explorer cannot be started.
bool ShowInFolder(const std::string& path);
// Declares the process DPI-aware, so that on a scaled display it sees and
// draws the monitors' own pixels: per monitor where the system knows that,
// otherwise system-wide.  Must come before the process's first window.
bool DeclareDpiAware();
// Makes the windows this thread creates from now on aware of the system's
// DPI alone (Windows 10 1607 and later; false before): laid out for the
// system's DPI, they are scaled by Windows on a monitor of another scale,
// in a process that is per monitor by its manifest.
bool UseSystemDpiForThread();
// A message box with the text and an OK button, titled with the program's name.
void MessageBoxOk(const std::string& text);
// True when the file can be opened for reading (and it is closed again).
bool CanOpenForReading(const std::string& path);
// The user's folders the program keeps its files in, each its own folder
// "ゲルモ" inside the system's: the local application data (this machine's,
// remade at will), the roaming application data (what the user would miss
// on another PC) and the temporary folder.
enum class UserFolder { kLocal, kRoaming, kTemporary };
// The program's folder there, made where it is missing; empty when the system
// names no such folder or it cannot be made.  Wide: a profile's path may hold
// letters that no code page holds.
std::wstring ProgramUserFolder(UserFolder which);
// The file's bytes, at most `limit` of them; empty when it cannot be read or
// is longer.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::wstring& path, std::size_t limit);
// The file replaced whole: the bytes are written under another name beside
// it, then renamed over it (a read-only file of that name included), so that
// no reader ever meets a half-written file.  False when it cannot be done;
// the file is then as it was.
bool ReplaceWholeFile(const std::wstring& path, const void* bytes, std::size_t size);

// Ends the program at once: no form's unload handlers run.
[[noreturn]] void EndProgram();

}  // namespace gelmo::forms
