#!/usr/bin/env bash
# The installer inside an update package: puts the release it carries in place
# for the user who runs it, without root. The program goes to
# ~/.local/lib/tarvane-admin/<version>/, the launcher ~/.local/bin/tarvane-admin
# starts ~/.local/lib/tarvane-admin/current (a link to the version), and the
# desktop entry, icons and metainfo go to the user's XDG data directory; the
# program's own data directory there is never touched.
#
# "/VERYSILENT" says nothing unless it fails; "/NORESTART" is taken and
# changes nothing, since the program starts the new version itself. With no
# argument it says what it did. It exits 0 only once the new version is
# complete. Until the link "current" is switched, in one rename, the version
# that was there is the one the launcher starts: a failed or killed install
# leaves it working, and a second run starts again from the beginning.
set -euo pipefail

silent=0
for argument in "$@"; do
  case "$argument" in
    /VERYSILENT) silent=1 ;;
    /NORESTART) ;;
    *)
      echo "tarvane-admin installer: unknown argument \"$argument\" (it takes /VERYSILENT and /NORESTART)" >&2
      exit 2
      ;;
  esac
done

say() {
  if [ "$silent" -eq 0 ]; then printf '%s\n' "$*"; fi
}

fail() {
  printf 'tarvane-admin installer: %s\n' "$*" >&2
  exit 1
}

# Runs a command; on failure, fails with `what` and the last line the command
# wrote to its error output (the system's own reason, such as a full disk).
run() {
  local what=$1 output
  shift
  if ! output=$("$@" 2>&1 >/dev/null); then
    fail "$what: ${output##*$'\n'}"
  fi
}

payload=$PWD
version=$(cat "$payload/VERSION")
[ -n "${HOME:-}" ] || fail "HOME is not set: there is no home directory to install into"
lib_root="$HOME/.local/lib/tarvane-admin"
bin_dir="$HOME/.local/bin"
data_home="${XDG_DATA_HOME:-$HOME/.local/share}"
launcher="$bin_dir/tarvane-admin"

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

run "cannot make $lib_root" mkdir -p "$lib_root" "$bin_dir"
current_target=$(readlink "$lib_root/current" || true)

# Copies of an install stopped midway, but never the one "current" names.
remove_leftovers() {
  local leftover
  for leftover in "$lib_root"/.staging-*; do
    [ -e "$leftover" ] || continue
    [ "$(basename "$leftover")" = "$(readlink "$lib_root/current" || true)" ] && continue
    run "cannot remove $leftover" rm -rf "$leftover"
  done
}
remove_leftovers

staging=$(mktemp -d "$lib_root/.staging-$version.XXXXXX")
trap '[ "$(basename "$staging")" = "$(readlink "$lib_root/current" || true)" ] || rm -rf "$staging"' EXIT
run "cannot copy the program to $lib_root" cp -R "$payload/program/." "$staging/"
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

target="$lib_root/$version"
if [ -e "$target" ] && ! diff -r "$staging" "$target" >/dev/null 2>&1; then
  # Another build under the same number: the new copy is the one started
  # while the old one goes.
  switch_link "$(basename "$staging")" "$lib_root/current"
  run "cannot remove the earlier copy of $version" rm -rf "$target"
fi
if [ ! -e "$target" ]; then
  run "cannot put $version in place" mv -T "$staging" "$target"
fi
switch_link "$version" "$lib_root/current"
switch_link "$lib_root/current/bin/tarvane-admin" "$launcher"

# The desktop's files, each written beside its place and renamed into it; the
# desktop entry starts the launcher by its full path, which needs no PATH.
exec_line="$launcher"
case "$launcher" in *" "*) exec_line="\"$launcher\"" ;; esac
install_file() {
  local source=$1 destination=$2 next
  run "cannot make $(dirname "$destination")" mkdir -p "$(dirname "$destination")"
  next="$(dirname "$destination")/.$(basename "$destination").next"
  case "$destination" in
    *.desktop)
      sed -E -e "s|^Exec=[^ ]*|Exec=$exec_line|" -e "s|^TryExec=.*|TryExec=$exec_line|" "$source" >"$next" \
        || fail "cannot write $next"
      ;;
    *) run "cannot write $next" cp "$source" "$next" ;;
  esac
  run "cannot write $destination" mv -f "$next" "$destination"
}
desktop_files=0
if [ -d "$target/share" ]; then
  while IFS= read -r -d '' file; do
    relative=${file#"$target/share/"}
    install_file "$file" "$data_home/$relative"
    desktop_files=$((desktop_files + 1))
  done < <(find "$target/share" -type f \( -path '*/applications/*' -o -path '*/icons/*' -o -path '*/metainfo/*' \) -print0)
fi

# The version replaced stays (the running program may still read it); older
# ones and leftovers go.
for installed in "$lib_root"/*; do
  name=$(basename "$installed")
  case "$name" in current | "$version" | "$current_target") continue ;; esac
  run "cannot remove the old version $name" rm -rf "$installed"
done
remove_leftovers

say "Installed Tarvane Admin $version for $(id -un):"
say "  program:  $target"
say "  launcher: $launcher"
say "  desktop entry, icons and metainfo: $desktop_files files under $data_home"
case ":${PATH:-}:" in
  *":$bin_dir:"*) ;;
  *) say "  $bin_dir is not on PATH: start it from the desktop's menu or as $launcher" ;;
esac
