#!/usr/bin/env bash
# ゲルモ.scr /s end to end: the hand-off bitmaps for each combination of
# object and background kinds, in the user's own folder with the root of
# drive C unwritable (as it is for a standard user on Windows), nothing of
# them left after the run and a capture of the desktop gone as soon as the
# renderer has read it; the picture files kept for the next start; the
# renderer started and watched, the saver ending soon after the renderer's
# window has gone, and nothing else ending it.
#   saver_run.sh PATH-TO-SCR PATH-TO-RENDERER TEST.MP3 TEST.WAV SONGS-FOLDER [CLIPS-FOLDER]
. "$(dirname "$0")/lib.sh"
scr=$1
renderer=$2
mp3=$3
wav=$4
songs=$5
# The test clips (tests/common/test_clips.sh); none where the build found no ffmpeg.
clips=${6:-}
have_clips() {  # have_clips WHAT: true when the clips are there; else says that WHAT is skipped
  [ -n "$clips" ] && [ -f "$clips/stamp" ] && return 0
  echo "skipped: $1 (no test clips: ffmpeg was not found when the build was configured)"
  return 1
}
info=$GELMO_NATIVE_BUILD/tools/gelmo_bmp_info
sound_runs=$GELMO_NATIVE_BUILD/tools/gelmo_sound_runs
drive_c=$(gelmo_drive_c)
app=$drive_c/gelmo-saver
rm -rf "$app"; mkdir -p "$app"
catcher=
trap '[ -z "$catcher" ] || kill "$catcher" 2>/dev/null; unlock_folders; rm -rf "$app"' EXIT
cp "$scr" "$app/ゲルモ.scr"
cp "$renderer" "$app/ゲルモ.dll"
# pictures: the sample landscape (640x480) as BMP and JPEG, the plasma tile (256x256)
"$GELMO_WINE_LOADER" "$GELMO_WIN_BUILD/tools/gelmo_sample_pictures.exe" 'C:\gelmo-saver\object.bmp' 'C:\gelmo-saver\back.bmp'
convert "$app/object.bmp" -quality 92 "$app/object.jpg"

# settings file in code page 932: keys OBJ区分, OBJﾌｧｲﾙ, BACK区分, BACKﾌｧｲﾙ, BACKｶﾗｰ
# and BGM区分, BGMﾘﾋﾟｰﾄ, BGMﾌｧｲﾙ, and 全画面 when it is given
write_settings() {  # OBJKIND OBJFILE BACKKIND BACKFILE BACKCOLOUR [BGMKIND BGMFILE [FILLSCREEN]]
  printf '[Section]\r\nOBJ\x8b\xe6\x95\xaa= %s\r\nOBJ\xcc\xa7\xb2\xd9=%s\r\nBACK\x8b\xe6\x95\xaa= %s\r\nBACK\xcc\xa7\xb2\xd9=%s\r\nBACK\xb6\xd7\xb0= %s\r\n' \
    "$1" "$2" "$3" "$4" "$5" >"$app/ゲルモ.ini"
  printf 'BGM\x8b\xe6\x95\xaa= %s\r\nBGM\xd8\xcb\xdf\xb0\xc4= 0\r\nBGM\xcc\xa7\xb2\xd9=%s\r\n' "${6:-0}" "${7:-}" >>"$app/ゲルモ.ini"
  [ -z "${8:-}" ] || printf '\x91\x53\x89\xe6\x96\xca= %s\r\n' "$8" >>"$app/ゲルモ.ini"
}

# the folder of pictures of 8c or as given (key ｽﾗｲﾄﾞﾌｫﾙﾀﾞ), 5 s each or as given (ｽﾗｲﾄﾞ間隔)
slide_settings() {  # [SECONDS [FOLDER-IN-APP]]
  printf '\xbd\xd7\xb2\xc4\xde\xcc\xab\xd9\xc0\xde=C:\\gelmo-saver\\%s\r\n\xbd\xd7\xb2\xc4\xde\x8a\xd4\x8a\x75= %s\r\n' "${2:-slides}" "${1:-5}" >>"$app/ゲルモ.ini"
}

# whether input ends the show (key ﾏｳｽ終了; without it, as 1, it does)
end_on_input_setting() { printf '\xcf\xb3\xbd\x8f\x49\x97\xb9= %s\r\n' "$1" >>"$app/ゲルモ.ini"; }

# Sound goes to a file through ALSA, so that a test can tell it was played.
capture=$(mktemp -d)
printf 'pcm.!default { type file slave.pcm "null" file "%s/out.raw" format "raw" }\npcm.null { type null }\n' \
  "$capture" >"$capture/alsa.conf"
loudest() {  # the largest sample magnitude captured so far, 0..1
  [ -s "$capture/out.raw" ] || { echo 0; return; }
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$capture/out.raw" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}'
}
louder_than() { awk -v a="$(loudest)" -v b="$1" 'BEGIN { exit !(a > b) }'; }

# The hand-off folders: the user's own, and the temporary one where that
# cannot be written.  The root of drive C takes no file, as on Windows.
handoff=$(windows_folder LOCALAPPDATA)/ゲルモ
temp_handoff=$(windows_folder TEMP)/ゲルモ
profile_handoff=  # 2e
rm -rf "$handoff" "$temp_handoff"
lock_folder "$drive_c" || echo "skipped: the root of drive C stays writable (chattr +i failed on this file system)"

# Each hand-off bitmap of a run is copied to $caught as soon as it is whole:
# a capture of the desktop is gone once the renderer has read it.
caught=$capture/caught
catch_hand_off() {
  local file name size
  while :; do
    for file in "$handoff"/Gelmo0* "$temp_handoff"/Gelmo0* "$profile_handoff"/Gelmo0*; do
      name=${file##*/}
      [ -f "$file" ] && [ ! -f "$caught/$name" ] || continue
      cp "$file" "$caught/.part" 2>/dev/null || continue
      size=$(od -An -tu4 -j2 -N4 "$caught/.part" 2>/dev/null | tr -d ' ')
      [ "$size" = "$(stat -c %s "$caught/.part")" ] || continue
      mv "$caught/.part" "$caught/$name"
      echo "${file%/*}" >"$caught/$name.folder"
    done
    sleep 0.01
  done
}
saver_pid=
renderer_wid=
start_saver() {  # ARGUMENTS...
  rm -rf "$caught"; mkdir -p "$caught"
  touch "$capture/started"
  catch_hand_off & catcher=$!
  # Wine's cursor trace shows each ShowCursor call with its thread; its
  # imaging trace, each decoder made.
  WINEDEBUG=-all,+cursor,+wincodecs "$GELMO_WINE_LOADER" 'C:\gelmo-saver\ゲルモ.scr' "$@" >/dev/null 2>"$capture/trace" &
  saver_pid=$!
  renderer_wid=$(wait_window Gelmo_VC)
  [ -n "$renderer_wid" ]
}
# A key pressed in the renderer's window, as a user would.
press() { xdotool windowfocus "$renderer_wid" 2>/dev/null; xdotool key "$1" 2>/dev/null; }
# Files of the run written since it started anywhere in the prefix, as large
# as a capture of the screen can be (registry files aside).
large_files_since_start() { find "$WINEPREFIX" -newer "$capture/started" -type f -size +1M ! -name '*.reg'; }
# A capture of the desktop goes once the renderer has read it (within 5 s of its window).
capture_gone() {
  local i
  for ((i = 0; i < 50; i++)); do [ -z "$(large_files_since_start)" ] && return 0; sleep 0.1; done
  return 1
}

# Escape in the renderer; the saver must follow at once (it waits on the
# renderer's process; half a second here), or after the music's half-second
# fade where music plays.
end_saver() {  # CASE [SECONDS]
  if [ -z "$renderer_wid" ]; then  # no renderer came: nothing to end it with
    check "$1: saver ends after the renderer's window has gone" false
    gelmo_end_programs; wait "$saver_pid" 2>/dev/null  # a renderer that came late too
    return
  fi
  escape_down "$renderer_wid"
  local gone_at
  for ((i = 0; i < 100; i++)); do xwininfo -id "$renderer_wid" >/dev/null 2>&1 || break; sleep 0.05; done
  gone_at=$(now)
  escape_up "$renderer_wid"
  wait_gone "$saver_pid" 5 && local ended=yes || local ended=no
  check "$1: saver ends after the renderer's window has gone" test $ended = yes
  local ended_at; ended_at=$(now)
  check "$1: ... within ${2:-0.5} s of it ($(awk -v a="$gone_at" -v b="$ended_at" 'BEGIN { printf "%.2f", b - a }') s)" \
    elapsed_below "$gone_at" "$ended_at" "${2:-0.5}"
  wait "$saver_pid" 2>/dev/null
  kill "$catcher" 2>/dev/null; wait "$catcher" 2>/dev/null
  check "$1: the hand-off bitmaps were in the user's folder" test "$(cat "$caught/Gelmo01.bmp.folder" 2>/dev/null)" = "${3:-$handoff}"
  check "$1: nothing of the run is left in the hand-off folders" \
    eval '[ -z "$(ls "$handoff" "$temp_handoff" "$profile_handoff" 2>/dev/null | grep "^Gelmo")" ]'
}

# Calls that show the cursor again: the renderer's one at Escape, plus the
# saver's at its end when it was started with /s (and had hidden it).
cursor_shows() { grep -c 'NtUserShowCursor 1,' "$capture/trace"; }
saver_hid_first() {  # the first call of all is the saver's hiding one, and that thread shows it once
  local tid
  tid=$(grep -m1 'NtUserShowCursor' "$capture/trace" | cut -d: -f1)
  grep -q "^$tid:trace:cursor:NtUserShowCursor 0, count=-1" "$capture/trace" &&
    test "$(grep -c "^$tid:trace:cursor:NtUserShowCursor 1," "$capture/trace")" = 1
}

bitmap() { "$info" "$caught/$1" "${@:2}"; }
screen=$(xwininfo -root | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}')
window_size() { [ -n "$renderer_wid" ] && window_geometry "$renderer_wid" | cut -d' ' -f3,4; }

# 1. desktop snapshot for both, at screen size; with ﾏｳｽ終了= 0 other input
# does not end it
write_settings 0 "" 1 "" 0
end_on_input_setting 0
check "desktop/desktop: renderer window appears" start_saver /s
check "desktop/desktop: object bitmap is the screen ($screen)" test "$(bitmap Gelmo01.bmp | cut -d' ' -f1,2)" = "$screen"
check "desktop/desktop: background bitmap is the same snapshot" cmp -s "$caught/Gelmo01.bmp" "$caught/Gelmo02.bmp"
check "desktop/desktop: the snapshot is gone once the renderer has read it" capture_gone
check "desktop/desktop: the renderer keeps its 1024x768 window" test "$(window_size)" = "1024 768"
xdotool windowfocus "$renderer_wid" 2>/dev/null; xdotool key a space Return 2>/dev/null
xdotool mousemove 300 300 click 1 mousemove 600 500 2>/dev/null; sleep 1.5
check "desktop/desktop: keys and mouse end neither program" kill -0 "$saver_pid"
end_saver desktop/desktop
check "desktop/desktop: no file in the prefix holds the snapshot after the run" test -z "$(large_files_since_start)"
check "desktop/desktop (/s): the saver hid the cursor and gave it back once" saver_hid_first
check "desktop/desktop (/s): two calls show the cursor (renderer, saver)" test "$(cursor_shows)" = 2

# 2. picture file (JPEG) for the sheet; background kind 1 takes the object picture
write_settings 1 'C:\gelmo-saver\object.jpg' 1 "" 0
check "picture/desktop: renderer window appears" start_saver /s
check "picture/desktop: object bitmap holds the whole picture (640 480)" test "$(bitmap Gelmo01.bmp | cut -d' ' -f1,2)" = "640 480"
check "picture/desktop: background bitmap is the object picture, not the desktop" cmp -s "$caught/Gelmo01.bmp" "$caught/Gelmo02.bmp"
end_saver picture/desktop

# 2c. a start that remembers: the picture file's reduced hand-off bitmap is
# kept beside a record of the file, and the next start hands it over without
# making a decoder.  A kept bitmap cut short, a folder in its place, a record
# that does not parse, or a changed picture file mean a normal decode: the
# right picture, never a half or stale one.
cp "$caught/Gelmo01.bmp" "$capture/object-as-read.bmp"
kept_bitmap() { grep -l 'object\.jpg' "$handoff"/kept-*.txt 2>/dev/null | sed 's/\.txt$/.bmp/'; }
decoders() { grep -c 'CreateDecoderFrom' "$capture/trace"; }
check "kept picture: the first start kept the picture file's bitmap" test -f "$(kept_bitmap)"
kept=$(kept_bitmap)
remembered_start() {  # CASE DECODERS: the sheet is the picture as first read, with DECODERS decoders made
  check "$1: renderer window appears" start_saver /s
  check "$1: the sheet is the picture as first read" cmp -s "$caught/Gelmo01.bmp" "$capture/object-as-read.bmp"
  local made; made=$(decoders)
  check "$1: $2 decoder(s) made (made $made)" test "$made" "$([ "$2" = 0 ] && echo = || echo -gt)" 0
  end_saver "$1"
}
remembered_start "kept picture, second start" 0
truncate -s 100000 "$kept"
remembered_start "kept picture cut short" some
check "kept picture cut short: it is kept whole again" cmp -s "$kept" "$capture/object-as-read.bmp"
rm -f "$kept"; mkdir "$kept"
remembered_start "kept picture replaced by a folder" some
rmdir "$kept"
remembered_start "kept picture, kept again once the folder went" some
printf 'gelmo kept picture\nsource C:\\other.jpg\n' >"${kept%.bmp}.txt"
remembered_start "kept picture, its record damaged" some
chmod a-w "$kept"
remembered_start "kept picture, read-only" 0
cp "$app/object.jpg" "$capture/object.jpg"
convert "$app/back.bmp" "$app/object.jpg"  # another picture under the same name
check "kept picture, read-only, the file changed: renderer window appears" start_saver /s
check "kept picture, read-only, the file changed: the sheet is the new picture (256 256)" \
  test "$(bitmap Gelmo01.bmp | cut -d' ' -f1,2)" = "256 256"
end_saver "kept picture, the file changed"
check "kept picture, the file changed: the new picture is kept in its place" cmp -s "$kept" "$caught/Gelmo01.bmp"
cp "$capture/object.jpg" "$app/object.jpg"

# 2d. the user's folder unwritable: the hand-off goes to the temporary
# folder; that too unwritable: a message says so, and no renderer starts
lock_folder "$handoff"
check "user folder unwritable: renderer window appears" start_saver /s
check "user folder unwritable: the sheet is the picture (640 480)" test "$(bitmap Gelmo01.bmp | cut -d' ' -f1,2)" = "640 480"
end_saver "user folder unwritable" 1.0 "$temp_handoff"
lock_folder "$temp_handoff"
"$GELMO_WINE_LOADER" 'C:\gelmo-saver\ゲルモ.scr' /s >/dev/null 2>&1 &
saver_pid=$!
message=$(wait_window 'ゲルモ' 20)
check "no folder writable: a message says the saver cannot start" test -n "$message"
check "no folder writable: no renderer starts" eval '! gelmo_find_window "^Gelmo_VC\$"'
xdotool windowfocus "$message" key Return 2>/dev/null
wait_gone "$saver_pid" 5 && ended=yes || ended=no
check "no folder writable: the saver ends with the message" test $ended = yes
gelmo_end_programs; wait "$saver_pid" 2>/dev/null
unlock_folders
lock_folder "$drive_c"

# 2e. a profile whose path holds letters code page 932 lacks (a Korean user
# name on a Japanese system): the hand-off reaches the renderer all the same
shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
local_appdata=$("$GELMO_WINE_LOADER" reg query "$shell_folders" /v 'Local AppData' 2>/dev/null | tr -d '\r' |
  sed -n 's/.*REG_EXPAND_SZ *//p')
"$GELMO_WINE_LOADER" reg add "$shell_folders" /v 'Local AppData' /t REG_EXPAND_SZ /d 'C:\gelmo-saver\김민수' /f >/dev/null 2>&1
profile_handoff=$app/김민수/ゲルモ
mkdir -p "$app/김민수"
check "a profile named in letters 932 lacks: renderer window appears" start_saver /s
check "a profile named in letters 932 lacks: the sheet is the picture (640 480)" \
  test "$(bitmap Gelmo01.bmp | cut -d' ' -f1,2)" = "640 480"
end_saver "a profile named in letters 932 lacks" 1.0 "$profile_handoff"
"$GELMO_WINE_LOADER" reg add "$shell_folders" /v 'Local AppData' /t REG_EXPAND_SZ /d "$local_appdata" /f >/dev/null 2>&1
rm -rf "$app/김민수"

# 2b. a portrait phone photo, stored on its side with the EXIF tag that turns
# it upright (orientation 6): the sheet is upright, red above blue, and
# reduced to 2048 pixels on its long side
convert -size 3024x2016 xc:red xc:blue -append -rotate 270 -quality 90 "$app/phone.jpg"
exiftool -q -overwrite_original '-Orientation#=6' "$app/phone.jpg"
write_settings 1 'C:\gelmo-saver\phone.jpg' 0 "" 0
check "phone photo: renderer window appears" start_saver /s
read -r w h top bottom < <(bitmap Gelmo01.bmp 768,200 768,1848)
check "phone photo: object bitmap is upright and reduced (1536 2048, got $w $h)" test "$w $h" = "1536 2048"
channels() { printf '%d %d %d' "0x${1:0:2}" "0x${1:2:2}" "0x${1:4:2}"; }
red() { read -r r g b < <(channels "$1"); [ "$r" -gt 200 ] && [ "$g" -lt 60 ] && [ "$b" -lt 60 ]; }
blue() { read -r r g b < <(channels "$1"); [ "$b" -gt 200 ] && [ "$r" -lt 60 ] && [ "$g" -lt 60 ]; }
check "phone photo: red above ($top), blue below ($bottom)" eval 'red "$top" && blue "$bottom"'
end_saver "phone photo"

# 2f. what the picture is: a 16:9 red picture over black keeps its proportions
# where asked (the sheet's red area about 9/16 of a square picture's at the
# same moment of the animation), and is the square sheet where not; its
# caption and the clock, white over their dark edges, show in two corners
# where asked, and nothing white shows otherwise.
convert -size 1600x900 xc:red "$app/wide.png"
convert -size 900x900 xc:red "$app/square.png"
touch -d '2019-08-03 12:00' "$app/wide.png"  # no Exif: the caption gives the file's date
shown_settings() {  # PROPORTIONS CAPTION CLOCK: keys 縦横比, 撮影情報, 時計
  printf '\x8f\x63\x89\xa1\x94\xe4= %s\r\n\x8e\x42\x89\x65\x8f\xee\x95\xf1= %s\r\n\x8e\x9e\x8c\x76= %s\r\n' "$@" >>"$app/ゲルモ.ini"
}
# The renderer's window 1.5 s into the show: the share of it that is red, then
# the share of each quarter (top left, top right, bottom left, bottom right)
# that is white.
window_shares() {
  sleep 1.5
  read -r x y w h < <(window_geometry "$renderer_wid")
  import -silent -window root -crop "${w}x$h+$x+$y" +repage "$capture/shown.png" 2>/dev/null
  convert "$capture/shown.png" -fx 'r > 0.3 && g < 0.15 && b < 0.15' -format '%[fx:mean] ' info:
  for quarter in "+0+0" "+$((w / 2))+0" "+0+$((h / 2))" "+$((w / 2))+$((h / 2))"; do
    convert "$capture/shown.png" -crop "$((w / 2))x$((h / 2))$quarter" -fx 'r > 0.85 && g > 0.85 && b > 0.85' \
      -format '%[fx:mean] ' info:
  done
  echo
}
whitened() { awk -v a="$1" 'BEGIN { exit !(a > 0.0005) }'; }  # a quarter with overlay text in it
declare -A shares
for run in "wide 1 1 1" "square 1 0 0" "wide 0 0 0"; do
  read -r picture proportions caption clock <<<"$run"
  write_settings 1 "C:\\gelmo-saver\\$picture.png" 0 "" 0
  shown_settings "$proportions" "$caption" "$clock"
  check "$picture, proportions $proportions, caption $caption, clock $clock: renderer window appears" start_saver /s
  shares[$run]=$(window_shares)
  [ "$run" != "wide 1 1 1" ] || cp "$capture/shown.png" "$capture/wide-captioned.png"
  end_saver "$picture, proportions $proportions"
done
read -r wide quarters_wide <<<"${shares[wide 1 1 1]}"
read -r square quarters_square <<<"${shares[square 1 0 0]}"
read -r stretched quarters_stretched <<<"${shares[wide 0 0 0]}"
check "proportions: the 16:9 sheet is about 9/16 of the square one ($wide of $square)" \
  awk -v a="$wide" -v b="$square" 'BEGIN { exit !(b > 0.1 && a / b > 0.45 && a / b < 0.7) }'
check "proportions: without them the 16:9 picture fills the square sheet ($stretched of $square)" \
  awk -v a="$stretched" -v b="$square" 'BEGIN { exit !(a / b > 0.9 && a / b < 1.1) }'
lit=0
for share in $quarters_wide; do whitened "$share" && lit=$((lit + 1)); done
check "caption and clock: white text in two corners ($quarters_wide)" test $lit = 2
none_whitened() { local share; for share in "$@"; do ! whitened "$share" || return 1; done; }
check "neither asked for: nothing white ($quarters_square; $quarters_stretched)" \
  none_whitened $quarters_square $quarters_stretched

# 2g. a new install: no settings file.  The user's Pictures folder (the
# known folder, pointed at a folder of this script's) holds no picture that
# can be read: the sheet is the sample landscape at the size of a picture
# read in, the backdrop the same picture, never the desktop, over the whole
# screen.  A photo in a folder inside it: the sheet is the photo, of a
# folder show.  Neither run writes a settings file.
pictures_value=$("$GELMO_WINE_LOADER" reg query "$shell_folders" /v 'My Pictures' 2>/dev/null | tr -d '\r' |
  sed -n 's/.*REG_EXPAND_SZ *//p')
"$GELMO_WINE_LOADER" reg add "$shell_folders" /v 'My Pictures' /t REG_EXPAND_SZ /d 'C:\gelmo-saver\Pictures' /f >/dev/null 2>&1
mkdir -p "$app/Pictures/2024"
echo "not a picture" >"$app/Pictures/2024/broken.jpg"
rm -f "$app/ゲルモ.ini"
check "new install, no photo: renderer window appears" start_saver /s
check "new install, no photo: the sheet is the sample landscape (2048 1536)" \
  test "$(bitmap Gelmo01.bmp | cut -d' ' -f1,2)" = "2048 1536"
check "new install, no photo: the backdrop is the same picture" cmp -s "$caught/Gelmo01.bmp" "$caught/Gelmo02.bmp"
check "new install, no photo: the renderer covers the screen ($screen)" test "$(window_size)" = "$screen"
end_saver "new install, no photo"
check "new install, no photo: no settings file is written" test ! -e "$app/ゲルモ.ini"
cp "$app/object.jpg" "$app/Pictures/2024/photo.jpg"
check "new install with a photo: renderer window appears" start_saver /s
check "new install with a photo: the sheet is the photo (640 480)" \
  test "$(bitmap Gelmo01.bmp | cut -d' ' -f1,2)" = "640 480"
check "new install with a photo: the renderer covers the screen ($screen)" test "$(window_size)" = "$screen"
end_saver "new install with a photo"
check "new install with a photo: a folder show of it (its round kept)" grep -qF 'C:\gelmo-saver\Pictures' "$handoff/show-rounds.txt"
check "new install with a photo: no settings file is written" test ! -e "$app/ゲルモ.ini"
if [ -n "$pictures_value" ]; then
  "$GELMO_WINE_LOADER" reg add "$shell_folders" /v 'My Pictures' /t REG_EXPAND_SZ /d "$pictures_value" /f >/dev/null 2>&1
else
  "$GELMO_WINE_LOADER" reg delete "$shell_folders" /v 'My Pictures' /f >/dev/null 2>&1
fi
rm -rf "$app/Pictures"

# 3. desktop snapshot for the sheet, a picture file (BMP) for the backdrop
write_settings 0 "" 2 'C:\gelmo-saver\back.bmp' 0
check "desktop/picture: renderer window appears" start_saver /s
check "desktop/picture: object bitmap is the screen" test "$(bitmap Gelmo01.bmp | cut -d' ' -f1,2)" = "$screen"
check "desktop/picture: background bitmap is the picture (256 256)" test "$(bitmap Gelmo02.bmp 0,0 | cut -d' ' -f1,2)" = "256 256"
check "desktop/picture: ... with the picture's pixels" test "$(bitmap Gelmo02.bmp 0,0 | cut -d' ' -f3)" = "$("$info" "$app/back.bmp" 0,0 | cut -d' ' -f3)"
check "desktop/picture: the snapshot is gone once the renderer has read it" capture_gone
end_saver desktop/picture

# 4. plain red background at the work surface's size; empty command line
write_settings 1 'C:\gelmo-saver\object.bmp' 0 "" 255
check "picture/colour, no switch: renderer window appears" start_saver
check "picture/colour: background bitmap is plain red 73x77" test "$(bitmap Gelmo02.bmp 0,0 72,76 36,38)" = "73 77 FF0000 FF0000 FF0000"
check "picture/colour: object bitmap is the BMP picture" test "$(bitmap Gelmo01.bmp 100,400 | cut -d' ' -f1-3)" = "$("$info" "$app/object.bmp" 100,400)"
end_saver picture/colour
check "picture/colour (no switch): only the renderer shows the cursor" test "$(cursor_shows)" = 1

# 5. music files by their lower-case extensions, played while the saver runs
cp "$mp3" "$app/song.mp3"
cp "$wav" "$app/tune.wav"
for music in song.mp3 tune.wav; do
  rm -f "$capture/out.raw"
  write_settings 0 "" 0 "" 0 2 "C:\\gelmo-saver\\$music"
  export ALSA_CONFIG_PATH=$capture/alsa.conf
  check "$music: renderer window appears" start_saver /s
  unset ALSA_CONFIG_PATH
  sleep 3
  check "$music: the music is heard (peak $(loudest))" louder_than 0.2
  end_saver "$music" 2.0
done

# 5b. songs as they are heard, silences at their true length: a PulseAudio
# null sink of this script's own, recorded while the saver plays into it
# (ALSA's file device above has no clock).  Tones of 440, 660 and 880 Hz stand
# for three songs in three formats; a damaged file and a text file beside them.
gelmo_sound_server "$capture/pulse"
mkdir -p "$app/songs/more"
cp "$songs/a440.mp3" "$songs/b660.flac" "$app/songs/"
cp "$songs/c880.m4a" "$app/songs/more/"
head -c 20000 /dev/urandom >"$app/songs/damaged.mp3"
echo "not a song" >"$app/songs/notes.txt"
# The songs heard, one letter each (a 440 Hz, b 660 Hz, c 880 Hz), and the
# longest silence between two of them in ms, while the saver runs for
# SECONDS with the settings already written.
# While it runs, media keys may be pressed: KEY@SECONDS after the start.
hear() {  # SECONDS [SEED [KEY@SECONDS...]]
  PULSE_SERVER=$GELMO_PULSE_SERVER parec -d cap.monitor --format=s16le --rate=48000 --channels=2 --raw \
    >"$capture/heard.raw" &
  local recorder=$! started key
  sleep 0.5
  GELMO_SHUFFLE_SEED=${2:-} PULSE_SERVER=$GELMO_PULSE_SERVER start_saver /s
  started=$(now)
  for key in "${@:3}"; do
    while elapsed_below "$started" "$(now)" "${key#*@}"; do sleep 0.05; done
    press "${key%@*}"
  done
  while elapsed_below "$started" "$(now)" "$1"; do sleep 0.1; done
  [ $# -le 2 ] || check "media keys: none ends the show" eval 'xwininfo -id "$renderer_wid" >/dev/null 2>&1'
  end_saver "music heard" 2.0
  kill "$recorder"; wait "$recorder" 2>/dev/null
  "$sound_runs" "$capture/heard.raw" 48000 >"$capture/heard"
  # A blip of a few ms within a song (the sound device of this loaded
  # machine falling behind a moment) does not make it two songs: the parts
  # of one tone that together last no longer than one song are one.
  heard=$(awk '$1 == "silence" { quiet = $3 - $2 }
    $1 == "sound" && $3 - $2 >= 200 {
      tone = $4 < 550 ? "a" : $4 < 770 ? "b" : "c"
      if (tone == last && quiet < 100 && length_ + $3 - $2 < 1700) { length_ += $3 - $2; next }
      printf "%s", tone; last = tone; length_ = $3 - $2 }' "$capture/heard")
  longest_silence=$(awk '$1 == "silence" && $3 - $2 > m { m = $3 - $2 } END { print m + 0 }' "$capture/heard")
  # The songs as heard, the parts of one tone joined as above: "TONE MS" a line.
  awk '$1 == "silence" { quiet = $3 - $2 }
    $1 == "sound" && $3 - $2 >= 20 {
      tone = $4 < 550 ? "a" : $4 < 770 ? "b" : "c"
      if (tone == last && quiet < 100 && length_ + $3 - $2 < 1700) { length_ += $3 - $2; next }
      if (last != "") print last, length_
      last = tone; length_ = $3 - $2 }
    END { if (last != "") print last, length_ }' "$capture/heard" >"$capture/songs-heard"
}
# The music fades out as the saver ends: the last 100 ms heard are less than
# half as loud as the 100 ms half a second before them.
fade_peaks() {  # the loudest sample of those two stretches
  local end peak
  end=$(awk '$1 == "sound" { e = $3 } END { print e / 1000 }' "$capture/heard")
  peak() {
    sox -t raw -r 48000 -e signed -b 16 -c 2 "$capture/heard.raw" -n trim "$(awk -v e="$end" -v b="$1" 'BEGIN { print e - b }')" 0.1 stat 2>&1 |
      awk '/Maximum amplitude/ { print $3 }'
  }
  echo "$(peak 0.6) $(peak 0.1)"
}
fades_out() { awk -v early="$1" -v late="$2" 'BEGIN { exit !(early > 0.2 && late < early / 2) }'; }
# Every song once a round, and no round starting with the song before: some
# alignment of the heard letters (the first song may have been cut short as
# the sound device started) makes at least two whole rounds of all three.
in_rounds() {  # LETTERS
  local s=$1 offset k ok
  for offset in 0 1 2; do
    ok=yes; k=$offset
    while ((k + 3 <= ${#s})); do
      local r=${s:k:3}
      [ "${r:0:1}" != "${r:1:1}" ] && [ "${r:0:1}" != "${r:2:1}" ] && [ "${r:1:1}" != "${r:2:1}" ] || ok=no
      ((k == 0)) || [ "${s:k-1:1}" != "${s:k:1}" ] || ok=no
      k=$((k + 3))
    done
    [ $ok = yes ] && ((k - offset >= 6)) && return 0
  done
  return 1
}
printf 'BGM\xcc\xab\xd9\xc0\xde=C:\\gelmo-saver\\songs\r\n' >"$capture/folder.ini"  # BGMﾌｫﾙﾀﾞ
write_settings 0 "" 0 "" 0 3 ""
cat "$capture/folder.ini" >>"$app/ゲルモ.ini"
hear 12 1
first=$heard
check "a folder of songs: all three heard, each once a round, the damaged file passed over ($heard)" in_rounds "$heard"
check "a folder of songs: under 100 ms of silence between two songs (longest $longest_silence ms)" test "$longest_silence" -lt 100
peaks=$(fade_peaks)
check "a folder of songs: the music fades out as the saver ends (peaks $peaks)" fades_out $peaks
write_settings 0 "" 0 "" 0 3 ""
cat "$capture/folder.ini" >>"$app/ゲルモ.ini"
hear 12 2
check "a folder of songs: another seed, another order ($first, then $heard)" test "$first" != "$heard"
check "a folder of songs, second run: each once a round ($heard)" in_rounds "$heard"
# The media keys: play/pause holds the music for 3 s and lets it go on;
# next track twice, 0.4 s apart, cuts a song short (the one it started).
write_settings 0 "" 0 "" 0 3 ""
cat "$capture/folder.ini" >>"$app/ゲルモ.ini"
hear 13 3 XF86AudioPlay@3 XF86AudioPlay@6 XF86AudioNext@9 XF86AudioNext@9.4
after_pause=$(awk '$1 == "silence" && $3 - $2 >= 2000 { t = $3 } $1 == "sound" && t && $2 >= t { s += $3 - $2 } END { print s + 0 }' "$capture/heard")
check "media keys: play/pause holds the music (longest silence $longest_silence ms of 3 s)" test "$longest_silence" -ge 2000
check "media keys: ... and play/pause again plays it on (then $after_pause ms of sound)" test "$after_pause" -ge 1500
cut_short=$(sed '1d;$d' "$capture/songs-heard" | awk '$2 < 800 { n++ } END { print n + 0 }')
check "media keys: next track goes to the next song at once ($cut_short cut short: $(tr '\n' ' ' <"$capture/songs-heard"))" test "$cut_short" -ge 1
write_settings 0 "" 0 "" 0 2 'C:\gelmo-saver\song.mp3'
hear 7
sounding=$(awk '$1 == "sound" { t += $3 - $2 } END { print t + 0 }' "$capture/heard")
check "a single MP3 repeats: sound for $sounding ms of 7 s, more than twice its 2 s" test "$sounding" -gt 4000
check "a single MP3 repeats with under 100 ms of silence (longest $longest_silence ms)" test "$longest_silence" -lt 100
kill "$GELMO_PULSE_PID" 2>/dev/null; wait "$GELMO_PULSE_PID" 2>/dev/null

# 6. audio CD without a drive: the saver runs and ends as usual
write_settings 0 "" 0 "" 0 1 ""
check "audio CD, no drive: renderer window appears" start_saver /s
sleep 1
check "audio CD, no drive: the saver keeps running" kill -0 "$saver_pid"
end_saver "audio CD"

# 7. every screen filled: the renderer is asked for it; the snapshot is still the screen
write_settings 0 "" 1 "" 0 0 "" 1
check "fill screen: renderer window appears" start_saver /s
check "fill screen: the renderer's window covers the screen ($screen)" test "$(window_size)" = "$screen"
check "fill screen: object bitmap is the screen" test "$(bitmap Gelmo01.bmp | cut -d' ' -f1,2)" = "$screen"
end_saver "fill screen"

# 8. other ANSI code pages: the settings are read, the renderer is found and
# started, and the dialog writes the very bytes it writes on a Japanese system
confirm_dialog() {  # the dialog's 設定 (OK) button, clicked as a user would
  # (its middle, in the window's client area at 96 dpi)
  local wid x=322 y=601
  # Where the UI language is not Japanese the dialog speaks English, and is
  # 96 pixels wider with its buttons at the right
  case $LC_ALL in ja_*) ;; *) x=$((x + 96)) ;; esac
  "$GELMO_WINE_LOADER" 'C:\gelmo-saver\ゲルモ.scr' /c 2>/dev/null &
  local pid=$!
  wid=$(wait_window '<ゲルモ>')
  # Focused, the pointer moved onto the button and over it (its hover
  # tracking starts at a move inside it), then the button pressed and let go.
  # The window may be mapped a while before it takes clicks: try again while
  # it stays open.
  local try
  [ -n "$wid" ] && for ((try = 0; try < 10; try++)); do
    sleep 1
    xdotool windowfocus --sync "$wid" 2>/dev/null
    xdotool mousemove --window "$wid" "$x" "$y"; sleep 0.3
    xdotool mousemove --window "$wid" $((x + 2)) $((y + 1)); sleep 0.3
    xdotool mousedown 1; sleep 0.2; xdotool mouseup 1
    wait_gone "$pid" 2 && break
  done
  wait_gone "$pid" 10 || kill "$pid"
  wait "$pid" 2>/dev/null
  [ -n "$wid" ]
}
write_settings 1 'C:\gelmo-saver\object.jpg' 1 "" 255.0 0 "" 1
cp "$app/ゲルモ.ini" "$capture/given.ini"
confirm_dialog
cp "$app/ゲルモ.ini" "$capture/written-932.ini"
# (the colour is given as 255.0 and saved as 255: a saved file differs from the given one)
# Nineteen keys: every key but 動画秒数 and ｽﾗｲﾄﾞﾌｫﾙﾀﾞ2 .. 8, which a list of
# no folder beyond the first leaves out.
check "code page 932: the dialog saves nineteen keys" test "$(grep -c = "$capture/written-932.ini")" = 19 -a -n "$(cmp "$capture/given.ini" "$capture/written-932.ini")"
for locale in en_US.UTF-8:1252 zh_CN.UTF-8:936 hi_IN.UTF-8:65001; do
  export LC_ALL=${locale%%:*}
  cp=${locale##*:}
  write_settings 1 'C:\gelmo-saver\object.jpg' 1 "" 255 0 "" 1
  check "code page $cp: renderer window appears" start_saver /s
  check "code page $cp: the settings are read (the picture is on the sheet)" test "$(bitmap Gelmo01.bmp | cut -d' ' -f1,2)" = "640 480"
  check "code page $cp: ... and the screen is filled" test "$(window_size)" = "$screen"
  end_saver "code page $cp"
  write_settings 1 'C:\gelmo-saver\object.jpg' 1 "" 255.0 0 "" 1
  check "code page $cp: the settings dialog opens" confirm_dialog
  check "code page $cp: the dialog writes the same bytes as on code page 932" cmp "$capture/written-932.ini" "$app/ゲルモ.ini"
done
export LC_ALL=ja_JP.UTF-8

# 8b. Notepad's "Unicode" (UTF-16 LE after its mark), with a section of the
# user's own: the saver reads the chosen picture, and the dialog saves the
# file in code page 932 with that section as it was
write_settings 1 'C:\gelmo-saver\object.jpg' 1 "" 255.0 0 "" 1
printf '[Other]\r\nmine=\x95\x5c\r\n' >>"$app/ゲルモ.ini"
{ printf '\xff\xfe'; iconv -f CP932 -t UTF-16LE "$app/ゲルモ.ini"; } >"$capture/unicode.ini"
cp "$capture/unicode.ini" "$app/ゲルモ.ini"
check "UTF-16 settings: renderer window appears" start_saver /s
check "UTF-16 settings: the settings are read (the picture is on the sheet)" test "$(bitmap Gelmo01.bmp | cut -d' ' -f1,2)" = "640 480"
end_saver "UTF-16 settings"
cp "$capture/unicode.ini" "$app/ゲルモ.ini"
confirm_dialog
{ cat "$capture/written-932.ini"; printf '[Other]\r\nmine=\x95\x5c\r\n'; } >"$capture/expected.ini"
check "UTF-16 settings: the dialog saves them in 932, the other section kept" cmp "$capture/expected.ini" "$app/ゲルモ.ini"

# 8c. a folder of pictures, 5 s each: four plain colours (1600x1200) in four formats, one
# in a folder inside, one named in letters code page 932 lacks, a damaged
# file, and files that claim 30000 x 30000 pixels (refused unopened, and not
# tried again).  The centre of the sheet, sampled for
# 25 s over a grey backdrop, shows all four colours, none twice before all
# four, never a white or black sheet, from one renderer throughout.
slides=$app/slides
mkdir -p "$slides/inner"
convert -size 1600x1200 xc:'#ff0000' "$slides/red.png"
convert -size 1600x1200 xc:'#00ff00' -quality 95 "$slides/green.jpg"
convert -size 1600x1200 xc:'#0000ff' BMP3:"$slides/inner/blue.bmp"
convert -size 1600x1200 xc:'#ffff00' "$slides/jaune d'été.gif"
head -c 3000 /dev/urandom >"$slides/damaged.jpg"
cp "$GELMO_WIN_BUILD"/tests/pictures/claims-30000.{png,gif,tif} "$slides/"
write_settings 2 "" 0 "" 8421504
slide_settings
check "folder: renderer window appears" start_saver /s
renderer_pid=$(pgrep -f -n 'gelmo-saver.ゲルモ.dll')
# The colour of the screen at each point given (X,Y): the hue of the mean of
# the 9x9 pixels around it, or black, white or mixed (a fade, the grey
# backdrop); one line each.  The sample is the window's centre.
colours_at() {
  import -silent -window root "$capture/shot.png" 2>/dev/null
  local point
  for point in "$@"; do
    convert "$capture/shot.png" -crop "9x9+$((${point%,*} - 4))+$((${point#*,} - 4))" -resize '1x1!' \
      -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]\n' info:
  done |
    awk '{ r = $1; g = $2; b = $3; hi = r; lo = r
           if (g > hi) hi = g; if (b > hi) hi = b; if (g < lo) lo = g; if (b < lo) lo = b
           if (hi < 40) { print "black"; next } if (lo > 215) { print "white"; next }
           if ((hi - lo) / hi < 0.25) { print "mixed"; next }
           if (hi == r) h = 60 * (g - b) / (hi - lo); else if (hi == g) h = 120 + 60 * (b - r) / (hi - lo); else h = 240 + 60 * (r - g) / (hi - lo)
           if (h < 0) h += 360
           if (h < 25 || h > 335) print "red"; else if (h > 40 && h < 80) print "yellow"
           else if (h > 95 && h < 145) print "green"; else if (h > 215 && h < 265) print "blue"
           else if (h > 285 && h < 315) print "magenta"; else print "mixed" }'
}
sample() { colours_at 512,384; }
seen="" run_colour="" run_length=0 shades=""
sleep 1  # the window is black until its first frame, whatever the picture
end_at=$(($(date +%s) + 25))
while [ "$(date +%s)" -lt "$end_at" ]; do
  c=$(sample)
  shades+=" $c"
  if [ "$c" = "$run_colour" ]; then run_length=$((run_length + 1)); else run_colour=$c run_length=1; fi
  # a colour held for three samples in a row is a picture shown, not a fade
  if [ $run_length = 3 ] && [ "$c" != mixed ] && [ "${seen##* }" != "$c" ]; then seen+=" $c"; fi
done
first_four=$(tr ' ' '\n' <<<"$seen" | sed '/^$/d' | head -n 4 | sort -u | tr '\n' ' ')
check "folder: all four colours, none twice before all four (shown:$seen)" test "$first_four" = "blue green red yellow "
check "folder: never a white or black sheet (samples:$shades)" eval '! grep -Eq "black|white" <<<"$shades"'
check "folder: the renderer is the same process throughout" test "$(pgrep -f -n 'gelmo-saver.ゲルモ.dll')" = "$renderer_pid"
end_saver folder

# 8d. the folder show steered and remembered.  Short runs in a row each start
# with the picture the run before had ready next: their first pictures all
# differ, the round of four kept from run to run.  Then the keys, pressed as
# a user would: Right the next picture now, Left back to the one before and
# Right forth again, Space a pause (nothing changes for longer than the
# interval) and its end, Delete the picture hidden for good (on the user's
# list, and never shown again), Enter the show ended and the picture's folder
# opened with the picture selected.
rounds=$handoff/show-rounds.txt
hidden_list=$(windows_folder APPDATA)/ゲルモ/hidden-pictures.txt
rm -f "$rounds" "$hidden_list"
# The colour held at the sheet's centre: the same one in three samples in a
# row, a fade's mixed shades passed over; "none" after SECONDS.
settled_colour() {  # [SECONDS]
  local last="" count=0 c until=$((SECONDS + ${1:-8}))
  while [ "$SECONDS" -lt "$until" ]; do
    c=$(sample)
    if [ "$c" = "$last" ]; then count=$((count + 1)); else last=$c count=1; fi
    if [ $count = 3 ] && [ "$c" != mixed ]; then echo "$c"; return; fi
  done
  echo none
}
# Waits for a colour other than the one given to settle; prints it.
colour_after() {  # COLOUR [SECONDS]
  local c until=$((SECONDS + ${2:-8}))
  while [ "$SECONDS" -lt "$until" ]; do
    c=$(settled_colour 3)
    [ "$c" = none ] || [ "$c" = "$1" ] || { echo "$c"; return; }
  done
  echo none
}
write_settings 2 "" 0 "" 8421504
slide_settings 8
firsts=""
for run in 1 2 3 4; do
  start_saver /s
  firsts+=" $(settled_colour)"
  sleep 3  # the next picture is made ready 2.5 s after the first
  end_saver "short run $run" >/dev/null
done
check "short runs in a row: their first pictures all differ (firsts:$firsts)" \
  test "$(tr ' ' '\n' <<<"$firsts" | sed '/^$/d' | grep -v none | sort -u | wc -l)" = 4

# Waits until the sheet's centre is no longer the colour given (a fade has begun).
changed_from() {  # COLOUR SECONDS
  local until=$((SECONDS + $2))
  while [ "$SECONDS" -lt "$until" ]; do [ "$(sample)" != "$1" ] && return 0; done
  return 1
}
check "keys: renderer window appears" start_saver /s
first=$(settled_colour)
press Right; pressed=$(now)
changed_from "$first" 8; changed=$(now)
next=$(colour_after "$first")
check "keys: Right shows the next picture ($first, then $next)" test "$next" != none
# The interval's own change would begin about 6 s after the key.
check "keys: ... its fade begun before the interval of 8 s is up" elapsed_below "$pressed" "$changed" 4
press Left
check "keys: Left goes back to the picture before ($first)" test "$(colour_after "$next")" = "$first"
press Right
check "keys: Right goes forth again to the one after it ($next)" test "$(colour_after "$first")" = "$next"
press space
held=$(colour_after "$next" 12)
check "keys: Space pauses the changes (nothing changed for 12 s: $held)" test "$held" = none
press space
after_pause=$(colour_after "$next" 12)
check "keys: Space again and the changes go on ($after_pause)" test "$after_pause" != none
press Delete
after_hide=$(colour_after "$after_pause")
check "keys: Delete shows the next picture at once ($after_hide)" test "$after_hide" != none
# The file of a colour, inside the folder of pictures.
colour_file() { case $1 in red) echo 'red.png' ;; green) echo 'green.jpg' ;; blue) echo 'inner\blue.bmp' ;; yellow) echo "jaune d'été.gif" ;; esac; }
check "keys: ... and the hidden picture is on the user's list ($(colour_file "$after_pause"))" \
  grep -qF "slides\\$(colour_file "$after_pause")" "$hidden_list"
press Return
wait_gone "$saver_pid" 10 && ended=yes || ended=no
check "keys: Enter ends the show" test $ended = yes
explorer=$(pgrep -af 'explorer.exe' | grep -i '/select' || true)
check "keys: ... and opens the picture's folder with it selected ($explorer)" grep -qF "/select,C:\\gelmo-saver\\slides\\$(colour_file "$after_hide")" <<<"$explorer"
pkill -f 'explorer.exe /select' 2>/dev/null
kill "$catcher" 2>/dev/null; wait "$catcher" 2>/dev/null
# With the user's folders unwritable (the hidden list's, and the local one of
# the rounds, where the hand-off cannot go either) the show runs all the same.
lock_folder "${hidden_list%/*}"
lock_folder "$handoff"
seen=""
check "the hidden list and the rounds unwritable: renderer window appears" start_saver /s
for ((i = 0; i < 5; i++)); do seen+=" $(settled_colour)"; press Right; sleep 2.5; done
end_saver "the hidden list and the rounds unwritable" 1.0 "$temp_handoff"
check "... the keys still change the picture (seen:$seen)" test "$(tr ' ' '\n' <<<"$seen" | sed '/^$/d' | sort -u | wc -l)" -ge 2
check "a hidden picture is never shown again ($after_pause not in:$seen)" eval '! grep -qw "$after_pause" <<<"$seen"'
unlock_folders
rm -f "$rounds" "$hidden_list"  # the user's list stays as the other tests expect it: empty
lock_folder "$drive_c"

# 8e. the show's contract with the system as a screen saver.  With ﾏｳｽ終了
# absent (as 1) the show ends on input: not on a nudge of the mouse of 3
# pixels, but on a move of 150; on a click; on a key the show gives no
# meaning (Right among them where a single picture shows), and on Shift
# alone; the saver follows it.  Right steers a folder show and ends nothing.
# With ﾏｳｽ終了= 0 keys, clicks and moves end nothing.  Then the display's
# power as the system tells it (Wine never does: a tool sends the documented
# message): off, the renderer's window stops changing; dimmed, it still
# changes; on again, it changes at once.
power_setting() { "$GELMO_WINE_LOADER" "$GELMO_WIN_BUILD/tools/gelmo_power_setting.exe" Gelmo_VC "$@" 2>/dev/null; }
renderer_shown() { [ -n "$renderer_wid" ] && xwininfo -id "$renderer_wid" >/dev/null 2>&1; }
# The show started with the pointer resting inside its window.
rest_and_start() { xdotool mousemove 500 400 2>/dev/null; sleep 0.3; start_saver /s && sleep 1.5; }
# After input that ends the show: the renderer's window gone within a
# second, the saver within a second more.
ended_by() {  # CASE
  local i
  for ((i = 0; i < 20; i++)); do renderer_shown || break; sleep 0.05; done
  renderer_shown && local gone=no || local gone=yes
  check "$1: the renderer's window is gone within a second" test $gone = yes
  wait_gone "$saver_pid" 2 && gone=yes || gone=no
  check "$1: ... and the saver after it" test $gone = yes
  [ $gone = yes ] || end_saver "$1" >/dev/null
  wait "$saver_pid" 2>/dev/null
  kill "$catcher" 2>/dev/null; wait "$catcher" 2>/dev/null
}
write_settings 0 "" 0 "" 0
check "ending on input: renderer window appears" rest_and_start
xdotool mousemove_relative -- 3 -3 2>/dev/null; sleep 1
check "ending on input: a nudge of 3 pixels ends nothing" renderer_shown
xdotool mousemove_relative -- 147 0 2>/dev/null
ended_by "ending on input: a move of 150 pixels"
write_settings 0 "" 0 "" 0
rest_and_start
xdotool click 1 2>/dev/null
ended_by "ending on input: a click"
write_settings 0 "" 0 "" 0
rest_and_start
press a
ended_by "ending on input: a key the show does not use"
write_settings 0 "" 0 "" 0
rest_and_start
press Shift_L
ended_by "ending on input: Shift alone"
write_settings 1 'C:\gelmo-saver\object.jpg' 0 "" 0
rest_and_start
press Right
ended_by "ending on input: Right with a single picture"
write_settings 2 "" 0 "" 8421504
slide_settings 8
check "ending on input, a folder: renderer window appears" rest_and_start
first=$(settled_colour)
press Right
next=$(colour_after "$first")
check "ending on input, a folder: Right shows the next picture ($first, then $next)" test "$next" != none
check "ending on input, a folder: ... and ends nothing" renderer_shown
end_saver "ending on input, a folder"

# ﾏｳｽ終了= 0: input ends nothing; the display's power on the same show, a
# picture over a picture backdrop (a capture of this empty screen is black).
write_settings 1 'C:\gelmo-saver\object.jpg' 2 'C:\gelmo-saver\back.bmp' 0
end_on_input_setting 0
check "ﾏｳｽ終了= 0: renderer window appears" rest_and_start
press a; press Shift_L; press Right
xdotool click 1 mousemove_relative -- 150 100 click 3 2>/dev/null
sleep 1
check "ﾏｳｽ終了= 0: keys, clicks and moves end nothing" eval 'renderer_shown && kill -0 "$saver_pid"'
# The renderer's window as it shows now, to FILE; and how far two such
# pictures differ (root mean square, 0 to 1).
window_shot() {
  read -r x y w h < <(window_geometry "$renderer_wid")
  import -silent -window root -crop "${w}x$h+$x+$y" +repage "$capture/$1.png" 2>/dev/null
}
difference() { compare -metric RMSE "$capture/$1.png" "$capture/$2.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/'; }
differs() { awk -v d="$(difference "$1" "$2")" 'BEGIN { exit !(d > 0.002) }'; }
window_shot running-a; sleep 1; window_shot running-b
check "power: the show changes as it runs ($(difference running-a running-b))" differs running-a running-b
check "power: the tool tells the renderer's window the display is off" power_setting display 0
sleep 0.3; window_shot off-a; sleep 1; window_shot off-b; sleep 1
check "power: display off, the window stops changing ($(difference off-a off-b))" eval '! differs off-a off-b'
power_setting display 2
sleep 0.3; window_shot dimmed-a; sleep 1; window_shot dimmed-b
check "power: dimmed, the window still changes ($(difference dimmed-a dimmed-b))" differs dimmed-a dimmed-b
power_setting display 0; sleep 1
power_setting display 1; window_shot on-a; sleep 0.3; window_shot on-b
check "power: on again, the window changes at once ($(difference on-a on-b))" differs on-a on-b
check "power: the show runs on" eval 'renderer_shown && kill -0 "$saver_pid"'
end_saver "ﾏｳｽ終了= 0 and the display's power"

# 8f. clips in the folder show (keys 動画 and 動画秒数).  A folder of a yellow
# and a magenta picture, the clip whose whole frame is red, green, blue, then
# white a second each, and three clips that cannot be played: one whose
# tables are garbled, one cut off in its frames (Wine's decoder never ends
# opening it: it is let go after 2 s) and a text file named as a clip.
# Sampled for 30 s: the sheet goes red, green, blue in that order while the
# clip plays (its frames, not its first frame alone), both pictures show, no
# picture stays longer than its 5 s, its fade and the 2 s each of the broken
# clips, and the sheet is never black.  With 動画= 0 the clip never shows.  A phone's portrait clip alone, with 縦横比: the first frame handed
# over stands upright (180 x 320, red above blue), and so does the sheet that
# plays it, taller than wide.
clip_settings() {  # PLAYS SECONDS: keys 動画, 動画秒数
  printf '\x93\xae\x89\xe6= %s\r\n\x93\xae\x89\xe6\x95\x62\x90\x94= %s\r\n' "$1" "$2" >>"$app/ゲルモ.ini"
}
# The colours the sheet's centre held for three samples in a row during
# SECONDS, each once for as long as it held (in $seen), every sample (in
# $shades) and the longest a picture's colour held, in seconds (in $longest).
watch_colours() {  # SECONDS
  local c run_colour="" run_from end_at
  seen="" shades="" longest=0
  end_at=$(($(date +%s) + $1))
  while [ "$(date +%s)" -lt "$end_at" ]; do
    c=$(sample)
    shades+=" $c"
    if [ "$c" != "$run_colour" ]; then run_colour=$c run_from=$(now) run_length=0; fi
    run_length=$((run_length + 1))
    if [ $run_length = 3 ] && [ "$c" != mixed ] && [ "${seen##* }" != "$c" ]; then seen+=" $c"; fi
    case $c in red | green | blue | yellow | magenta)
      longest=$(awk -v a="$run_from" -v b="$(now)" -v l="$longest" 'BEGIN { d = b - a; printf "%.1f", (d > l ? d : l) }') ;;
    esac
  done
}
if have_clips "clips in the folder show"; then
  rm -rf "$app/clipshow"; mkdir -p "$app/clipshow"
  convert -size 640x480 xc:'#ffff00' "$app/clipshow/yellow.png"
  convert -size 640x480 xc:'#ff00ff' -quality 95 "$app/clipshow/magenta.jpg"
  cp "$clips"/{colours.mp4,damaged.mp4,cut.mp4,not-a-clip.mov} "$app/clipshow/"
  write_settings 2 "" 0 "" 8421504
  slide_settings 5 clipshow
  clip_settings 1 5
  check "clips: renderer window appears" start_saver /s
  sleep 1
  watch_colours 30
  end_saver clips
  check "clips: the clip plays on the sheet, red, green, blue in turn (shown:$seen)" \
    eval 'grep -q "red green blue" <<<"$seen"'
  check "... the pictures show too (shown:$seen)" eval 'grep -qw yellow <<<"$seen" && grep -qw magenta <<<"$seen"'
  check "... the broken clips are passed over: no picture held longer than 12 s ($longest s)" \
    awk -v l="$longest" 'BEGIN { exit !(l > 3 && l < 12) }'
  check "... never a black sheet (samples:$shades)" eval '! grep -q black <<<"$shades"'
  write_settings 2 "" 0 "" 8421504
  slide_settings 5 clipshow
  clip_settings 0 5
  check "clips off: renderer window appears" start_saver /s
  sleep 1
  watch_colours 12
  end_saver "clips off"
  # (A fade between yellow and magenta passes through red: the clip's green and blue tell it.)
  check "clips off: only the pictures show (shown:$seen)" eval '! grep -Eqw "green|blue" <<<"$seen"'

  # Space holds the clip on its frame with the changes, Space again plays it
  # on, and Right leaves it for the next picture, here while it is held
  # again, so that its own end cannot be what changes it.
  rm -rf "$app/clipshow"; mkdir -p "$app/clipshow"
  convert -size 640x480 xc:'#ffff00' "$app/clipshow/yellow.png"
  cp "$clips/colours.mp4" "$app/clipshow/"
  write_settings 2 "" 0 "" 8421504
  slide_settings 5 clipshow
  clip_settings 1 30
  check "keys and a clip: renderer window appears" start_saver /s
  comes() {  # COLOUR SECONDS: true once the sheet's centre shows the colour
    local end_at=$(($(date +%s) + $2))
    while [ "$(date +%s)" -lt "$end_at" ]; do [ "$(sample)" != "$1" ] || return 0; done
    return 1
  }
  check "keys and a clip: the clip plays (green comes)" comes green 15
  press space
  sleep 0.3
  held=$(sample) while_held=""
  end_at=$(($(date +%s) + 2))
  while [ "$(date +%s)" -lt "$end_at" ]; do while_held+=" $(sample)"; done
  check "... Space holds it on its frame ($held:$while_held)" \
    eval '[[ "$held" =~ ^(green|blue)$ ]] && ! grep -qvx "$held" < <(tr " " "\n" <<<"${while_held# }")'
  press space
  moved=no
  end_at=$(($(date +%s) + 3))
  while [ "$(date +%s)" -lt "$end_at" ]; do [ "$(sample)" = "$held" ] || { moved=yes; break; }; done
  check "... Space again plays it on" test $moved = yes
  press space
  sleep 0.3
  press Right
  check "... Right leaves it, held, for the picture (yellow comes)" comes yellow 4
  end_saver "keys and a clip"

  rm -rf "$app/clipshow"; mkdir -p "$app/clipshow"
  cp "$clips/portrait.mp4" "$app/clipshow/"
  write_settings 2 "" 0 "" 0
  slide_settings 5 clipshow
  clip_settings 1 5
  shown_settings 1 0 0
  check "portrait clip: renderer window appears" start_saver /s
  read -r w h top bottom < <(bitmap Gelmo01.bmp 90,40 90,280)
  check "portrait clip: its first frame handed over upright (180 320, got $w $h)" test "$w $h" = "180 320"
  check "... red above ($top), blue below ($bottom)" eval 'red "$top" && blue "$bottom"'
  sleep 1.5
  # The sheet's box on the screen (where it is red or blue over the black
  # backdrop), and the colours in the middles of its top and bottom fifths.
  read -r x y w h < <(window_geometry "$renderer_wid")
  import -silent -window root -crop "${w}x$h+$x+$y" +repage "$capture/portrait.png" 2>/dev/null
  read -r bw bh bx by < <(convert "$capture/portrait.png" \
    -fx '(r > 0.25 && g < r / 2 && b < r / 2) || (b > 0.25 && r < b / 2 && g < b / 2)' -format '%@' info: | tr 'x+' '  ')
  ends=$(colours_at "$((x + bx + bw / 2)),$((y + by + bh / 10))" "$((x + bx + bw / 2)),$((y + by + bh * 9 / 10))" | tr '\n' ' ')
  end_saver "portrait clip"
  check "... the sheet playing it stands taller than wide (${bw}x$bh)" test "$bh" -gt "$bw"
  check "... red above, blue below (${ends% })" test "$ends" = "red blue "
  rm -rf "$app/clipshow"
fi

# 8g. the photo library (keys ｽﾗｲﾄﾞﾌｫﾙﾀﾞ2.., 除外ﾌｫﾙﾀﾞ, この日の写真).  Three
# folders of one plain colour each (the third also named again, written
# otherwise, and a folder inside the first named too) make one round: red,
# green and blue all come within 17 s.  What stays out never comes: a NAS's
# thumbnail cache (@eaDir), a hidden folder, a folder the user leaves out
# (named in other letters' case), a thumbnail of 150 pixels, and a folder
# key naming a file.  Then the green folder is removed during the run: the
# show goes on with red and blue, no picture held past 12 s, never black.
library=$app/library
rm -rf "$library"; mkdir -p "$library"/{red/inner,red/@eaDir,red/.hidden,red/Private,green,blue}
convert -size 800x600 xc:'#ff0000' "$library/red/red.png"
convert -size 800x600 xc:'#ff0000' -quality 95 "$library/red/inner/red.jpg"
convert -size 800x600 xc:'#00ff00' -quality 95 "$library/green/green.jpg"
convert -size 800x600 xc:'#0000ff' "$library/blue/blue.png"
for stays_out in red/@eaDir/SYNOPHOTO_THUMB_XL.jpg red/.hidden/yellow.jpg red/Private/yellow.jpg; do
  convert -size 800x600 xc:'#ffff00' -quality 95 "$library/$stays_out"
done
convert -size 150x100 xc:'#ff00ff' -quality 95 "$library/red/thumbnail.jpg"
library_settings() {  # THIS-DAY FOLDER...: the folders as ｽﾗｲﾄﾞﾌｫﾙﾀﾞ, ｽﾗｲﾄﾞﾌｫﾙﾀﾞ2.. in that order
  local key=$1 n=1 folder; shift
  write_settings 2 "" 0 "" 8421504
  for folder in "$@"; do
    printf '\xbd\xd7\xb2\xc4\xde\xcc\xab\xd9\xc0\xde%s=C:\\gelmo-saver\\library\\%s\r\n' "$([ $n = 1 ] || echo $n)" "$folder"
    n=$((n + 1))
  done >>"$app/ゲルモ.ini"
  printf '\xbd\xd7\xb2\xc4\xde\x8a\xd4\x8a\x75= 5\r\n\x8f\x9c\x8a\x4f\xcc\xab\xd9\xc0\xde= dup ; PRIVATE\r\n' >>"$app/ゲルモ.ini"
  printf '\x82\xb1\x82\xcc\x93\xfa\x82\xcc\x8e\xca\x90\x5e= %s\r\n' "$key" >>"$app/ゲルモ.ini"
}
library_settings 0 red green blue 'red\inner' 'BLUE\' 'red\red.png'
rm -f "$handoff/show-rounds.txt"
check "library: renderer window appears" start_saver /s
sleep 1
watch_colours 17
check "library: the three folders make one round (shown:$seen)" \
  eval 'grep -qw red <<<"$seen" && grep -qw green <<<"$seen" && grep -qw blue <<<"$seen"'
# (A fade from red to green passes through yellow, and to blue through
# magenta: a colour held for three samples is a picture.)
check "... what stays out never comes: the thumbnail cache, the hidden folder, the one left out, the thumbnail (shown:$seen)" \
  eval '! grep -Eqw "yellow|magenta" <<<"$seen"'
rm -rf "$library/green"
watch_colours 16
end_saver library
check "... a folder removed during the run: the others go on (shown:$seen)" \
  eval 'grep -qw red <<<"$seen" && grep -qw blue <<<"$seen"'
check "... no picture held longer than 12 s ($longest s), never black (samples:$shades)" \
  eval 'awk -v l="$longest" "BEGIN { exit !(l > 3 && l < 12) }" && ! grep -q black <<<"$shades"'
check "... the picture index is kept (its pictures with their sizes), the thumbnail's too" \
  eval 'grep -q "	800	600	-	.*blue.png" "$handoff/picture-index.txt" && grep -q "	150	100	.*thumbnail.jpg" "$handoff/picture-index.txt"'
check "... and nothing of the folders that stay out is listed in it" \
  eval '! grep -Eq "@eaDir|hidden|Private" "$handoff/picture-index.txt"'

# With この日の写真, the photo taken on this day three years ago (and one
# two days off it, across whatever month it is) comes before the other
# photos of its folder, taken on other days, on a first run with no index
# and on a run with the index, each starting a new round.
rm -rf "$library"; mkdir -p "$library/days"
for n in 1 2 3 4 5; do
  convert -size 800x600 xc:'#00ff00' -quality 95 "$library/days/other-$n.jpg"
  exiftool -q -overwrite_original "-DateTimeOriginal=$(date -d "-2 years -20 days" '+%Y:%m:%d 10:00:00')" \
    "$library/days/other-$n.jpg"
done
convert -size 800x600 xc:'#ff0000' -quality 95 "$library/days/today.jpg"
exiftool -q -overwrite_original "-DateTimeOriginal=$(date -d "-3 years" '+%Y:%m:%d 10:00:00')" "$library/days/today.jpg"
convert -size 800x600 xc:'#0000ff' -quality 95 "$library/days/near.jpg"
exiftool -q -overwrite_original "-DateTimeOriginal=$(date -d "-1 year +2 days" '+%Y:%m:%d 10:00:00')" "$library/days/near.jpg"
firsts=""
for run in first indexed; do
  [ $run = indexed ] || rm -f "$handoff/picture-index.txt"
  rm -f "$handoff/show-rounds.txt"
  library_settings 1 days
  start_saver /s
  sleep 1
  watch_colours 9
  end_saver "this day, $run run" >/dev/null
  firsts+=" $(tr ' ' '\n' <<<"$seen" | sed '/^$/d' | head -n 2 | sort | tr '\n' ' ')"
done
check "this day first: the two photos of this day come first on both runs (first two:$firsts)" \
  test "$firsts" = " blue red  blue red "

# 9. a desk of two monitors of different shapes side by side: the primary, 16:9,
# at the origin, and a portrait one right of it.  Filled, each shows the whole
# scene in its own shape: the plain red backdrop at its four corners, the green
# sheet at its centre.  Not filled, the renderer's window is where it always is.
convert -size 320x240 xc:'#00ff00' BMP3:"$app/green.bmp"
gelmo_desk_open 1280x720 960x1080 && desk=yes || desk=no
check "two monitors: the desk opens" test $desk = yes
if [ $desk = yes ]; then
  write_settings 1 'C:\gelmo-saver\green.bmp' 0 "" 255 0 "" 1
  check "two monitors, filled: renderer window appears" start_saver /s
  geometry=$(window_geometry "$renderer_wid")
  check "two monitors, filled: the window covers both ($geometry)" test "$geometry" = "0 0 2240 1080"
  sleep 1
  import -window root "$capture/desk.png"
  colour_at() {  # X Y: the mean red, green and blue (0..255) of the 9x9 pixels around it
    convert "$capture/desk.png" -crop "9x9+$(($1 - 4))+$(($2 - 4))" -resize '1x1!' \
      -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
  }
  backdrop() { [ "$1" -gt 80 ] && [ "$2" -lt $(($1 / 3)) ] && [ "$3" -lt $(($1 / 3)) ]; }  # R G B: red
  sheet() { [ "$2" -gt 80 ] && [ "$2" -gt $(($3 * 2)) ]; }                                   # R G B: green shows
  for monitor in "1280 720 0 0 16:9 primary" "960 1080 1280 0 portrait"; do
    read -r w h x y name <<<"$monitor"
    for corner in "$((x + 8)) $((y + 8))" "$((x + w - 9)) $((y + 8))" "$((x + 8)) $((y + h - 9))" "$((x + w - 9)) $((y + h - 9))"; do
      colour=$(colour_at $corner)
      check "two monitors, filled: the $name monitor shows the backdrop at its corner $corner ($colour)" backdrop $colour
    done
    colour=$(colour_at $((x + w / 2)) $((y + h / 2)))
    check "two monitors, filled: ... and the sheet at its centre ($colour)" sheet $colour
  done
  end_saver "two monitors, filled"

  # Filled, with the folder of four colours, 5 s each: every monitor its own
  # picture, the two changing in turn.  Sampled about once a second for 30 s
  # at both sheet centres: never the same colour on both, each monitor
  # changing at least twice, and the changes of the two at least 1 s apart.
  # A monitor's colour is the one seen in two samples in a row: halfway
  # through a fade from green to red, a sample looks yellow.
  write_settings 2 "" 0 "" 8421504 0 "" 1
  slide_settings
  check "two monitors, a folder: renderer window appears" start_saver /s
  renderer_pid=$(pgrep -f -n 'gelmo-saver.ゲルモ.dll')
  sleep 1
  # Samples both sheet centres for SECONDS: the colours each monitor held in
  # turn (shown), the times of their changes, and the samples with one colour
  # held on both (same).
  watch_desk() {  # SECONDS
    start=$(now) samples=0 same="" held=("" "") changes=("" "") pending=("" "") shown=("" "")
    while elapsed_below "$start" "$(now)" "$1"; do
      at=$(awk -v a="$start" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }')
      mapfile -t c < <(colours_at 640,360 1760,540)
      samples=$((samples + 1))
      for m in 0 1; do
        # a change: a colour other than the one held, seen twice in a row, dated by its first sight
        if [ "${c[m]}" = mixed ] || [ "${c[m]}" = "${held[m]}" ]; then pending[m]=""
        elif [ "${pending[m]%@*}" = "${c[m]}" ]; then
          [ -z "${held[m]}" ] || changes[m]+=" ${pending[m]#*@}"
          held[m]=${c[m]} pending[m]="" shown[m]+=" ${c[m]}"
        else pending[m]="${c[m]}@$at"
        fi
      done
      [ -z "${held[0]}" ] || [ "${held[0]}" != "${held[1]}" ] || [ "${c[0]} ${c[1]}" != "${held[0]} ${held[1]}" ] ||
        same+=" $at:${c[0]}"
    done
  }
  watch_desk 30
  check "two monitors, a folder: never one colour on both sheets ($samples samples;${same:- none the same})" \
    eval '[ -z "$same" ] && [ "$samples" -ge 6 ]'
  for m in 0 1; do
    check "two monitors, a folder: monitor $((m + 1)) changes at least twice (at${changes[m]} s)" \
      test "$(wc -w <<<"${changes[m]}")" -ge 2
  done
  closest=$(awk -v a="${changes[0]}" -v b="${changes[1]}" 'BEGIN { n = split(a, x, " "); k = split(b, y, " "); m = 99
    for (i = 1; i <= n; i++) for (j = 1; j <= k; j++) { d = x[i] - y[j]; if (d < 0) d = -d; if (d < m) m = d } print m }')
  check "two monitors, a folder: the two change at least 1 s apart (closest $closest s)" \
    awk -v d="$closest" 'BEGIN { exit !(d >= 1) }'
  check "two monitors, a folder: the renderer is the same process throughout" \
    test "$(pgrep -f -n 'gelmo-saver.ゲルモ.dll')" = "$renderer_pid"
  end_saver "two monitors, a folder"
  check "two monitors, a folder: each monitor's 1600x1200 pictures are reduced to its long side (1280, 1080)" \
    test "$(bitmap Gelmo01.bmp | cut -d' ' -f1,2) $(bitmap Gelmo01-2.bmp | cut -d' ' -f1,2)" = "1280 960 1080 810"

  # Filled, with a folder of wide and tall pictures, 10 s each: the portrait
  # monitor is given the tall ones (red, and blue: a wide JPEG stored on its
  # side with the EXIF tag that turns it upright), the wide one the wide ones
  # (green, yellow), over several changes of each.  No fade between two of a
  # monitor's colours passes through a colour of the other's, and each
  # picture stays long enough for slow samples to see it twice.
  mkdir -p "$app/shapes"
  convert -size 900x1600 xc:'#ff0000' "$app/shapes/red.png"
  convert -size 1600x900 xc:'#0000ff' -quality 95 "$app/shapes/blue.jpg"
  exiftool -q -overwrite_original '-Orientation#=6' "$app/shapes/blue.jpg"
  convert -size 1600x900 xc:'#00ff00' BMP3:"$app/shapes/green.bmp"
  convert -size 1600x1000 xc:'#ffff00' "$app/shapes/yellow.gif"
  write_settings 2 "" 0 "" 8421504 0 "" 1
  printf '\xbd\xd7\xb2\xc4\xde\xcc\xab\xd9\xc0\xde=C:\\gelmo-saver\\shapes\r\n\xbd\xd7\xb2\xc4\xde\x8a\xd4\x8a\x75= 10\r\n' \
    >>"$app/ゲルモ.ini"  # ｽﾗｲﾄﾞﾌｫﾙﾀﾞ, ｽﾗｲﾄﾞ間隔
  check "two monitors, wide and tall pictures: renderer window appears" start_saver /s
  sleep 1
  watch_desk 40
  for m in "0 16:9 green yellow" "1 portrait red blue"; do
    read -r m name shapes <<<"$m"
    check "two monitors, wide and tall pictures: the $name monitor shows only $shapes (shown:${shown[m]})" \
      eval '[ "$(wc -w <<<"${shown[m]}")" -ge 3 ] && ! grep -qvxE "${shapes/ /|}" < <(tr " " "\n" <<<"${shown[m]# }")'
  done
  end_saver "two monitors, wide and tall pictures"

  write_settings 1 'C:\gelmo-saver\green.bmp' 0 "" 255
  check "two monitors, not filled: renderer window appears" start_saver /s
  geometry=$(window_geometry "$renderer_wid")
  check "two monitors, not filled: 1024x768 at the primary's top-left corner ($geometry)" test "$geometry" = "0 0 1024 768"
  end_saver "two monitors, not filled"
  gelmo_desk_close
fi

# 10. the show lives exactly as long as its saver, and sleeps with the
# display.  The saver's process killed: the renderer's window goes with it
# (the renderer runs in a job that ends with the saver).  The display off,
# told to both programs' windows as the system tells it (Wine never does): a
# music file falls silent with its sound stream closed, so that the system
# may sleep, and plays on once the display is on again; a folder show
# (5 s each) makes no picture ready and shows none while the display is off
# for longer than that, and its next picture comes in the time it had left
# once the display is on again, not at once.
display() {  # STATE: 0 off, 1 on, 2 dimmed
  local caption
  for caption in Gelmo_Main Gelmo_VC; do
    "$GELMO_WINE_LOADER" "$GELMO_WIN_BUILD/tools/gelmo_power_setting.exe" "$caption" display "$1" >/dev/null 2>&1
  done
}
write_settings 1 'C:\gelmo-saver\object.jpg' 0 "" 0
check "saver killed: renderer window appears" start_saver /s
renderer_pid=$(pgrep -f -n 'gelmo-saver.ゲルモ.dll')
disown "$saver_pid"; kill -9 "$saver_pid"; killed=$(now)
for ((i = 0; i < 100; i++)); do xwininfo -id "$renderer_wid" >/dev/null 2>&1 || break; sleep 0.05; done
gone_at=$(now)
check "saver killed: the renderer's window is gone within 2 s ($(awk -v a="$killed" -v b="$gone_at" 'BEGIN { printf "%.2f", b - a }') s)" \
  elapsed_below "$killed" "$gone_at" 2
kill "$catcher" "$renderer_pid" 2>/dev/null; wait "$catcher" 2>/dev/null
rm -f "$handoff"/Gelmo0*  # what the killed saver could not remove; a next run would replace it

gelmo_sound_server "$capture/pulse-display"
streams() { PULSE_SERVER=$GELMO_PULSE_SERVER pactl list short sink-inputs 2>/dev/null | wc -l; }
write_settings 0 "" 0 "" 0 2 'C:\gelmo-saver\song.mp3'
PULSE_SERVER=$GELMO_PULSE_SERVER parec -d cap.monitor --format=s16le --rate=48000 --channels=2 --raw \
  >"$capture/display.raw" &
recorder=$!
sleep 0.5
PULSE_SERVER=$GELMO_PULSE_SERVER check "display off, a music file: renderer window appears" start_saver /s
sleep 3
streams_on=$(streams)
display 0; off=$(now)
sleep 1; streams_off=$(streams); sleep 3
on=$(now); display 1
sleep 3
end_saver "display off, a music file" 2.0
kill "$recorder"; wait "$recorder" 2>/dev/null
kill "$GELMO_PULSE_PID" 2>/dev/null; wait "$GELMO_PULSE_PID" 2>/dev/null
"$sound_runs" "$capture/display.raw" 48000 >"$capture/display-runs"
# The recording keeps time once the first sound reaches it (the sink's
# monitor records nothing before): the display's time off is found in it as
# the longest silence, with the sound before and after it.
read -r before_off quiet after_on < <(awk '$1 == "silence" && $3 - $2 > q { q = $3 - $2; from = $2 }
  $1 == "sound" { s[NR] = $2; e[NR] = $3 } END { for (i in s) if (s[i] < from) b += e[i] - s[i]; else a += e[i] - s[i]
  print b + 0, q + 0, a + 0 }' "$capture/display-runs")
off_ms=$(awk -v a="$off" -v b="$on" 'BEGIN { printf "%d", (b - a) * 1000 }')
check "display off, a music file: heard before ($before_off ms)" test "$before_off" -gt 1000
check "... nothing heard while the display is off (silent $quiet ms of its $off_ms ms off)" test "$quiet" -ge $((off_ms - 300))
check "... its sound stream closed meanwhile ($streams_on stream(s) before, $streams_off while off)" \
  test "$streams_on" -ge 1 -a "$streams_off" = 0
check "... and heard again within 3.5 s of its being on ($after_on ms after)" \
  test "$quiet" -le $((off_ms + 3500)) -a "$after_on" -gt 1000

mkdir -p "$app/held"
for colour in red:ff0000 green:00ff00 blue:0000ff; do convert -size 800x600 "xc:#${colour#*:}" "$app/held/${colour%:*}.png"; done
write_settings 2 "" 0 "" 8421504
printf '\xbd\xd7\xb2\xc4\xde\xcc\xab\xd9\xc0\xde=C:\\gelmo-saver\\held\r\n\xbd\xd7\xb2\xc4\xde\x8a\xd4\x8a\x75= 5\r\n' \
  >>"$app/ゲルモ.ini"  # ｽﾗｲﾄﾞﾌｫﾙﾀﾞ, ｽﾗｲﾄﾞ間隔
check "display off, a folder: renderer window appears" start_saver /s
# Right after the first change, with about 3 s of the next picture's time left.
shown=$(colour_after "$(settled_colour)" 12)
sheet_file() { stat -c %i "$handoff/Gelmo01.bmp" 2>/dev/null; }
display 0; off=$(now)
made_ready=$(sheet_file) while_off=""
while elapsed_below "$off" "$(now)" 7; do while_off+=" $(sample)"; done
made_ready+=" $(sheet_file)"
on=$(now); display 1
at_once=""
while elapsed_below "$on" "$(now)" 1.5; do at_once+=" $(sample)"; done
changed_from "$shown" 8 && next_at=$(awk -v a="$on" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }') || next_at=none
end_saver "display off, a folder"
only() { ! grep -qvx "$1" < <(tr ' ' '\n' <<<"${2# }"); }  # COLOUR SAMPLES: every sample the colour
check "display off, a folder: no picture made ready while off (the sheet's hand-off file $made_ready)" \
  test "${made_ready% *}" = "${made_ready#* }"
check "... none shown ($shown throughout:$while_off)" only "$shown" "$while_off"
check "... nothing changes the moment the display is on ($shown:$at_once)" only "$shown" "$at_once"
check "... and the next picture comes in its time after that ($next_at s after)" test "$next_at" != none
rm -rf "$app/held"

rm -rf "$capture"
finish
