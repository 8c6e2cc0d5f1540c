// A clip's picture: its first frame, upright and reduced, which the show
// fades in and the renderer then plays the clip on, and which the preview
// and the next run show.  It is kept like a picture read ahead, so that a
// clip's decoder is opened once for its first frame whatever comes later.
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "scr/forms/program_win.h"
#include "scr/forms/text_win.h"
#include "scr/pictures/clip_frame.h"
#include "scr/pictures/clip_reader_win.h"
#include "scr/pictures/kept_picture_win.h"
#include "scr/pictures/picture_reduction.h"
#include "scr/pictures/pictures_win.h"

namespace gelmo::pictures {
namespace {

// The first frame as a bottom-up 32-bit bitmap (the rows the conversion
// writes), reduced to `longestSide` and turned by the container's rotation;
// null where the clip cannot be opened or gives no frame.
std::shared_ptr<Picture> DecodeFirstFrame(const std::string& path, int longestSide) {
  const ClipThread thread;
  if (!thread.ok()) return nullptr;
  const std::unique_ptr<ClipReader> reader = ClipReader::Open(forms::Wide(path));
  DecodedFrame frame;
  if (!reader || reader->Next(frame) != ClipReader::Read::kFrame) return nullptr;
  const std::optional<VideoBoxes> boxes = ReadClipBoxes(forms::Wide(path));
  const int rotation = boxes ? boxes->rotation : 0;
  const bool turned = rotation % 180 != 0;
  int width = 0, height = 0;
  ReducedSize(turned ? frame.height : frame.width, turned ? frame.width : frame.height, longestSide, &width, &height);
  if (width <= 0 || height <= 0) return nullptr;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom row first, as the conversion writes them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  if (!ConvertClipFrame(frame.View(), rotation, width, height, static_cast<std::uint8_t*>(bits))) {
    DeleteObject(bitmap);
    return nullptr;
  }
  GdiFlush();
  return std::make_shared<Picture>(bitmap);
}

// What a decoding thread hands back; the thread may outlive the wait for it.
struct FirstFrame {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  std::shared_ptr<Picture> picture;
};

}  // namespace

std::shared_ptr<Picture> LoadClipPicture(const std::string& path, const PictureLoad& how) {
  // Kept at kLongestClipSide whoever asks: the preview's smaller picture is
  // reduced from the kept one, with no decoder.
  const PictureLoad keptHow{how.background, kLongestClipSide};
  const std::wstring keptFolder = forms::ProgramUserFolder(forms::UserFolder::kLocal);
  const std::optional<KeptRecord> record = KeptRecordOf(path, keptHow);  // before the file is read
  if (record)
    if (std::optional<std::vector<std::uint8_t>> kept = KeptBitmap(keptFolder, *record))
      if (std::shared_ptr<Picture> picture = LoadPictureFromMemory(kept->data(), kept->size(), how)) return picture;
  // A decoder may stall on a damaged file, and nothing can stop it: it runs on
  // a thread of its own, which is let go after kClipOpenMs, so that the show
  // passes the clip over and goes on.
  auto result = std::make_shared<FirstFrame>();
  std::thread([result, path] {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    std::shared_ptr<Picture> picture = DecodeFirstFrame(path, kLongestClipSide);
    const std::lock_guard<std::mutex> lock(result->mutex);
    result->picture = std::move(picture);
    result->finished = true;
    result->done.notify_all();
  }).detach();
  std::shared_ptr<Picture> picture;
  {
    std::unique_lock<std::mutex> lock(result->mutex);
    if (!result->done.wait_for(lock, std::chrono::milliseconds(kClipOpenMs), [&] { return result->finished; }))
      return nullptr;
    picture = std::move(result->picture);
  }
  if (!picture) return nullptr;
  const std::vector<std::uint8_t> bitmap = BitmapFileOf(*picture);
  if (record && !bitmap.empty()) KeepBitmap(keptFolder, *record, bitmap);
  if (how.longestSide >= kLongestClipSide || bitmap.empty()) return picture;
  return LoadPictureFromMemory(bitmap.data(), bitmap.size(), how);
}

}  // namespace gelmo::pictures
