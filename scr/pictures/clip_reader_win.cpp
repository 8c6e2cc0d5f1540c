#include "scr/pictures/clip_reader_win.h"

#include <mfapi.h>
#include <mferror.h>
#include <mfidl.h>
#include <mfreadwrite.h>

#include <algorithm>
#include <cstring>

#include "scr/pictures/com_win.h"

namespace gelmo::pictures {
namespace {

// The formats asked of the decoder, in turn: NV12 is what the decoders give
// without a conversion of their own; IYUV is I420 under another name.
struct OfferedFormat {
  const GUID* subtype;
  FrameFormat format;
};
const OfferedFormat kFormats[] = {{&MFVideoFormat_NV12, FrameFormat::kNV12},
                                  {&MFVideoFormat_I420, FrameFormat::kI420},
                                  {&MFVideoFormat_IYUV, FrameFormat::kI420},
                                  {&MFVideoFormat_YV12, FrameFormat::kYV12},
                                  {&MFVideoFormat_YUY2, FrameFormat::kYUY2}};

// A stream that gives nothing but ticks this long counts as broken off.
constexpr double kMostSecondsOfTicks = 2.0;
// A media source not made in this time is not waited for: Wine's GStreamer
// never ends the making of one for an MP4 cut off inside its frames.  Well
// within the 2 s after which the show passes a clip over.
constexpr DWORD kMostMillisecondsToOpen = 1500;

// The end of the source resolver's asynchronous making of a media source:
// the source, or its failure, and an event set then.  Reference counted, as
// the resolver holds it for as long as the making runs, which may be longer
// than its caller waits.
class SourceMade final : public IMFAsyncCallback {
 public:
  explicit SourceMade(IMFSourceResolver* resolver) : resolver_(resolver), done_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    resolver_->AddRef();
  }
  HANDLE done() const { return done_; }
  // The source made, once done() is set; null where it failed.
  IMFMediaSource* TakeSource() {
    IMFMediaSource* source = source_;
    source_ = nullptr;
    return source;
  }

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IMFAsyncCallback) {
      *out = static_cast<IMFAsyncCallback*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ULONG(InterlockedIncrement(&references_)); }
  STDMETHODIMP_(ULONG) Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return ULONG(left);
  }
  STDMETHODIMP GetParameters(DWORD*, DWORD*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(IMFAsyncResult* result) override {
    MF_OBJECT_TYPE type = MF_OBJECT_INVALID;
    IUnknown* made = nullptr;
    if (SUCCEEDED(resolver_->EndCreateObjectFromByteStream(result, &type, &made)) && made) {
      made->QueryInterface(IID_IMFMediaSource, reinterpret_cast<void**>(&source_));
      made->Release();
    }
    SetEvent(done_);
    return S_OK;
  }

 private:
  ~SourceMade() {
    if (source_) {
      source_->Shutdown();
      source_->Release();
    }
    resolver_->Release();
    CloseHandle(done_);
  }
  LONG references_ = 1;
  IMFSourceResolver* resolver_;
  HANDLE done_;
  IMFMediaSource* source_ = nullptr;
};

}  // namespace

ClipThread::ClipThread() {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  comStarted_ = SUCCEEDED(com);
  // A thread already in the other apartment (a caller's own) reads clips all
  // the same: the source reader in its synchronous mode takes either.
  if (FAILED(com) && com != RPC_E_CHANGED_MODE) return;
  ok_ = SUCCEEDED(MFStartup(MF_VERSION, MFSTARTUP_LITE));
}

ClipThread::~ClipThread() {
  if (ok_) MFShutdown();
  if (comStarted_) CoUninitialize();
}

struct ClipReader::Detail {
  Com<IMFSourceReader> reader;
  DWORD stream = 0;
  FrameFormat format = FrameFormat::kNV12;
  // The frames' layout in the decoder's buffer (a decoder may pad the rows
  // and the height: 1080 rows stored as 1088), and the part of it shown.
  int bufferWidth = 0, bufferHeight = 0, stride = 0;
  int left = 0, top = 0, width = 0, height = 0;

  bool ReadType();
  bool CopyFrame(IMFSample* sample, DecodedFrame& frame) const;
};

// The current output type's size, stride and shown area.
bool ClipReader::Detail::ReadType() {
  Com<IMFMediaType> type;
  if (FAILED(reader->GetCurrentMediaType(stream, type.Out()))) return false;
  GUID subtype = {};
  if (FAILED(type->GetGUID(MF_MT_SUBTYPE, &subtype))) return false;
  const auto offered = std::find_if(std::begin(kFormats), std::end(kFormats),
                                    [&](const OfferedFormat& f) { return *f.subtype == subtype; });
  if (offered == std::end(kFormats)) return false;
  format = offered->format;
  UINT32 w = 0, h = 0;
  if (FAILED(MFGetAttributeSize(type.get(), MF_MT_FRAME_SIZE, &w, &h)) || w == 0 || h == 0 || w > 16384 ||
      h > 16384)
    return false;
  bufferWidth = int(w);
  bufferHeight = int(h);
  // Windows gives the stride where the rows are padded; Wine gives none and
  // packs them (a YUY2 row is two bytes a pixel).
  UINT32 stride32 = 0;
  const int packed = format == FrameFormat::kYUY2 ? bufferWidth * 2 : bufferWidth;
  stride = SUCCEEDED(type->GetUINT32(MF_MT_DEFAULT_STRIDE, &stride32)) && int(stride32) >= packed ? int(stride32)
                                                                                                    : packed;
  left = top = 0;
  width = bufferWidth;
  height = bufferHeight;
  MFVideoArea area = {};
  UINT32 got = 0;
  if (SUCCEEDED(type->GetBlob(MF_MT_MINIMUM_DISPLAY_APERTURE, reinterpret_cast<UINT8*>(&area), sizeof area, &got)) &&
      got == sizeof area) {
    // Whole, even offsets (the chroma is halved) within the buffer.
    const int x = area.OffsetX.value & ~1, y = area.OffsetY.value & ~1;
    if (x >= 0 && y >= 0 && area.Area.cx > 0 && area.Area.cy > 0 && x + area.Area.cx <= bufferWidth &&
        y + area.Area.cy <= bufferHeight)
      left = x, top = y, width = int(area.Area.cx), height = int(area.Area.cy);
  }
  // An even width: the chroma's samples each cover two pixels across.
  width = std::max(2, width & ~1);
  return width <= bufferWidth;
}

// The shown area of the sample's frame, into `frame` in the same format at a
// packed stride.
bool ClipReader::Detail::CopyFrame(IMFSample* sample, DecodedFrame& frame) const {
  Com<IMFMediaBuffer> buffer;
  if (FAILED(sample->ConvertToContiguousBuffer(buffer.Out()))) return false;
  // A buffer with a 2-D view says its own pitch (Windows' decoders pad rows).
  Com<IMF2DBuffer> flat;
  BYTE* data = nullptr;
  LONG pitch = 0;
  DWORD length = 0;
  bool locked2d = false;
  if (SUCCEEDED(buffer->QueryInterface(IID_IMF2DBuffer, reinterpret_cast<void**>(flat.Out()))) &&
      SUCCEEDED(flat->Lock2D(&data, &pitch))) {
    locked2d = true;
    if (pitch <= 0 || FAILED(buffer->GetCurrentLength(&length))) {
      flat->Unlock2D();
      return false;
    }
  } else if (FAILED(buffer->Lock(&data, nullptr, &length))) {
    return false;
  }
  const int rowStride = locked2d ? int(pitch) : stride;
  const std::size_t need = ClipFrameBytes(format, bufferWidth, bufferHeight, rowStride);
  bool ok = need != 0 && length >= need;
  if (ok) {
    frame.format = format;
    frame.width = width;
    frame.height = height;
    const bool yuy2 = format == FrameFormat::kYUY2;
    const int rowBytes = yuy2 ? width * 2 : width;
    frame.stride = rowBytes;
    frame.bytes.resize(ClipFrameBytes(format, width, height, rowBytes));
    std::uint8_t* out = frame.bytes.data();
    // Plane by plane: its start in the buffer, its stride there and here,
    // and the shown area's offset, rows and bytes within it.
    auto copyPlane = [&](const BYTE* plane, int from, int to, int x, int y, int rows, int bytes) {
      for (int r = 0; r < rows; ++r, out += to) std::memcpy(out, plane + std::size_t(y + r) * from + x, bytes);
    };
    const int xBytes = yuy2 ? left * 2 : left;
    copyPlane(data, rowStride, rowBytes, xBytes, top, height, rowBytes);
    const BYTE* chroma = data + std::size_t(rowStride) * bufferHeight;
    const int chromaRows = (height + 1) / 2;
    if (format == FrameFormat::kNV12) {
      copyPlane(chroma, rowStride, rowBytes, left, top / 2, chromaRows, (width + 1) / 2 * 2);
    } else if (!yuy2) {  // I420, YV12: two planes of half the stride
      const int half = rowStride / 2, halfOut = rowBytes / 2;
      copyPlane(chroma, half, halfOut, left / 2, top / 2, chromaRows, (width + 1) / 2);
      copyPlane(chroma + std::size_t(half) * ((bufferHeight + 1) / 2), half, halfOut, left / 2, top / 2, chromaRows,
                (width + 1) / 2);
    }
  }
  if (locked2d)
    flat->Unlock2D();
  else
    buffer->Unlock();
  return ok;
}

std::unique_ptr<ClipReader> ClipReader::Open(const std::wstring& path) {
  // Through a byte stream of the file itself: a URL would take '#' and '%'
  // in a folder's name for a fragment and an escape.
  Com<IMFByteStream> stream;
  if (FAILED(MFCreateFile(MF_ACCESSMODE_READ, MF_OPENMODE_FAIL_IF_NOT_EXIST, MF_FILEFLAGS_NONE, path.c_str(),
                          stream.Out())))
    return nullptr;
  // The file's name helps the source resolver to the right container.
  Com<IMFAttributes> streamAttributes;
  if (SUCCEEDED(stream->QueryInterface(IID_IMFAttributes, reinterpret_cast<void**>(streamAttributes.Out()))))
    streamAttributes->SetString(MF_BYTESTREAM_ORIGIN_NAME, path.c_str());
  // The media source made asynchronously, and waited for a bounded time.
  Com<IMFSourceResolver> resolver;
  if (FAILED(MFCreateSourceResolver(resolver.Out()))) return nullptr;
  SourceMade* made = new SourceMade(resolver.get());
  Com<IUnknown> cancel;
  Com<IMFMediaSource> source;
  if (SUCCEEDED(resolver->BeginCreateObjectFromByteStream(stream.get(), path.c_str(), MF_RESOLUTION_MEDIASOURCE,
                                                          nullptr, cancel.Out(), made, nullptr))) {
    if (WaitForSingleObject(made->done(), kMostMillisecondsToOpen) == WAIT_OBJECT_0)
      *source.Out() = made->TakeSource();
    else if (cancel)
      resolver->CancelObjectCreation(cancel.get());
  }
  made->Release();
  if (!source) return nullptr;
  std::unique_ptr<ClipReader> clip(new ClipReader);
  clip->detail_ = std::make_unique<Detail>();
  Detail& d = *clip->detail_;
  if (FAILED(MFCreateSourceReaderFromMediaSource(source.get(), nullptr, d.reader.Out()))) {
    source->Shutdown();
    return nullptr;
  }
  // The first video stream alone: the sound and any other stream never decoded.
  d.reader->SetStreamSelection(DWORD(MF_SOURCE_READER_ALL_STREAMS), FALSE);
  bool found = false;
  for (DWORD i = 0; i < 64 && !found; ++i) {
    Com<IMFMediaType> native;
    const HRESULT hr = d.reader->GetNativeMediaType(i, 0, native.Out());
    if (hr == MF_E_INVALIDSTREAMNUMBER) break;
    GUID major = {};
    if (SUCCEEDED(hr) && SUCCEEDED(native->GetMajorType(&major)) && major == MFMediaType_Video)
      d.stream = i, found = true;
  }
  if (!found || FAILED(d.reader->SetStreamSelection(d.stream, TRUE))) return nullptr;
  bool decodes = false;
  for (const OfferedFormat& offered : kFormats) {
    Com<IMFMediaType> wanted;
    if (FAILED(MFCreateMediaType(wanted.Out()))) return nullptr;
    wanted->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Video);
    wanted->SetGUID(MF_MT_SUBTYPE, *offered.subtype);
    if (SUCCEEDED(d.reader->SetCurrentMediaType(d.stream, nullptr, wanted.get()))) {
      decodes = true;
      break;
    }
  }
  if (!decodes || !d.ReadType()) return nullptr;
  PROPVARIANT duration;
  PropVariantInit(&duration);
  if (SUCCEEDED(d.reader->GetPresentationAttribute(DWORD(MF_SOURCE_READER_MEDIASOURCE), MF_PD_DURATION, &duration)) &&
      duration.vt == VT_UI8)
    clip->seconds_ = double(duration.uhVal.QuadPart) / 1e7;
  PropVariantClear(&duration);
  return clip;
}

ClipReader::~ClipReader() = default;

ClipReader::Read ClipReader::Next(DecodedFrame& frame) {
  Detail& d = *detail_;
  const ULONGLONG started = GetTickCount64();
  for (;;) {
    DWORD stream = 0, flags = 0;
    LONGLONG stamp = 0;
    Com<IMFSample> sample;
    if (FAILED(d.reader->ReadSample(d.stream, 0, &stream, &flags, &stamp, sample.Out())) ||
        (flags & MF_SOURCE_READERF_ERROR))
      return Read::kError;
    if (flags & MF_SOURCE_READERF_CURRENTMEDIATYPECHANGED)
      if (!d.ReadType()) return Read::kError;
    if (sample) {
      if (!d.CopyFrame(sample.get(), frame)) return Read::kError;
      frame.seconds = double(stamp) / 1e7;
      return Read::kFrame;
    }
    if (flags & MF_SOURCE_READERF_ENDOFSTREAM) return Read::kEnd;
    // A stream tick or a gap: the next sample, but not for ever.
    if (double(GetTickCount64() - started) / 1000.0 > kMostSecondsOfTicks) return Read::kError;
  }
}

namespace {

// A clip file's bytes for the box reader, read through its handle.
class HandleBytes final : public PictureBytes {
 public:
  HandleBytes(HANDLE file, std::uint64_t size) : file_(file), size_(size) {}
  std::uint64_t Size() const override { return size_; }
  std::size_t ReadAt(std::uint64_t offset, void* dst, std::size_t n) const override {
    if (offset >= size_) return 0;
    OVERLAPPED at = {};
    at.Offset = DWORD(offset);
    at.OffsetHigh = DWORD(offset >> 32);
    DWORD got = 0;
    const DWORD want = DWORD(std::min<std::uint64_t>({n, size_ - offset, 1u << 30}));
    return ReadFile(file_, dst, want, &got, &at) ? got : 0;
  }

 private:
  HANDLE file_;
  std::uint64_t size_;
};

}  // namespace

std::optional<VideoBoxes> ReadClipBoxes(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  LARGE_INTEGER size = {};
  std::optional<VideoBoxes> boxes;
  if (GetFileSizeEx(file, &size)) boxes = ReadVideoBoxes(HandleBytes(file, std::uint64_t(size.QuadPart)));
  CloseHandle(file);
  return boxes;
}

}  // namespace gelmo::pictures
