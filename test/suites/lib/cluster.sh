# A throwaway server for a suite: initdb, velmic's staged configuration, a
# port of its own, Unix sockets in the suite's directory only, and a stop at
# the suite's exit. Sourced by the shell suites; needs VELMIC_BINDIR and
# VELMIC_STAGE_CONF as tools/dev gives them.

# cluster_start DIR [SETTING...]: creates DIR/data and starts it, the
# settings ("name = value") added to its configuration; sets CLUSTER_DIR
# and CLUSTER_PORT and stops the server (immediately) when the shell exits.
cluster_start() {
    CLUSTER_DIR=$1
    shift
    CLUSTER_PORT=$((40000 + RANDOM % 20000))
    "$VELMIC_BINDIR/initdb" -D "$CLUSTER_DIR/data" -A trust -E UTF8 --no-locale >/dev/null || return 1
    {
        cat "$VELMIC_STAGE_CONF"
        echo "port = $CLUSTER_PORT"
        echo "listen_addresses = ''"
        echo "unix_socket_directories = '$CLUSTER_DIR'"
        printf '%s\n' "$@"
    } >> "$CLUSTER_DIR/data/postgresql.conf"
    "$VELMIC_BINDIR/pg_ctl" -D "$CLUSTER_DIR/data" -l "$CLUSTER_DIR/server.log" -w start >/dev/null || return 1
    trap cluster_stop EXIT
}

cluster_stop() {
    "$VELMIC_BINDIR/pg_ctl" -D "$CLUSTER_DIR/data" -m immediate -w stop >/dev/null 2>&1
    return 0
}

# Waits up to a minute for the server to accept connections again (after a
# crash and restart).
cluster_wait_ready() {
    for _ in $(seq 1 120); do
        "$VELMIC_BINDIR/pg_isready" -q -h "$CLUSTER_DIR" -p "$CLUSTER_PORT" && return 0
        sleep 0.5
    done
    return 1
}
