#!/usr/bin/env bash
# scripts/install-program as a user meets it: a clone whose build/bin holds
# the household's data, a clean build that removes build/, a second install.
# Every case runs in its own temporary HOME; the user's folders are never
# touched.
#
#   install-program-test.sh <source folder> <build folder> <case>
set -euo pipefail
source_dir=$1
build_dir=$2
case_name=$3

tmp=$(mktemp -d)
trap 'chmod -R u+rwX "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
export HOME=$tmp/home
mkdir -p "$HOME"
unset XDG_DATA_HOME HRB_PROGRAM_FOLDER DESTDIR

fail() {
  echo "FAILED ($case_name): $*" >&2
  exit 1
}
expect_file() { # path text
  [ -f "$1" ] || fail "$1 is missing"
  [ "$(cat "$1")" = "$2" ] || fail "$1 holds '$(cat "$1")', not '$2'"
}
expect_mode() { # path mode
  [ "$(stat -c %a "$1")" = "$2" ] || fail "$1 has mode $(stat -c %a "$1"), not $2"
}

# A clone with this repository's script whose build/ installs the real
# build's program files; build/bin is what an earlier scripts/run used as
# its program folder.
clone=$tmp/clone
make_clone_build() {
  mkdir -p "$clone/build/bin"
  printf 'include("%s/cmake_install.cmake")\n' "$build_dir" >"$clone/build/cmake_install.cmake"
}
mkdir -p "$clone/scripts"
cp "$source_dir/scripts/install-program" "$clone/scripts/"
mkdir -p "$clone/app"
cp "$source_dir/app/Hrb.ini" "$clone/app/"
make_clone_build
earlier_data() { # text of the data file
  mkdir -p "$clone/build/bin/data"
  printf '%s' "$1" >"$clone/build/bin/data/default.hrb"
  printf 'postal' >"$clone/build/bin/data/KEN_ALL.CSV"
  printf '[Setting]\nDatabasePassword=%s\n' "$1" >"$clone/build/bin/Hrb.ini"
}
install_program() {
  "$clone/scripts/install-program" 2>"$tmp/stderr"
}
folder=$HOME/.local/share/domiba

case $case_name in

FirstInstallCarriesTheEarlierDataOver)
  earlier_data "records of 2026"
  printed=$(install_program) || fail "install failed: $(cat "$tmp/stderr")"
  [ "$printed" = "$folder" ] || fail "printed '$printed', not $folder"
  expect_file "$folder/data/default.hrb" "records of 2026"
  expect_file "$folder/data/KEN_ALL.CSV" "postal"
  expect_file "$folder/Hrb.ini" "$(printf '[Setting]\nDatabasePassword=records of 2026')"
  expect_mode "$folder/Hrb.ini" 600
  expect_mode "$folder" 700
  # Copied, never moved: the earlier folder is as it was.
  expect_file "$clone/build/bin/data/default.hrb" "records of 2026"
  expect_file "$clone/build/bin/Hrb.ini" "$(printf '[Setting]\nDatabasePassword=records of 2026')"
  grep -q "build/bin/data to $folder" "$tmp/stderr" || fail "no word of the copy: $(cat "$tmp/stderr")"
  [ -x "$folder/Hrb" ] || fail "no program in $folder"
  [ -f "$folder/HrbPrn.so" ] || fail "no print plug-in in $folder"
  leftovers=$(find "$folder" -name '.*carrying')
  [ -z "$leftovers" ] || fail "leftovers: $leftovers"
  ;;

CarriedFilesReachTheDiskBeforeTheirNames)
  # What a power cut keeps is what was synced: every carried file and its
  # folder are synced before the rename gives them the name a later install
  # takes as carried over, and the program folder after it.
  earlier_data "records of 2026"
  shim=$tmp/shim
  mkdir -p "$shim"
  for tool in sync mv; do
    real=$(command -v "$tool")
    printf '#!/usr/bin/env bash\nprintf "%%s" "%s" >>"%s"; printf " %%s" "$@" >>"%s"; echo >>"%s"\nexec "%s" "$@"\n' \
      "$tool" "$tmp/steps" "$tmp/steps" "$tmp/steps" "$real" >"$shim/$tool"
    chmod +x "$shim/$tool"
  done
  PATH=$shim:$PATH install_program >/dev/null || fail "install failed: $(cat "$tmp/stderr")"
  expect_file "$folder/data/default.hrb" "records of 2026"
  step_of() { # pattern -> first line number
    grep -n -- "$1" "$tmp/steps" | head -1 | cut -d: -f1 || true
  }
  for name in data Hrb.ini; do
    renamed=$(step_of "^mv $folder/.$name.carrying $folder/$name\$")
    [ -n "$renamed" ] || fail "no rename of $name: $(cat "$tmp/steps")"
    synced_after=$(tail -n +"$renamed" "$tmp/steps" | grep -n -- "^sync -- $folder\$" | head -1 || true)
    [ -n "$synced_after" ] || fail "the folder not synced after $name took its name: $(cat "$tmp/steps")"
  done
  for file in .data.carrying/default.hrb .data.carrying/KEN_ALL.CSV .data.carrying .Hrb.ini.carrying; do
    synced=$(step_of "^sync .* $folder/$file\( \|\$\)")
    [ -n "$synced" ] || fail "$file never synced: $(cat "$tmp/steps")"
    case $file in
      .Hrb.ini.carrying) renamed=$(step_of "^mv $folder/.Hrb.ini.carrying ") ;;
      *) renamed=$(step_of "^mv $folder/.data.carrying ") ;;
    esac
    [ "$synced" -lt "$renamed" ] || fail "$file synced only after its rename: $(cat "$tmp/steps")"
  done
  ;;

CutBeforeTheCarriedNameCarriesOverAgain)
  # A cut before the rename leaves only the work folder: the next install
  # carries over again, whole.
  earlier_data "records of 2026"
  shim=$tmp/shim
  mkdir -p "$shim"
  printf '#!/usr/bin/env bash\nexit 1\n' >"$shim/mv"
  chmod +x "$shim/mv"
  if PATH=$shim:$PATH install_program >/dev/null; then fail "the install went on past the cut"; fi
  [ ! -e "$folder/data" ] && [ ! -e "$folder/Hrb.ini" ] || fail "a name came before its copy was whole"
  install_program >/dev/null || fail "install failed: $(cat "$tmp/stderr")"
  expect_file "$folder/data/default.hrb" "records of 2026"
  expect_file "$folder/Hrb.ini" "$(printf '[Setting]\nDatabasePassword=records of 2026')"
  leftovers=$(find "$folder" -name '.*carrying')
  [ -z "$leftovers" ] || fail "leftovers: $leftovers"
  ;;

FolderSurvivesRemovingTheBuildFolder)
  earlier_data "records of 2026"
  install_program >/dev/null || fail "install failed: $(cat "$tmp/stderr")"
  # The household goes on in the new folder.
  printf 'records of 2027' >"$folder/data/default.hrb"
  printf '[Setting]\nDatabasePassword=2027\n' >"$folder/Hrb.ini"
  # A clean build, then a build whose build/bin holds an older data file.
  rm -rf "$clone/build"
  expect_file "$folder/data/default.hrb" "records of 2027"
  [ -x "$folder/Hrb" ] || fail "the program went with build/"
  make_clone_build
  earlier_data "records of 2025"
  install_program >/dev/null || fail "second install failed: $(cat "$tmp/stderr")"
  expect_file "$folder/data/default.hrb" "records of 2027"
  expect_file "$folder/Hrb.ini" "$(printf '[Setting]\nDatabasePassword=2027')"
  [ ! -s "$tmp/stderr" ] || fail "a second install spoke: $(cat "$tmp/stderr")"
  # Carried over once only: data the user removed stays removed.
  rm -rf "$folder/data"
  install_program >/dev/null || fail "third install failed: $(cat "$tmp/stderr")"
  [ ! -e "$folder/data" ] || fail "the earlier data came back"
  ;;

FirstInstallWithoutEarlierDataFindsItsPlugIns)
  # What a build leaves in build/bin before the program ever ran.
  cp "$source_dir/app/Hrb.ini" "$clone/build/bin/Hrb.ini"
  install_program >/dev/null || fail "install failed: $(cat "$tmp/stderr")"
  [ ! -s "$tmp/stderr" ] || fail "a first install without earlier data spoke: $(cat "$tmp/stderr")"
  [ ! -e "$folder/data" ] || fail "a data folder appeared from nowhere"
  cmp -s "$folder/Hrb.ini" "$source_dir/app/Hrb.ini" || fail "Hrb.ini is not the default one"
  expect_mode "$folder/Hrb.ini" 600
  # The program and its plug-ins load the libraries beside them, not the
  # build folder's: each looks beside itself ($ORIGIN) and finds them there.
  for file in "$folder/Hrb" "$folder/HrbConv" "$folder"/*.so; do
    dynamic=$(readelf -d "$file") || fail "readelf $file"
    grep -Eq 'R(UN)?PATH.*\[\$ORIGIN\]' <<<"$dynamic" || fail "$file does not look beside itself"
    for lib in $(sed -n 's/.*Shared library: \[\(libHrb[^]]*\)\].*/\1/p' <<<"$dynamic"); do
      [ -f "$folder/$lib" ] || fail "$file needs $lib, which is not in the folder"
    done
  done
  for file in "$folder/Hrb" "$folder/HrbConv" "$folder/HrbAccount.so"; do
    links=$(ldd "$file") || fail "ldd $file"
    if grep -q "not found" <<<"$links"; then fail "$file: $(grep "not found" <<<"$links")"; fi
    while read -r line; do
      case $line in
        libHrb*) [[ $line == *"=> $folder/"* ]] || fail "$file loads $line" ;;
      esac
    done <<<"$links"
  done
  [ "$(ls "$folder"/Hrb*.so | wc -l)" -ge 20 ] || fail "the genre plug-ins are missing"
  ;;

FolderChoice)
  # name | HOME | XDG_DATA_HOME | HRB_PROGRAM_FOLDER | expected folder (or "refused")
  while IFS='|' read -r row home xdg own expected; do
    [ -n "$row" ] || continue
    result=$(env -u HOME -u XDG_DATA_HOME -u HRB_PROGRAM_FOLDER \
      ${home:+HOME=$home} ${xdg:+XDG_DATA_HOME=$xdg} ${own:+HRB_PROGRAM_FOLDER=$own} \
      "$clone/scripts/install-program" --folder 2>"$tmp/stderr") || result=refused
    [ "$result" = "$expected" ] || fail "$row: '$result', not '$expected' ($(cat "$tmp/stderr"))"
    if [ "$expected" = refused ] && [ ! -s "$tmp/stderr" ]; then fail "$row: refused without a word"; fi
  done <<EOF
home|$tmp/h|||$tmp/h/.local/share/domiba
data_home|$tmp/h|$tmp/x/||$tmp/x/domiba
relative_data_home_ignored|$tmp/h|x||$tmp/h/.local/share/domiba
own_folder|$tmp/h|$tmp/x|$tmp/own/|$tmp/own
relative_own_folder|$tmp/h||own|refused
no_home||||refused
EOF
  [ ! -e "$tmp/h" ] && [ ! -e "$tmp/x" ] || fail "--folder made a folder"
  ;;

ReinstallReplacesChangedFilesAndRemovesOnlyItsOwn)
  # The install step alone, on files of its own.
  src=$tmp/src
  dest=$tmp/dest
  mkdir -p "$src" "$dest/data"
  printf 'genre A 1' >"$src/HrbA.so"
  printf 'genre B 1' >"$src/HrbB.so"
  printf 'ini' >"$src/Hrb.ini"
  install_files() { # files...
    local files
    files=$(IFS=';'; echo "$*")
    cmake -DCMAKE_INSTALL_PREFIX="$dest" -DHRB_FILES="$files" -DHRB_INI="$src/Hrb.ini" \
      -DHRB_COPY_IF_MISSING="$source_dir/cmake/CopyIfMissing.cmake" \
      -P "$source_dir/cmake/InstallProgramFolder.cmake" >"$tmp/log" 2>&1 || fail "install: $(cat "$tmp/log")"
  }
  install_files "$src/HrbA.so" "$src/HrbB.so"
  expect_file "$dest/HrbA.so" "genre A 1"
  # A program running from the folder holds its plug-in open.
  exec 3<"$dest/HrbA.so"
  printf 'genre A 2' >"$src/HrbA.so"
  touch -d '+1 minute' "$src/HrbA.so"
  printf 'mine' >"$dest/HrbMine.so"
  printf 'records' >"$dest/data/default.hrb"
  printf 'settings' >"$dest/Hrb.ini"
  # A list of earlier files that names what this install does not own.
  printf 'HrbA.so\nHrbB.so\nHrb.ini\ndata\n../outside\n' >"$dest/.installed-files"
  printf 'outside' >"$tmp/outside"
  install_files "$src/HrbA.so"
  expect_file "$dest/HrbA.so" "genre A 2"
  [ "$(cat <&3)" = "genre A 1" ] || fail "the running program's plug-in was written over"
  exec 3<&-
  [ ! -e "$dest/HrbB.so" ] || fail "the removed plug-in stayed"
  expect_file "$dest/HrbMine.so" "mine"
  expect_file "$dest/data/default.hrb" "records"
  expect_file "$dest/Hrb.ini" "settings"
  expect_file "$tmp/outside" "outside"
  grep -q "Installing: $dest/HrbA.so" "$tmp/log" || fail "HrbA.so not replaced: $(cat "$tmp/log")"
  # Nothing changed, nothing copied.
  install_files "$src/HrbA.so"
  if grep -q "Installing" "$tmp/log"; then fail "an unchanged file was copied again: $(cat "$tmp/log")"; fi
  ;;

*)
  fail "no such case"
  ;;
esac
echo "passed: $case_name"
