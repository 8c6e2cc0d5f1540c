/*
 * Converts between the program's 932 bytes, UTF-8 and the platform's UTF-16, each conversion
 * measuring with one call and filling with a second. Decode and ToCp932 do the conversions;
 * NarrowExactly adds a round-trip check, and Cp932PathOf falls back to the short path when the
 * long one has no exact 932 form.
 */
#include "scr/forms/text_win.h"

namespace gelmo::forms {

constexpr UINT kCodePage = 932;

namespace {

std::wstring Decode(UINT codePage, std::string_view bytes) {
  if (bytes.empty()) return {};
  // The first call returns the UTF-16 units needed; a failed conversion returns 0, which gives an
  // empty string.
  const int units = MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), nullptr, 0);
  std::wstring text(std::size_t(units), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), text.data(), units);
  return text;
}

std::string ToCp932(std::wstring_view text, BOOL* lacking) {
  if (text.empty()) return {};
  // Best-fit mapping is turned off only when the caller wants to hear of lost characters; the "?"
  // default fills in either way.
  const DWORD flags = lacking ? WC_NO_BEST_FIT_CHARS : 0;
  const int bytes = WideCharToMultiByte(kCodePage, flags, text.data(), int(text.size()), nullptr, 0, "?", lacking);
  std::string out(std::size_t(bytes), '\0');
  WideCharToMultiByte(kCodePage, flags, text.data(), int(text.size()), out.data(), bytes, "?", lacking);
  return out;
}

}  // namespace

std::wstring Wide(std::string_view cp932) { return Decode(kCodePage, cp932); }

std::string Narrow(std::wstring_view text) { return ToCp932(text, nullptr); }

std::string Cp932FromUtf8(std::string_view utf8) { return Narrow(Decode(CP_UTF8, utf8)); }

std::wstring WideFromUtf8(std::string_view utf8) { return Decode(CP_UTF8, utf8); }

std::string Utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(std::size_t(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), bytes, nullptr, nullptr);
  return out;
}

std::optional<std::string> NarrowExactly(std::wstring_view text) {
  BOOL lacking = FALSE;
  std::string out = ToCp932(text, &lacking);
  // Best-fit mapping is off, so "ë" does not quietly become "e"; check the
  // way back as well, for characters that map without the default.
  if (lacking || Wide(out) != text) return std::nullopt;
  return out;
}

std::optional<std::string> Cp932PathOf(std::wstring_view path) {
  if (std::optional<std::string> exact = NarrowExactly(path)) return exact;
  const std::wstring full(path);
  const DWORD size = GetShortPathNameW(full.c_str(), nullptr, 0);
  if (size == 0) return std::nullopt;
  std::wstring shortPath(size, L'\0');
  const DWORD got = GetShortPathNameW(full.c_str(), shortPath.data(), size);
  // A result at or above the size means the buffer was too small for the short path, so it is
  // refused rather than taken in part.
  if (got == 0 || got >= size) return std::nullopt;
  shortPath.resize(got);
  return NarrowExactly(shortPath);
}

std::optional<std::wstring> FullPathOf(std::string_view cp932) {
  const std::wstring wide = Wide(cp932);
  std::wstring full(MAX_PATH, L'\0');
  DWORD n = GetFullPathNameW(wide.c_str(), DWORD(full.size()), full.data(), nullptr);
  // When MAX_PATH is too small, GetFullPathNameW returns the size needed, terminator included; the
  // buffer grows once to that size, and a second result at or above the size is still failure.
  if (n >= full.size()) {
    full.resize(n);
    n = GetFullPathNameW(wide.c_str(), DWORD(full.size()), full.data(), nullptr);
  }
  if (n == 0 || n >= full.size()) return std::nullopt;
  full.resize(n);
  return full;
}

}  // namespace gelmo::forms
