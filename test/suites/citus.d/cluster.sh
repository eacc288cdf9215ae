# A Citus cluster of one coordinator and two workers on one machine, Unix
# sockets only, for the citus suite and bench/citus_aggregates. Sourced;
# needs VELMIC_BINDIR, VELMIC_STAGE_CONF (the velmic stage's settings),
# VELMIC_CITUS_STAGE (tools/citus-build's stage), CLUSTER_DIR and PORTS (the
# coordinator's first). Each node is named by the socket directory.

# Citus finds itself through pg_available_extensions, which lists the
# server's own extension directory only: the nodes run a private copy of the
# server (PostgreSQL finds its share and library directories relative to
# its binaries), with velmic and Citus installed into it.
SOCK=$CLUSTER_DIR/sock
PG=$CLUSTER_DIR/server${VELMIC_BINDIR:?}

cluster_stage() {
    local velmic_stage server_lib share
    velmic_stage=$(sed -nE "s/^(extension_destdir|extension_control_path) = '([^:']*)(:[^']*)?'.*/\2/p" \
        "$VELMIC_STAGE_CONF" | head -n1)
    case $velmic_stage in
        */share/*) velmic_stage=${velmic_stage%%/share/*}; velmic_stage=${velmic_stage%/usr} ;;
    esac
    server_lib=$(dirname "$VELMIC_BINDIR")
    share=$("$VELMIC_BINDIR/pg_config" --sharedir)
    rm -rf "$CLUSTER_DIR/server"
    mkdir -p "$CLUSTER_DIR/server$server_lib" "$CLUSTER_DIR/server$share"
    cp -a "$server_lib/." "$CLUSTER_DIR/server$server_lib/"
    cp -a "$share/." "$CLUSTER_DIR/server$share/"
    cp -a "$velmic_stage/." "$CLUSTER_DIR/server/"
    cp -a "$VELMIC_CITUS_STAGE/." "$CLUSTER_DIR/server/"
}

# Creates and starts the nodes; extra settings for every node come as
# arguments ("name = value").
cluster_start() {
    local port i=0 setting
    cluster_stage
    mkdir -p "$SOCK"
    chmod 700 "$SOCK"
    for port in "${PORTS[@]}"; do
        local data=$CLUSTER_DIR/node$i
        rm -rf "$data"
        "$PG/initdb" -D "$data" -A trust -U postgres --no-sync > "$CLUSTER_DIR/initdb$i.log" 2>&1 || return 1
        {
            echo "shared_preload_libraries = 'citus'"
            echo "session_preload_libraries = 'velmic'"
            echo "listen_addresses = ''"
            echo "unix_socket_directories = '$SOCK'"
            echo "citus.local_hostname = '$SOCK'"
            echo "port = $port"
            echo "max_connections = 60"
            echo "shared_buffers = 64MB"
            echo "fsync = off"
            echo "max_worker_processes = 12"
            for setting in "$@"; do echo "$setting"; done
        } >> "$data/postgresql.conf"
        echo "local all all trust" > "$data/pg_hba.conf"
        "$PG/pg_ctl" -D "$data" -l "$CLUSTER_DIR/node$i.log" -w -t 60 start > /dev/null || return 1
        i=$((i + 1))
    done
    for port in "${PORTS[@]}"; do
        node_sql "$port" "CREATE EXTENSION citus" > /dev/null || return 1
    done
    node_sql "${PORTS[0]}" "SELECT citus_set_coordinator_host('$SOCK', ${PORTS[0]})" > /dev/null || return 1
    for port in "${PORTS[@]:1}"; do
        node_sql "${PORTS[0]}" "SELECT citus_add_node('$SOCK', $port)" > /dev/null || return 1
    done
}

cluster_stop() {
    local i=0 port
    for port in "${PORTS[@]}"; do
        [ -f "$CLUSTER_DIR/node$i/postmaster.pid" ] &&
            "$PG/pg_ctl" -D "$CLUSTER_DIR/node$i" -m immediate -w stop > /dev/null 2>&1
        i=$((i + 1))
    done
    return 0
}

# Runs SQL (one or more statements, one session) on a node given by its
# port; prints what psql prints, notices and errors included, rows unaligned
# without headers; fails as psql does (on the first error).
node_sql() {
    local port=$1
    "$PG/psql" -X -A -t -q -h "$SOCK" -p "$port" -d postgres -v ON_ERROR_STOP=1 -f - 2>&1 <<<"$2"
}
