#!/bin/bash
# Installs the installation's files into the program folder without losing
# what the user changed there:
#
#   tools/install_program.sh <install-dir> <program-dir>
#
# The program folder keeps a list of what was installed, one checksum per file
# (.installed.sha256). A file of the installation is copied when it is missing
# from the program folder or still holds what was installed; a file that
# differs from both is the user's (the language editor saves the message lists,
# the menu settings and the build scripts are edited in place) and is kept,
# with a line on the terminal. A kept file stays listed with the checksum that
# was installed, so the next install still finds it changed.
#
# A program folder without the list was filled by copying the whole
# installation at every start: a file equal to the installation's counts as
# installed, one that differs was changed since and is kept.
#
# Files that are not the installation's (the settings file, the user folders,
# what a build writes into the build folder, the executables) are not touched.
set -eu

if [ $# -ne 2 ] || [ ! -d "$1" ]; then
  echo "usage: $0 <install-dir> <program-dir>" >&2
  exit 2
fi
src=${1%/}
dst=${2%/}
list="$dst/.installed.sha256"

sum() { sha256sum < "$1" | cut -d' ' -f1; }

# What was installed: path -> checksum. A line is "<checksum>  <path>".
declare -A installed=()
if [ -f "$list" ]; then
  while IFS= read -r line; do
    installed["${line:66}"]=${line:0:64}
  done < "$list"
fi

mkdir -p "$dst"
new_list=$(mktemp "$dst/.installed.XXXXXX")
trap 'rm -f "$new_list"' EXIT
declare -A seen=()
kept=0

while IFS= read -r -d '' file; do
  rel=${file#"$src"/}
  seen["$rel"]=1
  want=$(sum "$file")
  have=""
  [ ! -f "$dst/$rel" ] || have=$(sum "$dst/$rel")
  if [ "$have" = "$want" ]; then
    record=$want
  elif [ -z "$have" ] || [ "$have" = "${installed[$rel]-}" ]; then
    mkdir -p "$(dirname "$dst/$rel")"
    cp -f "$file" "$dst/$rel"
    record=$want
  else
    echo "Kept $dst/$rel: changed since it was installed; $file was not copied over it"
    kept=$((kept + 1))
    record=${installed[$rel]-}
  fi
  [ -z "$record" ] || printf '%s  %s\n' "$record" "$rel" >> "$new_list"
done < <(find "$src" -type f -print0 | sort -z)

# Files the installation no longer holds stay listed, so that an untouched one
# is still replaced should it come back.
for rel in "${!installed[@]}"; do
  [ -n "${seen[$rel]-}" ] || printf '%s  %s\n' "${installed[$rel]}" "$rel" >> "$new_list"
done

mv -f "$new_list" "$list"
trap - EXIT
[ "$kept" -eq 0 ] || echo "$kept changed file(s) kept; delete one to have the installation's version installed next time"
