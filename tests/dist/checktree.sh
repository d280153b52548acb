#!/usr/bin/env bash
# Checks Orna's installed tree with the desktop's own validators.
#   checktree.sh install BUILD ROOT         install BUILD into the DESTDIR ROOT, prefix /usr
#   checktree.sh CHECK ROOT SOURCE VERSION  one check of the tree in ROOT
#   checktree.sh package BUILD SOURCE VERSION  the Debian package in BUILD, when it is built
set -euo pipefail

check=$1
root=$2
usr=$root/usr
id=org.orna.Orna

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

if [ "$check" = install ]; then
  build=$root
  root=$3
  rm -rf "$root"
  DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
  exit 0
fi

source_dir=$3
version=$4
if [ "$check" = package ]; then
  build=$root
  deb=$build/orna_${version}_$(dpkg --print-architecture).deb
  if [ ! -f "$deb" ]; then
    echo "No package $deb: ./orna.sh package builds it." >&2
    exit 77
  fi
  out=$(lintian --fail-on error,warning "$deb" 2>&1) || fail "lintian: $out"
  # The triggers of the MIME, desktop and icon caches do the work; no maintainer scripts.
  control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep . | sort | xargs)
  [ "$control" = "control md5sums" ] || fail "control files: $control"
  files=$(dpkg-deb -c "$deb")
  for f in usr/bin/orna usr/bin/orna-cli usr/share/orna/ORNA.HLP usr/share/mime/packages/$id.xml \
    usr/share/applications/$id.desktop; do
    grep -q " \./$f\$" <<<"$files" || fail "the package lacks $f"
  done
  exit 0
fi
usr=$(cd "$usr" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

case $check in
  layout)
    for f in bin/orna bin/orna-cli share/orna/ORNA.HLP share/applications/$id.desktop \
      share/mime/packages/$id.xml share/metainfo/$id.metainfo.xml \
      share/icons/hicolor/scalable/apps/$id.svg share/man/man1/orna.1.gz \
      share/man/man1/orna-cli.1.gz share/bash-completion/completions/orna-cli \
      share/doc/orna/copyright share/doc/orna/changelog.gz; do
      [ -f "$usr/$f" ] || fail "$f is not installed"
    done
    for size in 16 32 48 64 128 256; do
      png=$usr/share/icons/hicolor/${size}x$size/apps/$id.png
      [ -f "$png" ] || fail "no ${size}px icon"
      file -b "$png" | grep -q "PNG image data, $size x $size" || fail "$png: $(file -b "$png")"
    done
    [ -x "$usr/bin/orna" ] && [ -x "$usr/bin/orna-cli" ] || fail "the programs are not executable"
    ;;

  version)
    [ "$("$usr/bin/orna" --version)" = "orna $version" ] || fail "orna --version: $("$usr/bin/orna" --version)"
    [ "$("$usr/bin/orna-cli" --version)" = "orna-cli $version" ] || fail "orna-cli --version"
    # Both answer --help without a display.
    env -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/orna" --help | grep -q '^usage: orna ' || fail "orna --help"
    "$usr/bin/orna-cli" --help | grep -q '^usage:' || fail "orna-cli --help"
    ;;

  desktop)
    entry=$usr/share/applications/$id.desktop
    out=$(desktop-file-validate "$entry" 2>&1) || fail "$out"
    [ -z "$out" ] || fail "desktop-file-validate: $out"
    grep -qx 'Exec=orna %F' "$entry" || fail "Exec is not 'orna %F'"
    grep -qx "Icon=$id" "$entry" || fail "Icon is not $id"
    type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$usr/share/mime/packages/$id.xml")
    grep -qx "MimeType=$type;" "$entry" || fail "MimeType is not the installed type $type"
    ;;

  metainfo)
    meta=$usr/share/metainfo/$id.metainfo.xml
    appstream-util validate-relax --nonet "$meta" || fail "appstream-util"
    grep -q "<id>$id</id>" "$meta" || fail "metainfo id"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$meta" || fail "launchable"
    grep -q "<release version=\"$version\"" "$meta" || fail "release is not $version"
    ;;

  mime)
    # A private data folder, so that the check sees the installed type and nothing else
    # of ours; xdg-mime on no particular desktop asks shared-mime-info's database.
    mkdir -p "$tmp/data/mime/packages" "$tmp/files"
    cp "$usr/share/mime/packages/$id.xml" "$tmp/data/mime/packages/"
    update-mime-database "$tmp/data/mime" >/dev/null 2>&1
    cp "$source_dir/examples/dam.orn" "$tmp/files/dam.orn"
    cp "$source_dir/examples/dam.orn" "$tmp/files/renamed-assessment"
    printf '\001\006\014OrnaFile_002 and more' >"$tmp/files/other-version"
    printf 'OrnaFile_001 as plain text' >"$tmp/files/plain-text"
    query() {
      env -u XDG_CURRENT_DESKTOP -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID -u DESKTOP_SESSION \
        XDG_DATA_HOME="$tmp/data" xdg-mime query filetype "$tmp/files/$1"
    }
    while read -r name expected; do
      got=$(query "$name")
      [ "$got" = "$expected" ] || fail "$name is $got, not $expected"
    done <<TABLE
dam.orn application/x-orna
renamed-assessment application/x-orna
other-version application/octet-stream
plain-text text/plain
TABLE
    ;;

  man)
    for page in orna orna-cli; do
      gz=$usr/share/man/man1/$page.1.gz
      out=$(zcat "$gz" | groff -man -ww -z 2>&1) || fail "$page.1: $out"
      [ -z "$out" ] || fail "groff on $page.1: $out"
      out=$(MANWIDTH=80 man --warnings -l "$gz" 2>&1 >/dev/null) || fail "$page.1: $out"
      [ -z "$out" ] || fail "man on $page.1: $out"
    done
    # Every command and option of the README's orna-cli block, and every exit code.
    text=$(MANWIDTH=200 man -l "$usr/share/man/man1/orna-cli.1.gz" 2>/dev/null)
    usage=$(sed -n '/^## The batch command/,/^## /p' "$source_dir/README.md" | grep '^orna-cli ')
    words="$(sed 's/^orna-cli \([a-z-]*\).*/\1/' <<<"$usage") $(grep -oE -- '[ [](-[-a-z]+)' <<<"$usage" | tr -d ' [' | sort -u)"
    [ "$(echo "$words" | wc -w)" -ge 10 ] || fail "cannot read the README's commands"
    for w in $words --version; do
      grep -q -- "$w" <<<"$text" || fail "orna-cli.1 lacks $w"
    done
    for rc in 0 1 2 3 4; do
      sed -n '/^EXIT STATUS/,/^EXAMPLES/p' <<<"$text" | grep -qE "^ +$rc {2,}[^ ]" ||
        fail "orna-cli.1 lacks exit status $rc"
    done
    ;;

  completion)
    mkdir -p "$tmp/files/out"
    touch "$tmp/files/a.orn" "$tmp/files/b.json" "$tmp/files/c.pdf" "$tmp/files/d.csv"
    # Every command the installed program's usage names, so a new command cannot be
    # left out of the completion.
    commands=$(
      { "$usr/bin/orna-cli" --help | sed -n 's/^  orna-cli \([a-z][a-z-]*\).*/\1/p'
        printf '%s\n' help --help --version; } | sort -u | xargs
    )
    [ "$(echo "$commands" | wc -w)" -ge 9 ] || fail "cannot read the usage's commands"
    # The words typed so far | what the completion must offer (sorted).
    while IFS='|' read -r line expected; do
      expected=${expected/@COMMANDS@/$commands}
      got=$(cd "$tmp/files" && bash --norc -c '
        source /usr/share/bash-completion/bash_completion
        source "$1"
        read -r -a COMP_WORDS <<<"$2"
        [[ $2 == *" " ]] && COMP_WORDS+=("")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE=$2
        COMP_POINT=${#COMP_LINE}
        _orna_cli orna-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}" | sort | xargs' _ \
        "$usr/share/bash-completion/completions/orna-cli" "$line")
      [ "$got" = "$expected" ] || fail "'$line' completes to '$got', not '$expected'"
    done <<'TABLE'
orna-cli |@COMMANDS@
orna-cli to-|to-json to-xlsx
orna-cli info |a.orn out
orna-cli from-json |b.json out
orna-cli from-json b.json -|-o
orna-cli from-json b.json -o |a.orn out
orna-cli from-csv |d.csv out
orna-cli to-json a.orn -o |b.json out
orna-cli report a.orn --|--html --panel --pdf --rtf --runs --seed --sensitivity --spread --text --uncertainty
orna-cli report a.orn --uncertainty --panel |a.orn out
orna-cli uncertainty a.orn --|--runs --seed --spread --table
orna-cli uncertainty a.orn --table |agreement bands components ranks
orna-cli uncertainty a.orn |a.orn out
orna-cli panel a.orn a.orn -o |a.orn out
orna-cli sensitivity |a.orn out
orna-cli to-xlsx a.orn -|--type -o
orna-cli report a.orn --pdf |c.pdf out
orna-cli graphs a.orn --out |out
orna-cli graphs a.orn --format |gif pdf png svg
orna-cli graphs a.orn --type g|greyscale
orna-cli graphs a.orn -|--format --out --type
orna-cli scores a.orn |
TABLE
    ;;

  *)
    fail "unknown check $check"
    ;;
esac
