#!/usr/bin/env bash
# A file offset, a size, a line number or a text position is a fixed-width integer (std::int32_t where a
# 32-bit message position is meant, std::int64_t for offsets and sizes in files): `long` is 32 bits on
# Win64 and 64 bits in the native build, so the native tests cannot see it wrap. A plain `long` in code
# (comments and strings aside) stands only on the lines of tests/longs.allow, which mirror a Windows
# type (RECT's LONG, an OS error code) or read a settings integer. Prints each other one, exits 1 if any.
cd "$(dirname "$0")/.." || exit 2
DIRS=(app core dialogs edit framework launcher print project search statusbar text ui view)
status=0
while IFS= read -r hit; do
    path="${hit%%:*}"
    rest="${hit#*:}"
    code="${rest#*:}"
    # Drop the comment, the strings and the longer types that contain the word, then look again.
    bare=$(printf '%s\n' "$code" | sed -e 's://.*$::' -e 's/"\([^"\\]\|\\.\)*"/""/g' \
        -e 's/long long//g' -e 's/unsigned long//g' -e 's/long double//g')
    printf '%s\n' "$bare" | grep -Eq '(^|[^[:alnum:]_])long([^[:alnum:]_]|$)' || continue
    trimmed=$(printf '%s\n' "$code" | sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//')
    grep -Fxq -- "$path: $trimmed" tests/longs.allow && continue
    echo "plain long: $hit"
    status=1
done < <(grep -rnw --include='*.cpp' --include='*.h' long "${DIRS[@]}")
exit $status
