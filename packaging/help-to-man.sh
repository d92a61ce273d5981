#!/usr/bin/env bash
# help-to-man.sh PROGRAM TEMPLATE OUTPUT
# Writes the manual page of PROGRAM into OUTPUT from the roff TEMPLATE, where
# @VERSION@ becomes its --version and the lines @SYNOPSIS@ and @OPTIONS@ the
# usage lines of its --help and the rest of --help word for word: the page
# says what --help says, whatever --help comes to say.
set -euo pipefail
shopt -u patsub_replacement 2>/dev/null || true # "&" in a replacement is itself
program=$1 template=$2 output=$3

# Text as roff shows it unchanged: backslashes and hyphens escaped, a leading
# dot or quote kept from being read as a request.
literal() {
  sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^[.']/\\\\\\&&/"
}
help=$("$program" --help)
version=$("$program" --version | literal)

# The usage lines: from "Usage:" to the first empty line.
synopsis=$(printf '%s\n' "$help" | sed -n '/^Usage:/,/^$/p' | sed -e '/^$/d' -e 's/^Usage: *//' \
  -e 's/^ *//' | literal)
options=$(printf '%s\n' "$help" | sed '/^Usage:/,/^$/d' | literal)

while IFS= read -r line; do
  case "$line" in
  @SYNOPSIS@) printf '.nf\n%s\n.fi\n' "$synopsis" ;;
  @OPTIONS@) printf '.nf\n%s\n.fi\n' "$options" ;;
  *) printf '%s\n' "${line//@VERSION@/$version}" ;;
  esac
done <"$template" >"$output.new"
mv "$output.new" "$output"
