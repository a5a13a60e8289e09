#!/usr/bin/env bash
# Checks the floors of the source tree (docs/ARCHITECTURE.md): which folders a folder may
# include, and that SQL is written only in core/Database. Prints every offending line and
# exits 1 when there is one. Usage: check-architecture.sh SRC_DIR
set -u
src=${1:?usage: check-architecture.sh SRC_DIR}
cd "$src" || exit 2
found=0

# forbid FOLDERS PATTERN WHY: every line of a C++ file under FOLDERS matching PATTERN offends.
forbid() {
    local folders=$1 pattern=$2 why=$3 existing=() folder hits
    for folder in $folders; do
        [ -d "$folder" ] && existing+=("$folder")
    done
    [ ${#existing[@]} -eq 0 ] && return
    hits=$(grep -rnP --include='*.cpp' --include='*.h' "$pattern" "${existing[@]}")
    if [ -n "$hits" ]; then
        printf '%s\n' "$hits" | sed "s|\$|   <- $why|"
        found=1
    fi
}

forbid "platform core" '^\s*#\s*include\s*"(features|windows|app)/' \
    "platform and core include nothing above them"
forbid "windows" '^\s*#\s*include\s*"(features|app)/' "windows/ includes no feature and not app/"
forbid "features" '^\s*#\s*include\s*"app/' "features/ does not include app/"
forbid "features/LookKit" '^\s*#\s*include\s*"features/(?!LookKit/)' \
    "the look kit includes no other feature folder"

# SQL: a string literal that starts a statement, continues one, or holds a whole one.
sql_start='"\s*(SELECT|INSERT|UPDATE|DELETE|REPLACE|PRAGMA|CREATE|DROP|ALTER|WITH|FROM|WHERE|VALUES|ORDER BY|LIMIT|AND|OR)\s'
sql_whole='"[^"]*\b(SELECT\b[^"]*\bFROM|INSERT\s+(OR\s+[A-Z]+\s+)?INTO|UPDATE\s+\w+\s+SET|DELETE\s+FROM|CREATE\s+(TABLE|INDEX|TRIGGER|VIEW)|ALTER\s+TABLE)\b'
hits=$(grep -rnP --include='*.cpp' --include='*.h' --include='*.qml' --include='*.js' \
            "$sql_start|$sql_whole" . | grep -v '^\./core/Database/')
if [ -n "$hits" ]; then
    printf '%s\n' "$hits" | sed 's|^\./||; s|$|   <- SQL is written only in core/Database|'
    found=1
fi

exit $found
