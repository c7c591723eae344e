# What the installer and the uninstaller share: where a per-user install
# lives, how its launcher is told from a file of the user's own, and how the
# desktop is told that its entries changed. Read by bash with `set -eu`.

# Ends the install, saying why on standard error; status 28 (ENOSPC's number)
# says the disk is full, which the program's updater reports in its own words.
fail() {
  printf 'tarvane-admin installer: %s\n' "$1" >&2
  exit "${2:-1}"
}

# Runs a command; on failure, fails with `what` and the last line the command
# wrote to its error output (the system's own reason, such as a full disk).
run() {
  local what=$1 output
  shift
  if ! output=$("$@" 2>&1 >/dev/null); then
    case "$output" in *"No space left on device"*) fail "$what: ${output##*$'\n'}" 28 ;; esac
    fail "$what: ${output##*$'\n'}"
  fi
}

# Sets lib_root, bin_dir, data_home and launcher. A relative XDG_DATA_HOME is
# not a place (the XDG Base Directory rules say to ignore it).
locate_install() {
  [ -n "${HOME:-}" ] || fail "HOME is not set: there is no home directory to install into"
  lib_root="$HOME/.local/lib/tarvane-admin"
  bin_dir="$HOME/.local/bin"
  data_home="$HOME/.local/share"
  case "${XDG_DATA_HOME:-}" in /*) data_home=$XDG_DATA_HOME ;; esac
  launcher="$bin_dir/tarvane-admin"
}

# The version a program folder holds; a folder of an older installer has no
# VERSION file and bears the version's name.
installed_version() {
  local folder=$1
  if [ -f "$folder/VERSION" ]; then
    cat "$folder/VERSION"
  elif [ -L "$folder" ]; then
    basename "$(readlink "$folder")"
  fi
}

# Whether version $1 is newer than version $2.
version_newer() {
  [ "$1" != "$2" ] && [ "$(printf '%s\n%s\n' "$1" "$2" | sort -V | tail -n 1)" = "$1" ]
}

# The launcher this installer makes, or the link an earlier one made.
launcher_mark="# tarvane-admin per-user launcher, made by the Tarvane Admin installer"
is_our_launcher() {
  local file=$1
  if [ -L "$file" ]; then
    [ "$(readlink "$file")" = "$lib_root/current/bin/tarvane-admin" ]
  else
    [ -f "$file" ] && [ "$(sed -n 2p "$file" 2>/dev/null)" = "$launcher_mark" ]
  fi
}

write_launcher() {
  cp "$payload/launcher.sh" "$1" && chmod 755 "$1"
}

# The Exec value of a desktop entry that runs `launcher`: each argument
# quoted whole, with the characters a quoted argument escapes escaped, "%"
# doubled (it starts a field code), and then the escapes of any string value
# of an entry. GLib looks for the program an entry names before it reads "%%"
# as "%", so a launcher whose path holds one is named through $HOME instead.
desktop_exec() {
  local launcher=$1 argument value=""
  local -a arguments=("$launcher")
  case "$launcher" in
    *%*) arguments=(/bin/sh -c "exec \"\$HOME/${launcher#"$HOME/"}\"") ;;
  esac
  for argument in "${arguments[@]}"; do
    argument=${argument//\\/\\\\}
    argument=${argument//\"/\\\"}
    argument=${argument//\`/\\\`}
    argument=${argument//\$/\\\$}
    value+="${value:+ }\"${argument//%/%%}\""
  done
  value=${value//\\/\\\\}
  value=${value//$'\n'/\\n}
  value=${value//$'\t'/\\t}
  value=${value//$'\r'/\\r}
  printf '%s' "$value"
}

# Tells the desktop that entries and icons under data_home changed, with the
# tools it has; each run goes through $1 (run, or a runner that only notes a
# failure).
refresh_desktop_caches() {
  local runner=$1
  if command -v update-desktop-database >/dev/null && [ -d "$data_home/applications" ]; then
    "$runner" "cannot refresh the desktop database" update-desktop-database -q "$data_home/applications"
  fi
  if command -v gtk-update-icon-cache >/dev/null && [ -d "$data_home/icons/hicolor" ]; then
    "$runner" "cannot refresh the icon cache" gtk-update-icon-cache -q -t -f "$data_home/icons/hicolor"
  fi
}
