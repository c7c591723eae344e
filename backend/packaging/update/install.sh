#!/usr/bin/env bash
# The installer inside an update package: puts the release it carries in place
# for the user who runs it, without root. The program goes to
# ~/.local/lib/tarvane-admin/<version>/ (with uninstall.sh beside it), the
# launcher ~/.local/bin/tarvane-admin starts the newest installed copy (this
# user's, through the link ~/.local/lib/tarvane-admin/current, or the
# system's when that is newer), and the desktop entry, icons and metainfo go
# to the user's XDG data directory; the program's own data directory there is
# never touched.
#
# The package's header runs it from a folder it unpacked beside the install,
# holding the install lock, so no two installs run at once.
#
# "/VERYSILENT" says nothing unless it fails; "/NORESTART" is taken and
# changes nothing, since the program starts the new version itself;
# "/DOWNGRADE" installs a version older than the one installed, which is
# otherwise refused. With no argument it says what it did. Everything that can
# fail is done or tried before the link "current" is switched, in one rename:
# until then the version that was there is the one the launcher starts, and a
# failed or killed install leaves it working. A failure after the switch (exit
# status 3) says that the new version is installed and what was not done.
set -euo pipefail

silent=0
downgrade=0
for argument in "$@"; do
  case "$argument" in
    /VERYSILENT) silent=1 ;;
    /NORESTART) ;;
    /DOWNGRADE) downgrade=1 ;;
    *)
      echo "tarvane-admin installer: unknown argument \"$argument\" (it takes /VERYSILENT, /NORESTART and /DOWNGRADE)" >&2
      exit 2
      ;;
  esac
done

payload=$PWD
# shellcheck source=common.sh
. "$payload/common.sh"

say() {
  if [ "$silent" -eq 0 ]; then printf '%s\n' "$*"; fi
}

version=$(cat "$payload/VERSION")
locate_install
launcher_next="$bin_dir/.tarvane-admin.next"

# A library the program needs and this system lacks is named here, with the
# Debian packages that hold the program's libraries, rather than left to the
# loader's message at the first start.
if ! libraries=$(ldd "$payload/program/bin/tarvane-admin" 2>&1); then
  fail "cannot read the libraries the program needs: ${libraries##*$'\n'}"
fi
missing=$(printf '%s\n' "$libraries" | awk '$2 == "=>" && $3 == "not" { print $1 }' | paste -sd ' ' -)
if [ -n "$missing" ]; then
  fail "missing runtime libraries: $missing (install them with: apt install $(cat "$payload/runtime-packages"))"
fi

current_version=$(installed_version "$lib_root/current")
if [ -n "$current_version" ] && [ "$downgrade" -eq 0 ] && version_newer "$current_version" "$version"; then
  fail "Tarvane Admin $current_version is installed, newer than $version in this package; nothing was changed (run it with /DOWNGRADE to install $version all the same)"
fi

# The launcher is replaced only where it is one this installer made.
if [ -e "$launcher" ] || [ -L "$launcher" ]; then
  is_our_launcher "$launcher" \
    || fail "$launcher is in the way: it is not the launcher this installer makes, so it was left as it is and nothing was installed (move it away and run the installer again)"
fi

run "cannot make $lib_root" mkdir -p "$lib_root" "$bin_dir"
current_target=$(readlink "$lib_root/current" || true)

# Copies of an install stopped midway, but never the one "current" names.
remove_leftovers() {
  local leftover
  for leftover in "$lib_root"/.staging-* "$lib_root"/.next-*; do
    [ -e "$leftover" ] || continue
    [ "$(basename "$leftover")" = "$(readlink "$lib_root/current" || true)" ] && continue
    run "cannot remove $leftover" rm -rf "$leftover"
  done
}
remove_leftovers

staging=$(mktemp -d "$lib_root/.staging-$version.XXXXXX")
# A copy left by a failed install is removed here or by the next run; the
# failure reported is the install's own.
trap '[ "$(basename "$staging")" = "$(readlink "$lib_root/current" || true)" ] || rm -rf "$staging" || true' EXIT
# The header unpacked the payload on this file system: the program moves in.
run "cannot put the program in $lib_root" mv -T "$payload/program" "$staging"
run "cannot put the program in $lib_root" cp "$payload/VERSION" "$payload/uninstall.sh" "$payload/common.sh" "$staging/"
# On the disk before anything names it.
run "cannot write the program to disk" find "$staging" -type f -exec sync -- {} +
run "cannot write the program to disk" sync -- "$staging"

# Points a link at `target` in one rename, so it never names nothing.
switch_link() {
  local target=$1 link=$2 next
  next="$(dirname "$link")/.$(basename "$link").next"
  run "cannot link $link" ln -sfn "$target" "$next"
  run "cannot link $link" mv -Tf "$next" "$link"
}

# The desktop's files are written beside their places now and renamed into
# them after the switch, where a rename in a folder already written to is all
# that is left to fail. The entry starts the launcher by its full path, which
# needs no PATH.
desktop_files=()
prepare_file() {
  local source=$1 destination=$2 next line
  run "cannot make $(dirname "$destination")" mkdir -p "$(dirname "$destination")"
  [ ! -d "$destination" ] || fail "$destination is a folder, where the installer puts a file; nothing was installed"
  next="$(dirname "$destination")/.$(basename "$destination").next"
  case "$destination" in
    *.desktop)
      while IFS= read -r line || [ -n "$line" ]; do
        case "$line" in
          Exec=*) printf 'Exec=%s\n' "$(desktop_exec "$launcher")" ;;
          *) printf '%s\n' "$line" ;;
        esac
      done <"$source" 2>/dev/null >"$next" || fail "cannot write $next"
      ;;
    *) run "cannot write $next" cp "$source" "$next" ;;
  esac
  desktop_files+=("$destination")
}
if [ -d "$staging/share" ]; then
  while IFS= read -r -d '' file; do
    prepare_file "$file" "$data_home/${file#"$staging/share/"}"
  done < <(find "$staging/share" -type f \( -path '*/applications/*' -o -path '*/icons/*' -o -path '*/metainfo/*' \) -print0)
fi
write_launcher "$launcher_next" 2>/dev/null || fail "cannot write $launcher_next"

# From the switch on, the new version is the one that starts, and what fails
# is noted and reported as such.
late_failures=()
late() {
  local what=$1 output
  shift
  if ! output=$("$@" 2>&1 >/dev/null); then late_failures+=("$what: ${output##*$'\n'}"); fi
}

target="$lib_root/$version"
if [ -e "$target" ] && ! diff -r "$staging" "$target" >/dev/null 2>&1; then
  # Another build under the same number: it is started from its staging
  # folder while the old copy goes, and put in place as hard links of it, so
  # "current" always names a whole folder.
  run "cannot put $version in place" cp -al "$staging" "$lib_root/.next-$version"
  switch_link "$(basename "$staging")" "$lib_root/current"
  failed_before=${#late_failures[@]}
  late "cannot remove the earlier copy of $version" rm -rf "$target"
  late "cannot put $version in place" mv -T "$lib_root/.next-$version" "$target"
  if [ "${#late_failures[@]}" -eq "$failed_before" ]; then
    late "cannot link $lib_root/current" switch_link "$version" "$lib_root/current"
  fi
else
  [ -e "$target" ] || run "cannot put $version in place" mv -T "$staging" "$target"
  switch_link "$version" "$lib_root/current"
fi

late "cannot put the launcher $launcher in place" mv -Tf "$launcher_next" "$launcher"
for destination in "${desktop_files[@]}"; do
  late "cannot put $destination in place" \
    mv -Tf "$(dirname "$destination")/.$(basename "$destination").next" "$destination"
done
refresh_desktop_caches late

# The version replaced stays (the running program may still read it); older
# ones and leftovers go.
for installed in "$lib_root"/*; do
  name=$(basename "$installed")
  case "$name" in current | "$version" | "$current_target") continue ;; esac
  late "cannot remove the old version $name" rm -rf "$installed"
done
late "cannot remove a leftover copy" remove_leftovers

if [ "${#late_failures[@]}" -gt 0 ]; then
  for failure in "${late_failures[@]}"; do
    printf 'tarvane-admin installer: Tarvane Admin %s is installed and starts, but %s\n' "$version" "$failure" >&2
  done
  exit 3
fi

say "Installed Tarvane Admin $version for $(id -un):"
say "  program:  $target"
say "  launcher: $launcher"
say "  desktop entry, icons and metainfo: ${#desktop_files[@]} files under $data_home"
say "  to remove it: $lib_root/current/uninstall.sh"
case ":${PATH:-}:" in
  *":$bin_dir:"*) ;;
  *) say "  $bin_dir is not on PATH: start it from the desktop's menu or as $launcher" ;;
esac
