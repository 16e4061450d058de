#!/bin/bash
# The install step of `make run` (tools/install_program.sh): it brings the
# installation's files into the program folder and keeps the ones the user
# changed there.
#
#   tests/install_program_test.sh <install-script> <install-dir>
set -u

script=$1
install=${2%/}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

fail() { echo "FAIL [$case]: $*"; failures=$((failures + 1)); }
install_into() { bash "$script" "$1" "$2" > "$tmp/out" 2>&1 || fail "install $1 -> $2 failed: $(cat "$tmp/out")"; }
same() { cmp -s "$1" "$2" || fail "${1#"$tmp"/} differs from ${2#"$tmp"/}"; }
reported() { grep -qF "$1" "$tmp/out" || fail "no report of the kept file $1 in: $(cat "$tmp/out")"; }
not_reported() { ! grep -qF "$1" "$tmp/out" || fail "$1 reported as kept: $(cat "$tmp/out")"; }
# Every file of the installation is in the program folder as installed.
complete() {
  while IFS= read -r -d '' f; do
    [ -f "$2/${f#"$1"/}" ] || { fail "${f#"$1"/} missing from the program folder"; continue; }
    same "$f" "$2/${f#"$1"/}"
  done < <(find "$1" -type f -print0)
}

# Files the program writes into its folder: a build's output in the build
# folder, the settings file, a saved program. The install step never writes them.
generated=(Build/Build_V190617/User.c Build/Build_V190617/V_Type.h Build/Build_V190617/err.txt
           Build/Build_V190617/User.Hex Build/Build_V190617/User.o QWeave_Hx9P.ini User_HX9P/Robot.hxp)
place_generated() {
  for g in "${generated[@]}"; do mkdir -p "$(dirname "$1/$g")"; echo "written by the program: $g" > "$1/$g"; done
}
generated_untouched() {
  for g in "${generated[@]}"; do
    [ "$(cat "$1/$g" 2>/dev/null)" = "written by the program: $g" ] || fail "$g was touched"
  done
}

case="the installation holds no file the program writes"
for g in "${generated[@]}" QWeave_Hx9P QWeaveSetupMenu .installed.sha256; do
  [ ! -e "$install/$g" ] && [ -z "$(find "$install" -name "${g##*/}")" ] || fail "install/ holds $g"
done
[ -z "$(find "$install" -name 'User_*')" ] || fail "install/ holds a user folder"

case="first install into an empty folder"
install_into "$install" "$tmp/first"
complete "$install" "$tmp/first"
[ ! -s "$tmp/out" ] || fail "a first install reports: $(cat "$tmp/out")"

# A small installation with a name holding spaces; each case installs it,
# changes the program folder as a user would, and installs a newer one.
src="$tmp/src"
mkdir -p "$src/Build/Build_V190617" "$src/Menu/Docs"
for f in Japanese.Txt English.Txt QWeaveSetupMenu.ini C-CodeLib.Txt Build/Build_V190617/cl2620.Bat \
         Build/Build_V190617/V_Main.h chimes.wav; do
  cp "$install/$f" "$src/$f"
done
echo "Read me first" > "$src/Menu/Docs/Read me.txt"
newer() {
  rm -rf "$tmp/new" && cp -r "$src" "$tmp/new"
  echo "a message the installation changed" >> "$tmp/new/Japanese.Txt"
  echo "a message the installation changed" >> "$tmp/new/English.Txt"
  echo "// newer" >> "$tmp/new/Build/Build_V190617/V_Main.h"
  echo "a new page" > "$tmp/new/Menu/Docs/New page.txt"
}
user_edits() {
  echo "the teacher's text" >> "$1/English.Txt"
  echo "APP_NAME=Our robot" >> "$1/QWeaveSetupMenu.ini"
  echo "the teacher's note" >> "$1/Menu/Docs/Read me.txt"
  echo "echo tuned" >> "$1/Build/Build_V190617/cl2620.Bat"
  rm "$1/C-CodeLib.Txt"
  for f in English.Txt QWeaveSetupMenu.ini "Menu/Docs/Read me.txt" Build/Build_V190617/cl2620.Bat; do
    mkdir -p "$(dirname "$tmp/edited/$f")"; cp "$1/$f" "$tmp/edited/$f"
  done
}
edits_kept() {
  for f in English.Txt QWeaveSetupMenu.ini "Menu/Docs/Read me.txt" Build/Build_V190617/cl2620.Bat; do
    same "$1/$f" "$tmp/edited/$f"
    reported "$1/$f"
  done
}
untouched_updated() {
  for f in Japanese.Txt Build/Build_V190617/V_Main.h "Menu/Docs/New page.txt" C-CodeLib.Txt chimes.wav; do
    same "$tmp/new/$f" "$1/$f"
    not_reported "$1/$f"
  done
}

# Program folders as this install step leaves them, and as the older step
# left them: the whole installation copied over the folder at every start, so
# a file that differs from the installation was changed by the user since.
for start in installed copied; do
  prog="$tmp/prog-$start"
  if [ $start = installed ]; then install_into "$src" "$prog"; else mkdir -p "$prog" && cp -r "$src/." "$prog/"; fi
  place_generated "$prog"
  user_edits "$prog"
  if [ $start = copied ]; then
    case="first install over a folder copied: edits kept, the rest taken as installed"
    install_into "$src" "$prog"
    edits_kept "$prog"
    same "$src/C-CodeLib.Txt" "$prog/C-CodeLib.Txt"
    not_reported "$prog/Japanese.Txt"
    generated_untouched "$prog"
  fi
  case="update of a folder $start: user edits kept, untouched files updated"
  newer
  install_into "$tmp/new" "$prog"
  edits_kept "$prog"
  untouched_updated "$prog"
  generated_untouched "$prog"

  case="a folder $start: an edit stays kept at the next install"
  echo "an even newer message" >> "$tmp/new/English.Txt"
  echo "an even newer message" >> "$tmp/new/Japanese.Txt"
  install_into "$tmp/new" "$prog"
  edits_kept "$prog"
  untouched_updated "$prog"
  generated_untouched "$prog"

  case="a folder $start: a file the user restored is updated again"
  cp "$tmp/new/English.Txt" "$prog/English.Txt"
  install_into "$tmp/new" "$prog"
  not_reported "$prog/English.Txt"
  echo "a later message" >> "$tmp/new/English.Txt"
  install_into "$tmp/new" "$prog"
  same "$tmp/new/English.Txt" "$prog/English.Txt"
  not_reported "$prog/English.Txt"
done

case="a file the installation dropped and brings back"
prog="$tmp/prog-dropped"
install_into "$src" "$prog"
rm -rf "$tmp/new" && cp -r "$src" "$tmp/new" && rm "$tmp/new/Japanese.Txt"
install_into "$tmp/new" "$prog"
cp -r "$src" "$tmp/back" && echo "back with a change" >> "$tmp/back/Japanese.Txt"
install_into "$tmp/back" "$prog"
same "$tmp/back/Japanese.Txt" "$prog/Japanese.Txt"

if [ $failures -ne 0 ]; then echo "$failures failure(s)"; exit 1; fi
echo "install step: all cases passed"
