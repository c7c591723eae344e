#!/bin/sh
# tarvane-admin per-user launcher, made by the Tarvane Admin installer
# Starts the newest installed Tarvane Admin: this user's copy, in
# ~/.local/lib/tarvane-admin/current beside this launcher's folder, or the
# system's, found where a package installs it (<prefix>/bin beside the
# metainfo in <prefix>/share of the XDG data directories), when that is not
# older: a user's copy no newer than the system's is passed over.

newer() {
  [ "$1" != "$2" ] && [ "$(printf '%s\n%s\n' "$1" "$2" | sort -V | tail -n 1)" = "$1" ]
}

self=$(readlink -f -- "$0")
mine=${self%/bin/*}/lib/tarvane-admin/current
newest=$mine/bin/tarvane-admin
newest_version=$(cat -- "$mine/VERSION" 2>/dev/null || basename -- "$(readlink -- "$mine")")

# The first system copy in the data directories' order, as the desktop finds
# its entry.
set -f
IFS=:
for share in ${XDG_DATA_DIRS:-/usr/local/share:/usr/share}; do
  share=${share%/}
  case "$share" in */share) ;; *) continue ;; esac
  program=${share%/share}/bin/tarvane-admin
  [ -x "$program" ] && [ "$(readlink -f -- "$program")" != "$self" ] || continue
  version=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' \
    "$share/metainfo/ro.tarvane-hub.admin.metainfo.xml" 2>/dev/null | head -n 1)
  [ -n "$version" ] || continue
  if [ ! -x "$newest" ] || ! newer "$newest_version" "$version"; then
    newest=$program
  fi
  break
done

exec "$newest" "$@"
