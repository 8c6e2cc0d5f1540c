#include <windows.h>

#include "renderer/clip_player_win.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "renderer/bitmap_file.h"
#include "renderer/gl.h"
#include "renderer/scene.h"
#include "renderer/worker_thread.h"
#include "scr/forms/program_names.h"
#include "scr/forms/text_win.h"
#include "scr/pictures/clip_reader_win.h"

namespace gelmo {

std::optional<ClipRecord> ReadClipRecordFile(const std::string& utf8Path) {
  std::unique_ptr<ByteSource> file = OpenBitmapFile(utf8Path.c_str());
  if (!file || file->Size() > 8192) return std::nullopt;
  std::string text(std::size_t(file->Size()), '\0');
  text.resize(file->Read(text.data(), text.size()));
  return ParseClipRecord(text);
}

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Frames converted ahead of the one shown: enough to ride out a long frame
// of the loop, few enough to keep the memory small (a frame is a texture
// level, up to 4 MiB).
constexpr std::size_t kFramesAhead = 3;
// With this many ready the conversion rests between rows, as the picture
// reading does, so that the GL's threads keep their cores; with fewer it
// runs at full speed to catch up.
constexpr std::size_t kFramesBeforeResting = 2;
constexpr auto kConvertWork = std::chrono::milliseconds(2), kConvertRest = std::chrono::milliseconds(4);

struct ReadyFrame {
  double seconds = 0;  // from the clip's first frame
  std::vector<std::uint8_t> bgra;
};

// One clip to decode, shared by the player and the clip thread (which may be
// let go with it while it hangs in a decoder).
struct ClipJob {
  std::size_t monitor = 0;
  ClipRecord record;
  int width = 0, height = 0;  // the texture level the frames are made for
  std::mutex mutex;
  std::condition_variable room;  // a frame taken, or the job stopped
  // Guarded by the mutex:
  std::deque<ReadyFrame> ready;
  std::vector<std::vector<std::uint8_t>> spare;  // buffers shown, to be used again
  bool stop = false;      // the player wants no more frames
  bool ended = false;     // the reader gave its last frame
  bool failed = false;    // it could not be opened, or its stream broke off
  double frameSeconds = 1 / 30.0;
};

// What the clip threads count, for the benchmark (shared with threads let go).
struct ThreadCounts {
  std::mutex mutex;
  long decoded = 0;
  double convertSeconds = 0, longestConvert = 0;
};

// One thread reading clips, one after the other.
class ClipDecoder {
 public:
  explicit ClipDecoder(std::shared_ptr<ThreadCounts> counts) : shared_(std::make_shared<Shared>()) {
    shared_->counts = std::move(counts);
    thread_ = std::thread(Loop, shared_);
  }
  // Ends the thread: waited for a moment, else let go (it holds all it
  // uses), so that a decoder that hangs holds no one.
  ~ClipDecoder() {
    if (!thread_.joinable()) return;
    std::unique_lock<std::mutex> lock(shared_->mutex);
    End();
    const bool finished = shared_->done.wait_for(lock, std::chrono::seconds(1), [&] { return shared_->finished; });
    lock.unlock();
    if (finished)
      thread_.join();
    else
      thread_.detach();
  }
  // Lets the thread go at once, hanging in its decoder: it ends by itself
  // if ever the decoder comes back.
  void LetGo() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    End();
    thread_.detach();
  }
  ClipDecoder(const ClipDecoder&) = delete;
  ClipDecoder& operator=(const ClipDecoder&) = delete;

  // The job read next, once the one being read (if any) stops or ends; a
  // job given before and not begun is dropped.
  void Give(const std::shared_ptr<ClipJob>& job) {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    StopJob(shared_->next);
    shared_->next = job;
    shared_->wake.notify_all();
  }
  // How long the thread has been in one call of its reader; 0 outside.
  double SecondsInRead() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->inRead ? SecondsSince(shared_->readSince) : 0.0;
  }
  // The job in the thread's hands, and the one given to follow it.
  std::shared_ptr<ClipJob> Current() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->current;
  }
  std::shared_ptr<ClipJob> TakeNext() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return std::move(shared_->next);
  }
  // With the mutex held.
  void End() {
    shared_->ending = true;
    StopJob(shared_->next);
    StopJob(shared_->current);
    shared_->wake.notify_all();
  }
  static void StopJob(const std::shared_ptr<ClipJob>& job) {
    if (!job) return;
    std::lock_guard<std::mutex> lock(job->mutex);
    job->stop = true;
    job->room.notify_all();
  }

 private:
  struct Shared {
    std::mutex mutex;
    std::condition_variable wake, done;
    std::shared_ptr<ClipJob> current, next;
    bool ending = false, finished = false;
    bool inRead = false;
    Clock::time_point readSince;
    std::shared_ptr<ThreadCounts> counts;
  };

  // A call of the reader (opening, a frame, letting go), timed for the stall watch.
  template <typename Call>
  static auto Timed(Shared& s, Call call) {
    {
      std::lock_guard<std::mutex> lock(s.mutex);
      s.inRead = true;
      s.readSince = Clock::now();
    }
    auto result = call();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.inRead = false;
    return result;
  }

  static void Loop(std::shared_ptr<Shared> s) {
    // Below the frame loop and the GL's threads (Windows keeps it; Wine does
    // not, hence the rests).
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    {
      pictures::ClipThread media;
      for (;;) {
        std::shared_ptr<ClipJob> job;
        {
          std::unique_lock<std::mutex> lock(s->mutex);
          s->current.reset();
          s->wake.wait(lock, [&] { return s->ending || s->next; });
          if (s->ending) break;
          job = s->current = std::move(s->next);
        }
        if (media.ok()) Read(*s, *job);
        std::lock_guard<std::mutex> lock(job->mutex);
        if (!media.ok()) job->failed = true;
        job->ended = true;
      }
    }
    std::lock_guard<std::mutex> lock(s->mutex);
    s->finished = true;
    s->done.notify_all();
  }

  static void Read(Shared& s, ClipJob& job) {
    const std::wstring path = forms::WideFromUtf8(job.record.path);
    const std::optional<VideoBoxes> boxes = Timed(s, [&] { return pictures::ReadClipBoxes(path); });
    const int rotation = boxes ? boxes->rotation : 0;
    std::unique_ptr<pictures::ClipReader> reader = Timed(s, [&] { return pictures::ClipReader::Open(path); });
    if (!reader) {
      std::lock_guard<std::mutex> lock(job.mutex);
      job.failed = true;
      return;
    }
    pictures::DecodedFrame frame;
    PacedWork paced(kConvertWork, kConvertRest);
    std::atomic<std::size_t> readyCount{0};
    double firstStamp = -1, lastStamp = -1;
    for (;;) {
      std::vector<std::uint8_t> bgra;
      {
        std::unique_lock<std::mutex> lock(job.mutex);
        job.room.wait(lock, [&] { return job.stop || job.ready.size() < kFramesAhead; });
        if (job.stop) break;
        if (!job.spare.empty()) bgra = std::move(job.spare.back()), job.spare.pop_back();
        readyCount = job.ready.size();
      }
      const pictures::ClipReader::Read read = Timed(s, [&] { return reader->Next(frame); });
      if (read != pictures::ClipReader::Read::kFrame) {
        std::lock_guard<std::mutex> lock(job.mutex);
        job.failed = read == pictures::ClipReader::Read::kError;
        break;
      }
      bgra.resize(std::size_t(job.width) * std::size_t(job.height) * 4);
      const Clock::time_point convertStart = Clock::now();
      Clock::duration rested{};
      const bool converted = ConvertClipFrame(frame.View(), rotation, job.width, job.height, bgra.data(), [&] {
        if (readyCount < kFramesBeforeResting) return;
        const Clock::time_point before = Clock::now();
        paced();
        rested += Clock::now() - before;
      });
      const double convertSeconds = std::chrono::duration<double>(Clock::now() - convertStart - rested).count();
      {
        std::lock_guard<std::mutex> lock(s.counts->mutex);
        ++s.counts->decoded;
        s.counts->convertSeconds += convertSeconds;
        s.counts->longestConvert = std::max(s.counts->longestConvert, convertSeconds);
      }
      std::lock_guard<std::mutex> lock(job.mutex);
      if (!converted) {
        job.failed = true;
        break;
      }
      if (firstStamp < 0) firstStamp = frame.seconds;
      if (lastStamp >= 0 && frame.seconds > lastStamp) job.frameSeconds = frame.seconds - lastStamp;
      lastStamp = frame.seconds;
      job.ready.push_back({frame.seconds - firstStamp, std::move(bgra)});
    }
    // Letting go of the reader is timed too: a stream stuck in its decoder
    // may hold its end.
    Timed(s, [&] {
      reader.reset();
      return true;
    });
  }

  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

LARGE_INTEGER Counter() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now;
}

}  // namespace

struct ClipPlayer::Detail {
  std::shared_ptr<ThreadCounts> counts = std::make_shared<ThreadCounts>();
  std::unique_ptr<ClipDecoder> decoder;  // made when first needed, and again after one hung
  std::shared_ptr<ClipJob> prepared, playing;
  ClipClock clock;
  double lastShown = -1;
  double lastFrame = -1;  // g_time of the frame loop's last turn while a clip played
  ClipPlayStats stats;
  double uploadSeconds = 0;
  double counterFrequency = 1;

  ClipDecoder& Decoder() {
    if (!decoder) decoder = std::make_unique<ClipDecoder>(counts);
    return *decoder;
  }
  static void Stop(const std::shared_ptr<ClipJob>& job) { ClipDecoder::StopJob(job); }
  // The saver is told that the clip on `monitor` is over: it changes that
  // monitor's picture at once.
  static void TellSaver(std::size_t monitor, bool played) {
    if (HWND saver = FindWindowW(nullptr, forms::Wide(kSaverCaption).c_str()))
      PostMessageW(saver, RegisterWindowMessageW(forms::Wide(kClipEndedMessage).c_str()), WPARAM(monitor),
                   LPARAM(played ? 1 : 0));
  }
  void Upload(const ReadyFrame& frame, const ClipJob& job);
};

void ClipPlayer::Detail::Upload(const ReadyFrame& frame, const ClipJob& job) {
  const LARGE_INTEGER start = Counter();
  MonitorSheetTexture(job.monitor).Bind();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, job.width, job.height, GL_BGRA_EXT, GL_UNSIGNED_BYTE, frame.bgra.data());
  const double seconds = double(Counter().QuadPart - start.QuadPart) / counterFrequency;
  uploadSeconds += seconds;
  stats.longestUploadMs = std::max(stats.longestUploadMs, 1000 * seconds);
}

ClipPlayer::ClipPlayer() : detail_(std::make_unique<Detail>()) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  detail_->counterFrequency = double(frequency.QuadPart);
}

ClipPlayer::~ClipPlayer() {
  detail_->Stop(detail_->playing);
  detail_->Stop(detail_->prepared);
}

void ClipPlayer::StartThread() { detail_->Decoder(); }

void ClipPlayer::Prepare(std::size_t monitor, const ClipRecord& record, int width, int height) {
  Detail& d = *detail_;
  DropPrepared();
  if (width <= 0 || height <= 0) return;
  auto job = std::make_shared<ClipJob>();
  job->monitor = monitor;
  job->record = record;
  job->width = width;
  job->height = height;
  d.prepared = job;
  d.Decoder().Give(job);
}

void ClipPlayer::DropPrepared() {
  Detail& d = *detail_;
  d.Stop(d.prepared);
  d.prepared.reset();
}

void ClipPlayer::Begin(double now, bool paused) {
  Detail& d = *detail_;
  if (!d.prepared) return;
  d.Stop(d.playing);
  d.playing = std::move(d.prepared);
  d.clock.Start(now, paused);
  d.lastShown = -1;
  d.lastFrame = now;
  ++d.stats.clips;
  // The texture's lower levels hold the first frame: while the clip plays
  // only the first level is drawn from, and only it is uploaded.
  const BitmapTexture& texture = MonitorSheetTexture(d.playing->monitor);
  texture.Bind();
  GLint width = 0, height = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  if (texture.textureId == 0 || width != d.playing->width || height != d.playing->height) {
    // Not the texture the frames were made for (its picture could not be
    // read): the clip cannot be shown.
    Detail::TellSaver(d.playing->monitor, false);
    d.Stop(d.playing);
    d.playing.reset();
    return;
  }
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLfloat>(GL_LINEAR));
}

void ClipPlayer::StopOn(std::size_t monitor) {
  Detail& d = *detail_;
  if (d.playing && d.playing->monitor == monitor) {
    d.Stop(d.playing);
    d.playing.reset();
  }
}

void ClipPlayer::SetPaused(bool paused, double now) { detail_->clock.SetPaused(paused, now); }

bool ClipPlayer::Playing() const { return detail_->playing != nullptr; }

void ClipPlayer::Advance(double now) {
  Detail& d = *detail_;
  if (!d.decoder) return;
  // A decoder that has not come back for 2 s hangs: its thread is let go
  // with the clip it held, and a new thread serves the clip prepared next.
  const double inRead = d.decoder->SecondsInRead();
  if (inRead >= kClipStallSeconds) {
    const std::shared_ptr<ClipJob> stuck = d.decoder->Current();
    std::shared_ptr<ClipJob> next = d.decoder->TakeNext();
    d.decoder->LetGo();
    d.decoder.reset();
    if (stuck) {
      std::lock_guard<std::mutex> lock(stuck->mutex);
      stuck->failed = true;
    }
    if (next && next == d.prepared) d.Decoder().Give(next);
  }
  if (!d.playing) return;
  ClipJob& job = *d.playing;
  const double t = d.clock.At(now);
  if (now > d.lastFrame) d.stats.longestFrameMs = std::max(d.stats.longestFrameMs, 1000 * (now - d.lastFrame));
  d.lastFrame = now;
  // The newest frame whose time has come is taken; those before it are
  // passed over, their buffers kept for the frames to come.
  ReadyFrame shown;
  std::size_t due = 0;
  ClipProgress progress;
  progress.t = t;
  progress.most = job.record.seconds;
  {
    std::lock_guard<std::mutex> lock(job.mutex);
    std::deque<double> times;
    for (const ReadyFrame& frame : job.ready) times.push_back(frame.seconds);
    due = FramesDue(times, t);
    for (std::size_t i = 0; i < due; ++i) {
      if (i + 1 == due)
        shown = std::move(job.ready.front());
      else
        job.spare.push_back(std::move(job.ready.front().bgra));
      job.ready.pop_front();
    }
    if (due > 0) job.room.notify_all();
    progress.readerEnded = job.ended;
    progress.readerFailed = job.failed;
    progress.waiting = job.ready.size();
    progress.frameSeconds = job.frameSeconds;
  }
  if (due > 0) {
    d.Upload(shown, job);
    d.lastShown = shown.seconds;
    ++d.stats.shown;
    d.stats.skipped += long(due - 1);
    std::lock_guard<std::mutex> lock(job.mutex);
    job.spare.push_back(std::move(shown.bgra));
  }
  progress.lastShown = d.lastShown;
  if (d.decoder && d.decoder->Current() == d.playing) progress.secondsInRead = d.decoder->SecondsInRead();
  const ClipEnd end = ClipEndAt(progress);
  if (end == ClipEnd::kPlaying) return;
  // Over: the sheet keeps the frame shown last, and the saver moves on.
  Detail::TellSaver(job.monitor, end == ClipEnd::kPlayed);
  ++d.stats.ended;
  Detail::Stop(d.playing);
  d.playing.reset();
}

ClipPlayStats ClipPlayer::Stats() const {
  const Detail& d = *detail_;
  ClipPlayStats stats = d.stats;
  std::lock_guard<std::mutex> lock(d.counts->mutex);
  stats.decoded = d.counts->decoded;
  stats.convertMs = d.counts->decoded > 0 ? 1000 * d.counts->convertSeconds / double(d.counts->decoded) : 0;
  stats.longestConvertMs = 1000 * d.counts->longestConvert;
  stats.uploadMs = stats.shown > 0 ? 1000 * d.uploadSeconds / double(stats.shown) : 0;
  return stats;
}

}  // namespace gelmo
