// The picture pipeline on the platform: picture files of any format the
// system's imaging component decodes, read upright and reduced as they are
// decoded, the dates photos were taken, screen captures, the folders' picture
// files, and the hand-off bitmaps written from a picture.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scr/forms/forms_win.h"
#include "scr/pictures/picture_orientation.h"
#include "scr/pictures/picture_shape.h"

namespace gelmo::pictures {

using forms::Picture;

// The longest side of a picture the program holds: more than a screen shows
// of it, and what the renderer's textures take.
constexpr int kLongestPictureSide = 2048;

// How a picture is loaded: pixels with alpha are laid over the back colour of
// the box that shows it, and a picture longer than `longestSide` is reduced
// to it once, keeping its shape.
struct PictureLoad {
  COLORREF background = RGB(0, 0, 0);
  int longestSide = kLongestPictureSide;
};

// Held by a thread that loads pictures beside the window thread, for as long
// as it does: at its end the thread's imaging factory and COM are released.
class PictureThread {
 public:
  PictureThread() = default;
  ~PictureThread();
  PictureThread(const PictureThread&) = delete;
  PictureThread& operator=(const PictureThread&) = delete;
};

// Loads a picture file of any format the system decodes (its first frame or
// page), upright by its orientation tag; null when it cannot, and the caller
// then changes nothing.  A clip file (IsClipFile) gives its first frame
// (LoadClipPicture).
std::shared_ptr<Picture> LoadPicture(const std::string& path, const PictureLoad& how = {});
// A clip's picture is at most this long on its longest side: the sheet on a
// screen shows no more of it, and each of its frames is converted and
// uploaded at that size while it plays.
constexpr int kLongestClipSide = 1024;
// A clip whose first frame has not come this long after it was opened is
// passed over: the decoder is let go, wherever it stalls.
constexpr int kClipOpenMs = 2000;
// The clip's first frame, upright by its container's rotation and reduced to
// at most kLongestClipSide, as LoadPicture gives a picture, read from the
// kept pictures of the user's own folder where the clip was read so before
// (and kept there once read); null where the system's Media Foundation
// cannot open the clip or give its first frame within kClipOpenMs.
std::shared_ptr<Picture> LoadClipPicture(const std::string& path, const PictureLoad& how);
// The shape the picture file shows in upright, from its headers alone (a few
// small reads, no decoder); unknown where the file cannot be opened.  Any
// thread may ask.
PictureShape PictureFileShape(const std::string& path);
// What a picture or clip file's headers tell, as the picture index keeps it.
struct PictureFacts {
  std::int32_t width = 0, height = 0;  // upright; 0 where the headers tell none
  std::optional<PhotoDate> taken;      // the Exif date taken, or the clip filmed, local time
};
// The file's facts from its headers alone (a few small reads, no decoder);
// nothing where the file cannot be opened.  Any thread may ask.
std::optional<PictureFacts> PictureFileFacts(const std::string& path);
// The same from picture bytes held in memory (a resource, for instance).
std::shared_ptr<Picture> LoadPictureFromMemory(const void* data, std::size_t size, const PictureLoad& how = {});
// The pixels of `source` from its top-left corner, reduced as a loaded picture is.
std::shared_ptr<Picture> CapturePicture(HDC source, int width, int height, int longestSide);
// The file extensions of every installed picture decoder, one text a decoder
// as it gives them (".jpeg,.jpe,.jpg,.jfif,.exif"); empty where there is none.
std::vector<std::string> PictureFileExtensions();
// The picture's pixels as a hand-off bitmap holds them: height rows of width
// blue-green-red pixels, bottom row first, each padded to 4 bytes; empty
// when they cannot be read.
std::vector<std::uint8_t> PictureRows(const Picture& picture);
// The picture at its own size as a 24-bit BMP file's bytes (the hand-off
// bitmap format); empty when its pixels cannot be read.
std::vector<std::uint8_t> BitmapFileOf(const Picture& picture);
// Writes that file, replacing it whole; false when it cannot.
bool SavePictureAsBitmap(const Picture& picture, const std::wstring& path);
// The date the photo in the file was taken, by its Exif block
// (PictureDateTaken), or the clip filmed, by its movie header (ReadVideoBoxes),
// else the date the file was last written, in the user's time zone; nothing
// when the file cannot be opened.
std::optional<PhotoDate> PictureDate(const std::string& path);
// A file a listing found, with what its folder's entry tells of it.
struct ListedFile {
  std::string path;             // code page 932, or the short form of a name it cannot hold
  std::uint64_t size = 0;       // in bytes
  std::uint64_t writeTime = 0;  // last written, in 100 ns since 1601
};
// Asked of each folder met under a listing's folder, by its name: true
// leaves it out, with everything in it.
using FolderFilter = std::function<bool(const std::wstring& name)>;
// Every file of the folder and of the folders in it whose extension is one of
// `extensions` (PictureExtensionsOf the decoders' lists, taken on the window
// thread, where the imaging factory lives), hidden and system files and
// folders left out, and links to folders never entered (they may lead back
// up), handed to `found` as it is met (a folder's own files before its
// folders'); stops when `found` answers false or after `limit` files.  A name
// code page 932 cannot hold comes out in its short (8.3) form, and is left
// out where the volume keeps none.  `leaveOut` (may be null) leaves folders
// out by their names.
void ListFiles(const std::string& folder, const std::vector<std::string>& extensions, std::size_t limit,
               const FolderFilter& leaveOut, const std::function<bool(const ListedFile&)>& found);
// The same, the paths alone.
void ListFiles(const std::string& folder, const std::vector<std::string>& extensions, std::size_t limit,
               const std::function<bool(const std::string&)>& found);
// The first picture of the folder (or of a folder in it) that can be read,
// among its first `limit` picture files; null when there is none.
std::shared_ptr<Picture> FirstPictureIn(const std::string& folder, std::size_t limit, const PictureLoad& how);
// The user's Pictures folder (the known folder), as code page 932 holds its
// path (or its short form); nothing where there is none or neither form can
// be stored.
std::optional<std::string> UserPicturesFolder();
// Whether a folder show of the folder finds a picture that can be read among
// its first `limit` picture files, judged without decoding one where the
// file's own headers tell (some decoders take the whole picture in as they
// open it: a 24-megapixel photo costs seconds): a format whose headers are
// read here, claiming a size the loader takes; a file in another format is
// decoded.
bool FolderHasPicture(const std::string& folder, std::size_t limit);

}  // namespace gelmo::pictures
