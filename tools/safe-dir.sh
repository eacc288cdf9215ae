# Sourced by tools/dev and tools/pg-source: the rule for every directory they
# build, install, run a server or make a package in. Such a directory and
# every directory above it must belong to root or to the invoking user, and
# no other user may write to it; a world-writable directory above it (such
# as /tmp) is accepted only when it is sticky, so that no one else can
# rename or replace what the invoking user made inside. A directory that
# breaks the rule is refused, never repaired: whatever another user put in
# it (a planted source file that VPATH would compile, a library a server
# would load) must not be used. SAFE_DIR_TRUST may name further uids that
# may own the directories above (not the directory itself): the owner of
# the source tree, whom a build from it trusts already.

# Prints why PATH (an existing directory) breaks the rule, and succeeds;
# fails silently when it keeps it. With a second argument "parent", PATH is
# only to hold the directory, so it may be sticky and world-writable.
unsafe_dir_reason() {
    local path me owner mode
    path=$(cd "$1" 2>/dev/null && pwd -P) || { echo "$1 cannot be entered"; return 0; }
    me=$(id -u)
    local p=$path leaf=1
    [ "${2:-}" = parent ] && leaf=0
    while :; do
        read -r owner mode < <(stat -c '%u %a' "$p")
        if [ "$owner" != 0 ] && [ "$owner" != "$me" ] &&
            { [ "$leaf" = 1 ] || [[ " ${SAFE_DIR_TRUST:-} " != *" $owner "* ]]; }; then
            echo "$p belongs to $(id -nu "$owner" 2>/dev/null || echo "uid $owner"), not to $(id -nu)"
            return 0
        fi
        # group or other write: octal digits 2 and 3 of the mode
        if (( (8#$mode & 8#022) != 0 )); then
            if [ "$leaf" = 1 ] || (( (8#$mode & 8#1000) == 0 )); then
                echo "$p can be written by other users (mode $mode)"
                return 0
            fi
        fi
        [ "$p" = / ] && break
        p=$(dirname "$p")
        leaf=0
    done
    return 1
}

# Succeeds when directory $1 keeps the rule; otherwise says why (naming $2,
# the use the directory was meant for, and $4, the directory asked for) and
# fails. $3 is "parent" for a directory that only holds it.
check_safe_dir() {
    local why
    if why=$(unsafe_dir_reason "$1" "${3:-}"); then
        echo "refusing ${2:-the directory} ${4:-$1}: $why." >&2
        echo "Remove it or choose a directory of your own (VELMIC_BUILD_DIR, VELMIC_PG_CACHE)." >&2
        return 1
    fi
}

# Creates directory $1 (and missing parents) as the invoking user, private to
# writes of others, or checks the one that is there; fails when it breaks the
# rule.
safe_mkdir() {
    local d=$1 what=${2:-the directory} missing=()
    while [ ! -e "$d" ] && [ ! -L "$d" ]; do
        missing=("$d" "${missing[@]+"${missing[@]}"}")
        d=$(dirname "$d")
    done
    [ -d "$d" ] || { echo "refusing $what $1: $d is not a directory." >&2; return 1; }
    check_safe_dir "$d" "$what" parent "$1" || return 1
    local m
    for m in "${missing[@]+"${missing[@]}"}"; do
        # mkdir without -p fails if someone else made it in the meantime
        mkdir -m 0755 "$m" || { echo "refusing $what $1: cannot create $m." >&2; return 1; }
    done
    check_safe_dir "$1" "$what"
}
