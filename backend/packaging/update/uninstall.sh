#!/usr/bin/env bash
# Removes this user's install of Tarvane Admin: its program folders under
# ~/.local/lib/tarvane-admin, the launcher ~/.local/bin/tarvane-admin and the
# desktop entry, icons and metainfo the installer put in the user's XDG data
# directory. The program's own data there (the connections and the audit) and
# the sign-in tokens in the keyring stay. "/VERYSILENT" says nothing unless it
# fails.
set -euo pipefail

silent=0
for argument in "$@"; do
  case "$argument" in
    /VERYSILENT) silent=1 ;;
    *)
      echo "tarvane-admin uninstaller: unknown argument \"$argument\" (it takes /VERYSILENT)" >&2
      exit 2
      ;;
  esac
done

here=$(dirname "$(readlink -f "$0")")
# shellcheck source=common.sh
. "$here/common.sh"
locate_install
[ -d "$lib_root" ] || fail "there is no install of Tarvane Admin in $lib_root"

# Not while an install runs.
exec 9>>"$lib_root/.lock"
if ! flock -n 9; then
  [ "$silent" -eq 1 ] || echo "An install of Tarvane Admin is running; waiting for it to end." >&2
  flock 9 || fail "cannot take the install lock $lib_root/.lock"
fi

removed=0
if [ -d "$here/share" ]; then
  while IFS= read -r -d '' file; do
    installed="$data_home/${file#"$here/share/"}"
    if [ -e "$installed" ]; then
      run "cannot remove $installed" rm -f "$installed"
      removed=$((removed + 1))
    fi
  done < <(find "$here/share" -type f \( -path '*/applications/*' -o -path '*/icons/*' -o -path '*/metainfo/*' \) -print0)
fi
refresh_desktop_caches run
if is_our_launcher "$launcher"; then
  run "cannot remove $launcher" rm -f "$launcher"
fi
run "cannot remove $lib_root" rm -rf "$lib_root"

if [ "$silent" -eq 0 ]; then
  echo "Removed Tarvane Admin for $(id -un): the program, its launcher and $removed desktop files."
  echo "Kept: the connections and the audit in $data_home/ro.tarvane-hub.admin, and the sign-in tokens in the keyring."
fi
