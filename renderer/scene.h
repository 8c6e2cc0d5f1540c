// The animated scene: a turning backdrop tiled 2 x 2 with the background bitmap,
// in front of it a translucent, wobbling 33 x 33-point sheet carrying the
// object picture, and over both the caption and the clock bitmaps in corners
// of the view.  Everything drawn is a pure function of g_time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "renderer/bitmap_texture.h"
#include "renderer/gl.h"
#include "renderer/overlay.h"
#include "renderer/screen_layout.h"

namespace gelmo {

constexpr int kSheetPoints = 33;  // grid points along each side of the sheet

// The hand-off bitmaps where savers before the per-user folder wrote them,
// and where the renderer reads them when the saver names no folder.
constexpr const char kBackdropBitmapPath[] = "C:\\Gelmo02.BMP";
constexpr const char kSheetBitmapPath[] = "C:\\Gelmo01.BMP";
// The caption of the first monitor's picture and the first viewport's clock,
// under the same rule (no saver before them wrote any).
constexpr const char kCaptionBitmapPath[] = "C:\\Gelmo03.BMP";
constexpr const char kClockBitmapPath[] = "C:\\Gelmo04.BMP";
// The clip a sheet picture is the first frame of, beside it (ClipRecord).
constexpr const char kClipRecordPath[] = "C:\\Gelmo05.txt";
// The folder the saver named for the hand-off bitmaps (UTF-8, the file calls
// take their paths so); empty: the paths above.
extern std::string g_handOffFolder;
// A hand-off bitmap's path: one of the paths above itself, or its file name
// in g_handOffFolder.
std::string HandOffPath(const char* rootPath);

// Process-wide state shared by the window and the scene.
// Seconds since the clock started; set at every repaint.  A double: a float
// of seconds coarsens to 7.8 ms steps after a day and 62 ms after a week.
extern double g_time;
extern std::int32_t g_clientWidth;
extern std::int32_t g_clientHeight;
extern float g_heights[kSheetPoints][kSheetPoints];
extern BitmapTexture g_backdropTexture;
extern BitmapTexture g_sheetTexture;
// A change of picture: the texture the sheet changes to (between changes, the
// one it showed before, kept for the next), and how far it has faded in over
// the old one (0 not at all, 1 wholly).  Above 0 only during a change.
extern BitmapTexture g_nextSheetTexture;
extern float g_sheetFade;
// Fill mode with a picture per monitor: the sheet textures of the monitors
// after the first, in layout order (entry 0 is the second monitor's), and
// the monitor a change is fading in on.  A monitor whose texture holds no
// picture shows the first monitor's, g_sheetTexture; a change of the first
// monitor fades in on those too.
extern std::vector<std::unique_ptr<BitmapTexture>> g_monitorSheetTextures;
extern std::size_t g_changingMonitor;
// The sheet texture of monitor `index`, whether or not it holds a picture
// (the first monitor's, g_sheetTexture, for an index with none).
BitmapTexture& MonitorSheetTexture(std::size_t index);
// True when monitor `index` shows the first monitor's picture: the first
// itself, and any without a texture of its own (none made, or its bitmap
// unreadable).
bool ShowsFirstPicture(std::size_t index);
// True when the change in progress (on g_changingMonitor) fades in on
// monitor `index`: its own change, or the first's where it shows the first's
// picture.
bool FadesWithChange(std::size_t index);

// The sheet keeps its picture's own proportions (the "/aspect" switch, and
// the preview's setting); false: every picture spans the square sheet.
extern bool g_keepProportions;
// How far the sheet reaches along x (the picture's width) and along y (its
// height), as shares of the square sheet's 4 units.
struct SheetShape {
  float x = 1.0f, y = 1.0f;
  bool operator==(const SheetShape& o) const { return x == o.x && y == o.y; }
};
// A picture of width x height on the sheet: its longer side spans the whole
// sheet, its shorter side its share.  The square for a size not positive.
SheetShape ShapeOfPicture(std::int32_t width, std::int32_t height);
// The shape `fade` of the way from one picture's to the next one's (0 the
// first, 1 the second), each extent changing linearly.
SheetShape ShapeDuringFade(SheetShape from, SheetShape to, float fade);
// The shape a sheet texture gives: its picture's with g_keepProportions, the
// square without it and for a texture that holds no picture.
SheetShape ShapeOfSheet(const BitmapTexture& texture);

// The caption and clock bitmaps over the scene.  Shown or not by the
// "/caption" and "/clock" switches and the keys I and C.
struct Overlays {
  bool captionsShown = false;
  bool clockShown = false;
  // The caption of the picture each monitor shows, in layout order (a
  // monitor that shows the first monitor's picture shows entry 0), and the
  // caption of the picture fading in on g_changingMonitor.
  std::vector<OverlayTexture> captions;
  OverlayTexture nextCaption;
  // The changes of picture each viewport has seen (one viewport outside fill
  // mode): its caption's corner, CaptionCorner.
  std::vector<unsigned> captionChanges;
  // The clock of each viewport, in layout order.
  std::vector<OverlayTexture> clocks;
};
extern Overlays g_overlays;
// The caption monitor `index` shows: its own, or the first monitor's.
const OverlayTexture& MonitorCaption(std::size_t index);
// The functions past GL 1.1 that draw a fade in one pass: the second texture
// unit blends the new picture into the old one, so where the waves fold the
// sheet over itself each layer shows the same mix.  Found by whoever makes the
// context current (ARB_multitexture with ARB_texture_env_combine); without
// them the fade takes two passes, brighter where the sheet overlaps itself.
struct Multitexture {
  void(APIENTRY* activeTexture)(GLenum unit) = nullptr;
  void(APIENTRY* multiTexCoord2f)(GLenum unit, GLfloat s, GLfloat t) = nullptr;
  // `extensions`: the context's GL_EXTENSIONS; `find` looks a function up by
  // name (wglGetProcAddress), null where it has none.
  void Load(const char* extensions, void (*(*find)(const char* name))());
};
extern Multitexture g_multitexture;

// glViewport over the client area; a height of 0 is taken as 1.
void ResizeViewport(std::int32_t width, std::int32_t height);
// One-time GL state, projection and camera for a client area of
// g_clientWidth x g_clientHeight, and a flat sheet; the textures are the
// caller's (the preview makes them from pictures in memory).
void InitSceneView();
// Reads the backdrop's and the sheet's hand-off bitmaps and makes their
// mipmap chains on threads of their own, so that the window and its context
// are made meanwhile; from HandOffPath as it is when called.
void ReadSceneBitmaps();
// InitSceneView, then both textures from the hand-off bitmaps (as
// ReadSceneBitmaps read them, or read now where it was not called), and the
// first monitor's caption; always true.  A bitmap that cannot be read leaves
// its texture without a picture, a caption that cannot, no caption.
bool InitScene();
// Fill mode with a picture per monitor: the sheet textures of the monitors
// after the first, each from its own hand-off bitmap (MonitorBitmapPath); one
// whose bitmap cannot be read shows the first monitor's picture until its
// first change.  Each with its caption (MonitorBitmapPath of the first's).
void LoadMonitorSheets(std::size_t monitors);
// Draws a fade of the sheet from g_sheetTexture to g_nextSheetTexture into
// one pixel of the back buffer, which the next frame clears: a driver builds
// the code for a state when it first draws with it (a software GL compiles
// it), and the first change's fade would otherwise wait for that.
void PrepareFade();
// Called when the frame loop ends and when Escape is seen; nothing to undo.
void ShutdownScene();
// Draws one whole frame into the back buffer, the overlays over the client
// area of g_clientWidth x g_clientHeight.
void DrawScene();
// Fill mode: one whole frame with the scene in every viewport, each with the
// projection for its own shape (the camera stays where InitScene put it) and
// viewport i with monitor i's sheet picture, caption and clock.
void DrawSceneInViewports(const std::vector<Viewport>& viewports);
// Emits the sheet's 2048 triangles from g_heights in the given shape, the
// picture's colours multiplied by `brightness`.
void DrawSheet(float brightness = 1.0f, SheetShape shape = {});

// The pieces of the animation, for the frame and for checking it.
struct SceneAngles {
  float backdrop;  // about z, degrees; negative turns clockwise as seen
  float tiltX;     // the sheet's three rotations, degrees, applied x, y, z
  float tiltY;
  float twist;
};
SceneAngles SceneAnglesAt(double t);

// Rewrites every entry of g_heights for time t; heights lie in [-0.35, 0.35].
void UpdateHeights(double t);

// Seconds from one performance-counter reading to another, at the counter's
// frequency (ticks per second), to well under 0.1 ms however long it runs.
double SecondsBetween(std::int64_t start, std::int64_t now, std::int64_t frequency);

struct SheetVertex {
  float x, y, z;  // before the sheet's transforms (z is drawn three times taller)
  float s, t;     // texture coordinate
  float alpha;    // height + 0.7; the colour pipeline clamps it to 1
};
// Grid point (r, c) of a sheet of that shape, with its current height from
// g_heights; the texture spans the sheet whatever its shape.
SheetVertex SheetGridPoint(int r, int c, SheetShape shape = {});

// True when the space-separated list holds the name as a whole word.
bool ListsExtension(const char* list, const char* name);

}  // namespace gelmo
