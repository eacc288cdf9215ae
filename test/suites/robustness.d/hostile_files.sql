-- utl_file against links, FIFOs and devices in a listed directory. Each of
-- these once hung the backend beyond cancel (open(2) of a FIFO, a copy
-- from /dev/zero) or reached a file outside. Every call must end at once
-- with the expected exception; a hang fails the check by its time limit.
SELECT :'dir' || '/files' AS files, :'dir' || '/hostile_outside' AS outside \gset
SELECT format('mkdir -p %L && printf secret > %L', :'outside', :'outside' || '/secret.txt')
    || format(' && cd %L && ln -sf /dev/zero zero && ln -sf /dev/urandom random', :'files')
    || format(' && ln -sf %L out && ln -sf %L outdir', :'outside' || '/secret.txt', :'outside')
    || ' && rm -f fifo && mkfifo fifo && printf inside > inside.txt && ln -sf inside.txt in_link' AS mk \gset
COPY (SELECT 1) TO PROGRAM :'mk';

SELECT set_config('velmic_test.outside', :'outside', false);

CREATE FUNCTION pg_temp.expect(call text, want text) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE call;
    RAISE EXCEPTION 'no error from %', call;
EXCEPTION WHEN raise_exception THEN
    IF SQLERRM <> want THEN
        RAISE EXCEPTION '% raised %, not %', call, SQLERRM, want;
    END IF;
END
$$;

SET statement_timeout = '10s';
SELECT pg_temp.expect(c, w) FROM (VALUES
    ($$SELECT utl_file.fopen('FUZZ', 'fifo', 'r')$$, 'UTL_FILE_INVALID_OPERATION'),
    ($$SELECT utl_file.fopen('FUZZ', 'fifo', 'w')$$, 'UTL_FILE_INVALID_OPERATION'),
    ($$SELECT utl_file.fopen('FUZZ', 'fifo', 'a')$$, 'UTL_FILE_INVALID_OPERATION'),
    ($$SELECT utl_file.fcopy('FUZZ', 'fifo', 'FUZZ', 'copy.txt')$$, 'UTL_FILE_INVALID_OPERATION'),
    ($$SELECT utl_file.fcopy('FUZZ', 'inside.txt', 'FUZZ', 'fifo')$$, 'UTL_FILE_INVALID_OPERATION'),
    ($$SELECT utl_file.fcopy('FUZZ', 'zero', 'FUZZ', 'copy.txt')$$, 'UTL_FILE_INVALID_PATH'),
    ($$SELECT utl_file.fcopy('FUZZ', 'random', 'FUZZ', 'copy.txt', 2)$$, 'UTL_FILE_INVALID_PATH'),
    ($$SELECT utl_file.get_line(utl_file.fopen('FUZZ', 'zero', 'r'))$$, 'UTL_FILE_INVALID_PATH'),
    ($$SELECT utl_file.fopen('FUZZ', 'out', 'r')$$, 'UTL_FILE_INVALID_PATH'),
    ($$SELECT utl_file.fopen('FUZZ', 'out', 'w')$$, 'UTL_FILE_INVALID_PATH'),
    ($$SELECT utl_file.fopen('FUZZ', 'outdir/secret.txt', 'a')$$, 'UTL_FILE_INVALID_PATH'),
    ($$SELECT utl_file.fopen('FUZZ', 'outdir/new.txt', 'w')$$, 'UTL_FILE_INVALID_PATH'),
    ($$SELECT utl_file.fcopy('FUZZ', 'inside.txt', 'FUZZ', 'outdir/secret.txt')$$, 'UTL_FILE_INVALID_PATH'),
    ($$SELECT utl_file.frename('FUZZ', 'inside.txt', 'FUZZ', 'outdir/moved.txt')$$, 'UTL_FILE_INVALID_PATH'),
    ($$SELECT utl_file.fremove('FUZZ', 'outdir/secret.txt')$$, 'UTL_FILE_INVALID_PATH'),
    ($$SELECT utl_file.fgetattr('FUZZ', 'out')$$, 'UTL_FILE_INVALID_PATH')
) t(c, w);

-- A copy answers cancel at every chunk it reads, also in a file that has
-- no line end at all: a sparse terabyte of zeros, which the copy from
-- line 2 reads without writing anything.
SELECT format('truncate -s 1T %L', :'files' || '/big') AS mkbig \gset
COPY (SELECT 1) TO PROGRAM :'mkbig';
SET statement_timeout = '1s';
DO $$
BEGIN
    PERFORM utl_file.fcopy('FUZZ', 'big', 'FUZZ', 'big_copy', 2);
    RAISE EXCEPTION 'a copy of a terabyte finished within the time-out';
EXCEPTION WHEN query_canceled THEN
    NULL;
END
$$;
SET statement_timeout = '10s';

-- links inside still work; nothing outside changed
DO $$
DECLARE
    f utl_file.file_type := utl_file.fopen('FUZZ', 'in_link', 'r');
BEGIN
    IF utl_file.get_line(f) <> 'inside' THEN
        RAISE EXCEPTION 'link inside not read';
    END IF;
    f := utl_file.fclose(f);
END
$$;
DO $$
BEGIN
    IF pg_read_file(current_setting('velmic_test.outside') || '/secret.txt') <> 'secret' THEN
        RAISE EXCEPTION 'outside file changed';
    END IF;
    IF (SELECT count(*) FROM pg_ls_dir(current_setting('velmic_test.outside'))) <> 1 THEN
        RAISE EXCEPTION 'file planted outside';
    END IF;
END
$$;

SELECT format('rm -rf %L && cd %L && rm -f zero random out outdir fifo inside.txt in_link big big_copy copy.txt',
              :'outside', :'files') AS rm \gset
COPY (SELECT 1) TO PROGRAM :'rm';
