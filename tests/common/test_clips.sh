#!/usr/bin/env bash
# The clip player's test clips, made with ffmpeg into FOLDER (each a fraction
# of a second, the same bytes on every build):
#   colours.mp4     H.264 (High, yuv420p) 320x240, 30 fps, 4 s: the whole frame
#                   red, green, blue and white, a second each; its movie box
#                   after the frames, as a camera writes it
#   colours.wmv     WMV2 in ASF, 320x240, 1 s: the same four colours, 0.25 s each
#   portrait.mp4    a phone's portrait clip: coded 320x180, its left half red and
#                   its right half blue, 2 s, with the track header's matrix that
#                   turns it a quarter clockwise for display (upright it is
#                   180x320, red above blue); its movie box before the frames
#   damaged.mp4     colours.mp4 with the sample tables of its movie box garbled
#   truncated.mp4   colours.mp4 with its movie box first, cut off half-way
#                   through its frames, as a copy that stopped
#   cut.mp4         truncated.mp4 cut off at 3000 bytes, a few hundred bytes into
#                   its frames (Wine's GStreamer never ends opening it)
#   no-video.mp4    a 1 s tone in AAC: an MP4 without a video stream
#   not-a-clip.mov  a text file
#   clips #1 at 100%/colours.mp4
#                   colours.mp4 in a folder whose name a URL would misread
#   test_clips.sh FFMPEG FOLDER
set -euo pipefail
ffmpeg=$1
out=$2
mkdir -p "$out"
cd "$out"
# No encoder name, creation time or other metadata: the same bytes each time.
encode() { "$ffmpeg" -nostdin -hide_banner -loglevel error -y "$@"; }
same=(-threads 1 -fflags +bitexact -flags +bitexact -map_metadata -1)
colour() { echo "color=c=$1:s=$2:r=30:d=$3"; }  # a plain lavfi frame source
four_colours() {  # SIZE SECONDS-EACH: lavfi inputs and the filter that joins them
  local c
  for c in 0xFF0000 0x00FF00 0x0000FF 0xFFFFFF; do printf '%s\n' -f lavfi -i "$(colour "$c" "$1" "$2")"; done
  printf '%s\n' -filter_complex concat=n=4:v=1:a=0
}

mapfile -t inputs < <(four_colours 320x240 1)
encode "${inputs[@]}" -c:v libx264 -pix_fmt yuv420p "${same[@]}" colours.mp4
mapfile -t inputs < <(four_colours 320x240 0.25)
encode "${inputs[@]}" -c:v wmv2 "${same[@]}" -f asf colours.wmv

# ffmpeg's "rotate" of 270 writes the matrix (0 1 / -1 0) that phones write
# for a clip filmed upright; its reader reports that as a rotation of -90.
# The encoder drops the rotation, so it goes in as the stream is copied.
encode -f lavfi -i "$(colour 0xFF0000 160x180 2)" -f lavfi -i "$(colour 0x0000FF 160x180 2)" \
  -filter_complex hstack=inputs=2 -c:v libx264 -pix_fmt yuv420p "${same[@]}" portrait-unturned.mp4
encode -i portrait-unturned.mp4 -c copy "${same[@]}" -metadata:s:v:0 rotate=270 -movflags +faststart portrait.mp4
rm portrait-unturned.mp4

# Every byte of the sample table box (stbl) after its header: the movie box
# and its tracks are there, what they hold is not.
perl -0777 -pe 'my $at = index($_, "stbl"); die "no stbl\n" if $at < 4;
  my $inside = unpack("N", substr($_, $at - 4, 4)) - 8; substr($_, $at + 4, $inside) = "\xA5" x $inside' \
  colours.mp4 >damaged.mp4
encode -i colours.mp4 -c copy "${same[@]}" -movflags +faststart whole.mp4
perl -0777 -ne 'my $frames = index($_, "mdat"); print substr($_, 0, $frames + int((length($_) - $frames) / 2))' \
  whole.mp4 >truncated.mp4
head -c 3000 whole.mp4 >cut.mp4
rm whole.mp4
mkdir -p 'clips #1 at 100%'
cp colours.mp4 'clips #1 at 100%/colours.mp4'
encode -f lavfi -i sine=frequency=440:sample_rate=44100:duration=1 -c:a aac "${same[@]}" no-video.mp4
printf 'This is a text file, not a clip.\r\n' >not-a-clip.mov
touch stamp
