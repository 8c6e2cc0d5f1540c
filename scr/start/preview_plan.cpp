/*
 * Picks the preview's sheet and backdrop layers from the settings, and the size its pictures
 * decode to.
 */
#include "scr/start/preview_plan.h"

#include <algorithm>

#include "scr/show/photo_library.h"

namespace gelmo {

PreviewLayers PreviewLayersFor(const SaverSettings& settings) {
  PreviewLayers layers;
  // Object kind 2 takes the picture a show of the folders starts with, keyed as that show's round
  // is.
  if (settings.ObjKind == 2)
    layers.sheet = {PreviewLayer::Kind::kFirstInFolder, ShowRoundKey(ShowFolders(SlideFolders(settings))), 0};
  else if (settings.ObjKind != 0 && !settings.ObjFile().empty())
    layers.sheet = {PreviewLayer::Kind::kPicture, settings.ObjFile(), 0};
  if (settings.BackKind == 0)
    layers.backdrop = {PreviewLayer::Kind::kColour, "", settings.BackColour};
  else if (settings.BackKind == 2)
    layers.backdrop = {PreviewLayer::Kind::kPicture, settings.BackFile(), 0};
  else
    layers.backdrop = layers.sheet;
  return layers;
}

// A 152 by 112 host gets 304; a host of 40 pixels gets 128.
int PreviewPictureSide(int width, int height) { return std::clamp(2 * std::max(width, height), 128, 512); }

}  // namespace gelmo
