#!/usr/bin/env bash
# The source tree keeps its floors, and the check would see a tree that does not: each planted
# case in a small tree of its own must fail it and be named.
#   architecture-test.sh SOURCE_ROOT
set -u
source_root=$1
check=$source_root/tests/tools/check-architecture.sh
source "$(dirname "${BASH_SOURCE[0]}")/script-test-support.sh" architecture-test

if ! report=$(bash "$check" "$source_root/src"); then
  fail "the source tree breaks its floors:"
  printf '%s\n' "$report" >&2
fi

# plant NAME FILE LINE [ok]: a tree holding only FILE with LINE must fail the check, naming
# FILE (or, with "ok", pass it).
plant() {
  local name=$1 file=$2 line=$3 expect=${4:-fail} tree=$work/$1 output status
  mkdir -p "$(dirname "$tree/$file")"
  printf '%s\n' "$line" >"$tree/$file"
  output=$(bash "$check" "$tree")
  status=$?
  if [ "$expect" = ok ]; then
    [ $status -eq 0 ] || fail "$name: a sound tree was refused: $output"
  elif [ $status -eq 0 ]; then
    fail "$name: not caught"
  elif ! grep -qF "$file:1:" <<<"$output"; then
    fail "$name: the report does not name $file: $output"
  fi
}

plant core-includes-features core/Folders/A.cpp '#include "features/ThemeShared/ThemeView.h"'
plant core-includes-windows core/A.h '#include "windows/WindowManager.h"'
plant platform-includes-app platform/A.cpp '#  include "app/AppDelegate.h"'
plant windows-includes-features windows/A.cpp '#include "features/LookKit/ThemeFonts.h"'
plant windows-includes-app windows/A.h '#include "app/AppStateForeign.h"'
plant features-include-app features/Settings/A.cpp '#include "app/AppStateForeign.h"'
plant lookkit-includes-clip-browser features/LookKit/A.cpp '#include "features/ThemeShared/ThemeView.h"'
plant sql-in-a-view features/ThemeShared/A.cpp 'db.execute(QStringLiteral("UPDATE clips SET folder_id = ? WHERE uuid = ?"), {f, u});'
plant sql-in-core-outside-the-store core/AI/A.cpp 'db.fetchOne(QStringLiteral("SELECT id, metadata FROM clips WHERE uuid = ?"), {u});'
plant sql-continued core/Clipboard/A.cpp '                   "    VALUES (?, ?, ?)");'
plant sql-in-qml features/Settings/A.qml 'property string q: "DELETE FROM folders"'
plant sql-in-the-store core/Database/A.cpp 'db.execute(QStringLiteral("DELETE FROM folders WHERE id = ?"), {id});' ok
plant downward-includes features/Settings/A.cpp '#include "windows/WindowManager.h"' ok
plant words-that-are-not-sql features/Settings/A.cpp 'tr("Delete Folder"); tr("Select all"); // UPDATE the list' ok

finish
