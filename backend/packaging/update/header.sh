#!/bin/sh
# Tarvane Admin @VERSION@, a self-installing update package: run it to install
# this release for the user who runs it, without root. It unpacks itself into
# a private folder beside the per-user install (~/.local/lib/tarvane-admin,
# on the file system the program goes to, never TMPDIR), runs the installer
# there holding the install lock, and removes the folder whatever the outcome.
# Its arguments go to the installer ("/VERYSILENT", "/NORESTART",
# "/DOWNGRADE"); with "/VERYSILENT" nothing is written unless it fails.
version='@VERSION@'
payload_offset=@OFFSET@
payload_sha256='@SHA256@'
unpacked_kib=@KIB@

silent=n
for argument in "$@"; do
  if [ "$argument" = /VERYSILENT ]; then silent=y; fi
done

# Ends the install, saying why on standard error; status 28 (ENOSPC's number)
# says the disk is full, which the program's updater reports in its own words.
fail() {
  printf 'tarvane-admin installer: %s\n' "$1" >&2
  exit "${2:-1}"
}

[ -n "${HOME:-}" ] || fail "HOME is not set: there is no home directory to install into"
package=$(readlink -f -- "$0") || fail "cannot find the package file $0"
lib_root=$HOME/.local/lib/tarvane-admin
output=$(mkdir -p -- "$lib_root" 2>&1) || fail "cannot make $lib_root: $output"

# One install at a time: a second one waits here for the first to end.
output=$( (: >>"$lib_root/.lock") 2>&1) || fail "cannot open the install lock $lib_root/.lock: $output"
exec 9>>"$lib_root/.lock"
if ! flock -n 9; then
  [ "$silent" = y ] || echo "Another install of Tarvane Admin is running; waiting for it to end." >&2
  flock 9 || fail "cannot take the install lock $lib_root/.lock"
fi
# Folders of unpacks that were killed; no other unpack runs while the lock is held.
rm -rf -- "$lib_root"/.unpack-* || fail "cannot remove an earlier unpacked package in $lib_root"

free_kib=$(df -kP -- "$lib_root" | awk 'NR == 2 { print $4 }')
needed_kib=$((unpacked_kib + unpacked_kib / 10 + 1024))
if [ -n "$free_kib" ] && [ "$free_kib" -lt "$needed_kib" ]; then
  fail "not enough free space to install Tarvane Admin $version in $lib_root: it needs $(((needed_kib + 1023) / 1024)) MiB and $((free_kib / 1024)) MiB are free" 28
fi

actual_sha256=$(tail -c +"$payload_offset" -- "$package" | sha256sum | cut -d ' ' -f 1)
[ "$actual_sha256" = "$payload_sha256" ] \
  || fail "the package $package is damaged (its contents do not match its checksum): download it again"

unpack=$(mktemp -d -- "$lib_root/.unpack-XXXXXX" 2>&1) || fail "cannot make a folder to unpack into in $lib_root: $unpack"
trap 'rm -rf -- "$unpack"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
if ! output=$({ tail -c +"$payload_offset" -- "$package" | gzip -dc | tar -x --no-same-owner -C "$unpack" -f -; } 2>&1); then
  case "$output" in
    *"No space left on device"*) fail "not enough free space to install Tarvane Admin $version in $lib_root: the disk filled up while the package was unpacked" 28 ;;
    *) fail "cannot unpack the package into $lib_root: $(printf '%s\n' "$output" | head -n 1)" ;;
  esac
fi

(cd -- "$unpack" && bash ./install.sh "$@")
status=$?
exit "$status"
