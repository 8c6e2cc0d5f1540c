/*
 * Starts programs, finds the program's own folders and reads and replaces whole files, always
 * through the platform's wide functions. Texts are converted to and from 932 at the seam by Wide,
 * Narrow and Cp932PathOf. ProgramFile gives the running module's path to ProgramFolder and
 * MessageBoxOk. StartProgram and ShowInFolder both call CreateProcessW and close the thread handle
 * at once; only StartProgram can hand the process handle back. ReplaceWholeFile writes beside the
 * target and then renames over it, and ReadWholeFile refuses any file longer than its limit.
 */
#include "scr/forms/program_win.h"

#include <windows.h>
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <optional>

#include "scr/forms/command_line.h"
#include "scr/forms/program_names.h"
#include "scr/forms/text_win.h"

namespace gelmo::forms {

// Narrow maps the wide command line to 932, so a character 932 lacks becomes "?"; the UTF-8
// function below keeps it.
std::string CommandLineArguments() { return ArgumentsAfterProgramName(Narrow(GetCommandLineW())); }

std::string CommandLineArgumentsUtf8() { return ArgumentsAfterProgramName(Utf8(GetCommandLineW())); }

namespace {

// The program file's full path, as the system knows it.
std::wstring ProgramFile() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    // Zero is failure; the empty path then gives an empty ProgramFolder and an empty message box
    // title.
    if (n == 0) return {};
    // When the path does not fit, GetModuleFileNameW truncates it and returns the buffer size, so
    // only a smaller result is a whole path; otherwise the buffer doubles (260, 520, 1040
    // characters) and the call repeats.
    if (n < path.size()) return path.substr(0, n);
    path.resize(path.size() * 2);
  }
}

}  // namespace

std::string ProgramFolder() {
  const std::wstring path = ProgramFile();
  const std::size_t slash = path.find_last_of(L'\\');
  if (slash == std::wstring::npos) return {};
  // The root keeps its "\" (C:\); a folder that 932 cannot name is reached
  // by its short name.
  const bool root = slash == 2 && path[1] == L':';
  // For "C:\gelmo.exe" the slash sits at index 2, so the folder is "C:\"; for "C:\Tools\gelmo.exe"
  // it is "C:\Tools". When neither the long nor the short form has a 932 spelling, the result is
  // empty.
  return Cp932PathOf(path.substr(0, root ? slash + 1 : slash)).value_or("");
}

bool StartProgram(const std::string& path, const std::wstring& arguments, HANDLE* started, HANDLE job) {
  std::wstring wideCommandLine = L"\"" + Wide(path) + L"\"";
  if (!arguments.empty()) wideCommandLine += L" " + arguments;
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process = {};
  // The application name is passed as well as the quoted command line, so the system does not
  // search by the first token. The command line buffer must be writable, hence data() on the local
  // string. CREATE_SUSPENDED holds the process until the job step below.
  if (!CreateProcessW(Wide(path).c_str(), wideCommandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                      nullptr, &startup, &process))
    return false;
  // This program may hold the foreground (the system's screen saver start
  // gives it that): the program started is to show a focused window, so
  // the right passes on to it before it runs.
  AllowSetForegroundWindow(process.dwProcessId);
  // A refused assignment is ignored; the process is resumed either way.
  if (job) AssignProcessToJobObject(job, process.hProcess);
  ResumeThread(process.hThread);
  CloseHandle(process.hThread);
  // When the caller asked for the handle it owns it; otherwise the handle is closed here.
  if (started)
    *started = process.hProcess;
  else
    CloseHandle(process.hProcess);
  return true;
}

bool ShowInFolder(const std::string& path) {
  std::wstring file = Wide(path);
  const DWORD length = GetLongPathNameW(file.c_str(), nullptr, 0);
  std::wstring longName(length, L'\0');
  // Asked with no buffer, GetLongPathNameW returns the size including the terminator; a filled
  // buffer returns the length without it, hence length - 1. On any failure, Explorer gets the path
  // as given.
  if (length > 0 && GetLongPathNameW(file.c_str(), longName.data(), length) == length - 1) {
    longName.resize(length - 1);
    file = longName;
  }
  wchar_t windows[MAX_PATH] = {};
  const UINT size = GetWindowsDirectoryW(windows, MAX_PATH);
  // A result of MAX_PATH or more is the size needed, meaning nothing was written.
  if (size == 0 || size >= MAX_PATH) return false;
  const std::wstring explorer = std::wstring(windows) + L"\\explorer.exe";
  // Explorer's /select, switch opens the containing folder with the file selected; the quotes keep
  // blanks in the path intact.
  std::wstring commandLine = L"\"" + explorer + L"\" /select,\"" + file + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(explorer.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

bool DeclareDpiAware() {
  // SetProcessDpiAwarenessContext came with Windows 10 1703; it is looked up
  // so that the program still starts on older systems.
  using SetAwarenessContext = BOOL(WINAPI*)(HANDLE);
  const HANDLE perMonitorV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
  // When the function is missing or returns FALSE, the older system-wide declaration is made
  // instead.
  if (HMODULE user32 = GetModuleHandleW(L"user32.dll"))
    if (FARPROC found = GetProcAddress(user32, "SetProcessDpiAwarenessContext"))
      if (reinterpret_cast<SetAwarenessContext>(reinterpret_cast<void (*)()>(found))(perMonitorV2)) return true;
  return SetProcessDPIAware() != FALSE;
}

bool UseSystemDpiForThread() {
  using SetThreadAwarenessContext = HANDLE(WINAPI*)(HANDLE);
  const HANDLE systemAware = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-2));  // DPI_AWARENESS_CONTEXT_SYSTEM_AWARE
  if (HMODULE user32 = GetModuleHandleW(L"user32.dll"))
    if (FARPROC found = GetProcAddress(user32, "SetThreadDpiAwarenessContext"))
      return reinterpret_cast<SetThreadAwarenessContext>(reinterpret_cast<void (*)()>(found))(systemAware) != nullptr;
  return false;
}

void MessageBoxOk(const std::string& text) {
  // The program's name: its file name without the extension.
  std::wstring title = ProgramFile();
  // For "C:\Tools\gelmo.scr" the first erase leaves "gelmo.scr" and the second cuts at the first
  // dot, leaving "gelmo"; a name without a dot is kept whole because npos is clamped to the size.
  title.erase(0, title.find_last_of(L'\\') + 1);
  title.erase(std::min(title.find(L'.'), title.size()));
  MessageBoxW(nullptr, Wide(text).c_str(), title.c_str(), MB_OK);
}

bool CanOpenForReading(const std::string& path) {
  // Shared like any reader: only a file that another program holds locked
  // (opened without sharing) or a folder cannot be opened.
  HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

std::wstring ProgramUserFolder(UserFolder which) {
  std::wstring folder;
  if (which == UserFolder::kTemporary) {
    wchar_t temporary[MAX_PATH + 1];
    // GetTempPathW returns the length without the terminator, or the size needed when the buffer
    // is too small, so a result above MAX_PATH means no path was written.
    const DWORD n = GetTempPathW(MAX_PATH + 1, temporary);
    if (n == 0 || n > MAX_PATH) return {};
    folder.assign(temporary, n);
  } else {
    PWSTR known = nullptr;
    const KNOWNFOLDERID& id = which == UserFolder::kLocal ? FOLDERID_LocalAppData : FOLDERID_RoamingAppData;
    // KF_FLAG_CREATE makes the known folder if it is missing; the string is freed whether or not
    // the call succeeded.
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &known))) folder = known;
    CoTaskMemFree(known);
    if (folder.empty()) return {};
  }
  // The temporary path already ends in a backslash, so the separator is added only where it is
  // missing.
  if (folder.back() != L'\\') folder += L'\\';
  folder += Wide(kProgramFolderName);
  // A file of the same name also gives ERROR_ALREADY_EXISTS; the attribute check below rejects it.
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return {};
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
  return folder;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::wstring& path, std::size_t limit) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<std::vector<std::uint8_t>> bytes;
  LARGE_INTEGER size;
  // A file longer than the limit gives nullopt without any read; a zero-length file gives an empty
  // vector, because the read is skipped.
  if (GetFileSizeEx(file, &size) && size.QuadPart >= 0 && std::uint64_t(size.QuadPart) <= limit) {
    bytes.emplace(std::size_t(size.QuadPart));
    DWORD got = 0;
    // One ReadFile call must deliver every byte; a short read discards the result.
    if (!bytes->empty() &&
        (!ReadFile(file, bytes->data(), DWORD(bytes->size()), &got, nullptr) || got != bytes->size()))
      bytes.reset();
  }
  CloseHandle(file);
  return bytes;
}

bool ReplaceWholeFile(const std::wstring& path, const void* bytes, std::size_t size) {
  // The bytes go out in a single WriteFile call with a DWORD count, so larger sizes are refused
  // before anything is created.
  if (size > 0x7FFFFFFF) return false;
  const std::wstring temporary = path + L".tmp";
  HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = size == 0 || (WriteFile(file, bytes, DWORD(size), &written, nullptr) && written == size);
  // CloseHandle runs even after a failed write, and success needs both the write and the close.
  ok = CloseHandle(file) && ok;
  if (ok) {
    // A read-only file of that name is the program's own: it gives way.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
        !(attributes & FILE_ATTRIBUTE_DIRECTORY))
      SetFileAttributesW(path.c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
    ok = MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
  }
  // On failure the temporary file is removed, and the target's contents stay as they were.
  if (!ok) DeleteFileW(temporary.c_str());
  return ok;
}

// ExitProcess ends the process with code 0; the destructors of this thread's objects do not run.
void EndProgram() { ExitProcess(0); }

}  // namespace gelmo::forms
