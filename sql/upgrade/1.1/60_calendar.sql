CREATE OR REPLACE FUNCTION oracle.to_date(pg_catalog.text, pg_catalog.text)
RETURNS timestamp LANGUAGE sql STABLE PARALLEL SAFE
RETURN CASE WHEN $1 OPERATOR(pg_catalog.<>) '' THEN pg_catalog.to_timestamp($1, $2)::pg_catalog.timestamp END;

CREATE OR REPLACE FUNCTION @extschema@.add_months(timestamp, integer)
RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN pg_catalog.isfinite($1)
            THEN @extschema@.add_months($1::pg_catalog.date, $2) OPERATOR(pg_catalog.+) $1::pg_catalog.time
            ELSE $1 END;

CREATE OR REPLACE FUNCTION @extschema@.add_months(pg_catalog.timestamptz, integer)
RETURNS pg_catalog.timestamptz LANGUAGE sql STABLE PARALLEL SAFE
RETURN @extschema@.add_months($1::pg_catalog.timestamp, $2)::pg_catalog.timestamptz;

CREATE OR REPLACE FUNCTION @extschema@.add_months(pg_catalog.date, double precision)
RETURNS pg_catalog.date LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN @extschema@.add_months($1, pg_catalog.trunc($2)::pg_catalog.int4);

CREATE OR REPLACE FUNCTION @extschema@.add_months(timestamp, double precision)
RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN @extschema@.add_months($1, pg_catalog.trunc($2)::pg_catalog.int4);

CREATE OR REPLACE FUNCTION @extschema@.add_months(pg_catalog.timestamptz, double precision)
RETURNS pg_catalog.timestamptz LANGUAGE sql STABLE PARALLEL SAFE
RETURN @extschema@.add_months($1, pg_catalog.trunc($2)::pg_catalog.int4);

CREATE OR REPLACE FUNCTION @extschema@.last_day(timestamp)
RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN pg_catalog.isfinite($1)
            THEN @extschema@.last_day($1::pg_catalog.date) OPERATOR(pg_catalog.+) $1::pg_catalog.time
            ELSE $1 END;

CREATE OR REPLACE FUNCTION @extschema@.last_day(pg_catalog.timestamptz)
RETURNS pg_catalog.timestamptz LANGUAGE sql STABLE PARALLEL SAFE
RETURN @extschema@.last_day($1::pg_catalog.timestamp)::pg_catalog.timestamptz;

CREATE OR REPLACE FUNCTION @extschema@.next_day(timestamp, pg_catalog.text)
RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN pg_catalog.isfinite($1)
            THEN @extschema@.next_day($1::pg_catalog.date, $2) OPERATOR(pg_catalog.+) $1::pg_catalog.time
            ELSE @extschema@.next_day($1::pg_catalog.date, $2)::pg_catalog.timestamp END;

CREATE OR REPLACE FUNCTION @extschema@.next_day(pg_catalog.timestamptz, pg_catalog.text)
RETURNS pg_catalog.timestamptz LANGUAGE sql STABLE PARALLEL SAFE
RETURN @extschema@.next_day($1::pg_catalog.timestamp, $2)::pg_catalog.timestamptz;

CREATE OR REPLACE FUNCTION @extschema@.next_day(timestamp, integer)
RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN pg_catalog.isfinite($1)
            THEN @extschema@.next_day($1::pg_catalog.date, $2) OPERATOR(pg_catalog.+) $1::pg_catalog.time
            ELSE @extschema@.next_day($1::pg_catalog.date, $2)::pg_catalog.timestamp END;

CREATE OR REPLACE FUNCTION @extschema@.next_day(pg_catalog.timestamptz, integer)
RETURNS pg_catalog.timestamptz LANGUAGE sql STABLE PARALLEL SAFE
RETURN @extschema@.next_day($1::pg_catalog.timestamp, $2)::pg_catalog.timestamptz;

CREATE OR REPLACE FUNCTION @extschema@.months_between(timestamp, timestamp)
RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE
    WHEN NOT pg_catalog.isfinite($1) OR NOT pg_catalog.isfinite($2)
        THEN @extschema@.months_between($1::pg_catalog.date, $2::pg_catalog.date)
    WHEN pg_catalog.date_part('day', $1) OPERATOR(pg_catalog.=) pg_catalog.date_part('day', $2)
      OR ($1::pg_catalog.date OPERATOR(pg_catalog.=) @extschema@.last_day($1::pg_catalog.date)
          AND $2::pg_catalog.date OPERATOR(pg_catalog.=) @extschema@.last_day($2::pg_catalog.date))
        THEN @extschema@.months_between($1::pg_catalog.date, $2::pg_catalog.date)
    -- OPERATOR() forms all bind alike, so the arithmetic is fully parenthesized.
    ELSE (((((pg_catalog.date_part('year', $1) OPERATOR(pg_catalog.-) pg_catalog.date_part('year', $2))
              OPERATOR(pg_catalog.*) 12)
            OPERATOR(pg_catalog.+) pg_catalog.date_part('month', $1))
           OPERATOR(pg_catalog.-) pg_catalog.date_part('month', $2))
          OPERATOR(pg_catalog.+) (((pg_catalog.date_part('day', $1) OPERATOR(pg_catalog.-) pg_catalog.date_part('day', $2))
                                   OPERATOR(pg_catalog.+) ((pg_catalog.date_part('epoch', $1::pg_catalog.time)
                                                            OPERATOR(pg_catalog.-) pg_catalog.date_part('epoch', $2::pg_catalog.time))
                                                           OPERATOR(pg_catalog./) 86400))
                                  OPERATOR(pg_catalog./) 31)
         )::pg_catalog.numeric
END;

CREATE OR REPLACE FUNCTION @extschema@.months_between(pg_catalog.timestamptz, pg_catalog.timestamptz)
RETURNS numeric LANGUAGE sql STABLE PARALLEL SAFE
RETURN @extschema@.months_between($1::pg_catalog.timestamp, $2::pg_catalog.timestamp);

COMMENT ON FUNCTION oracle.to_date(pg_catalog.text) IS 'Reads a timestamp under velmic.nls_date_format (or the server''s input rules when unset), by Oracle''s format rules under velmic.compatibility = oracle; the empty string gives NULL';
