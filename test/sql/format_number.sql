-- to_char of numbers and to_number by Oracle number format models.
-- Cases follow Oracle Database SQL Language Reference, "Format Models" >
-- "Number Format Models" (table "Number Format Elements", and the table
-- "Results of Number Conversions" of its format model examples),
-- "TO_CHAR (number)" and "TO_NUMBER".
SET search_path = "$user", public, oracle, pg_catalog;

-- One table of numeric values and models; '|' marks the ends of the result.
SELECT v, model, '|' || to_char(v, model) || '|' AS result
FROM (VALUES
    -- "Results of Number Conversions"
    (-1234567890, '9999999999S'), (0, '99.99'), (0.1, '99.99'), (-0.2, '99.99'), (0, '90.99'),
    (0.1, '90.99'), (-0.2, '90.99'), (0, '9999'), (1, '9999'), (0, 'B9999'), (1, 'B9999'),
    (0, 'B90.99'), (123.456, '999.999'), (-123.456, '999.999'), (123.456, 'FM999.009'),
    (123.456, '9.9EEEE'), (1e123, '9.9EEEE'), (123.456, 'FM9.9EEEE'), (123.45, 'FM999.009'),
    (123.0, 'FM999.009'), (123.45, 'FML999.99'), (1234567890, '9999999999S'),
    -- elements
    (1234.5, '$999,999.99'), (-1234.5, '$999,999.99'), (1234, '9,999'), (1.5, '99.99'), (12, '$999'),
    (12, '0999'), (0.5, '90.9'), (0, '99'), (0.5, '99.9'), (0, 'B999'), (0.5, 'B9.99'), (1234, '9.9EEEE'),
    (1234, '9G999'), (-12, '99MI'), (12, '99MI'), (-12, '99PR'), (12, '99PR'), (12, 'S99'), (-12, 'S99'),
    (12, '99S'), (12.3, '99V99'), (12, 'FM9999'), (-12, 'FM999'), (-5, '999'), (5, '999'), (-0.5, '9.9'),
    (-0.5, '0.9'), (1.235, '9.99'), (-1.235, '9.99'), (2.5, '9'), (0.01, '99.99'), (-0.001, '9.99'),
    (12, 'C99'), (12, 'L99'), (12, '99L'), (-12, 'L99MI'), (1234.5, '9999D99'), (0, '9.9EEEE'),
    (-0.000123, '9.99EEEE'), (9.96, '9.9EEEE'), (12, 'FM99PR'), (-12, 'FM99MI'),
    -- FM drops trailing zeros in 9 positions after the decimal point, and blanks
    (1, 'FM9.99'), (0, 'FM999.99'), (0.001, 'FM9.99'), (1.5, 'FM9.990'), (0.5, 'FM99.99'), (1.5, 'FM9999.9999'), (100, 'FM999'),
    -- overflow: # for the model's width and the sign position
    (12345, '999'), (1234, '99.99'), (-1234, '$9,999'), (100, 'FM99'), (99.96, '99.9'),
    -- Roman numerals
    (2024, 'RN'), (2024, 'rn'), (2024, 'fmRN'), (3999, 'FMRN'), (4000, 'RN'), (0, 'RN'), (1.5, 'fmRN'),
    -- hexadecimal
    (255, 'XX'), (255, 'xx'), (255, '0XXX'), (255, 'fmxx'), (255, 'FM0XXX'), (255.5, 'XXX'), (256, 'XX'),
    (-1, 'XX'), (0, 'X'), (18446744073709551615, 'XXXXXXXXXXXXXXXX'),
    -- text minimum
    (0.5, 'TM'), (-0.5, 'TM9'), (0, 'TM'), (100, 'TM'), (1.50, 'TM'), (1e40, 'TM'), (1e100, 'TM'),
    (1e-100, 'tm'), (1234, 'TME'), (1, 'TME'), (-0.00012, 'TME')
) AS t(v, model);

-- The other argument types take the same models.
SELECT to_char(255, 'XX') AS int4, to_char(9007199254740993::bigint, '9G999G999G999G999G999') AS int8,
       to_char(0.1::float8, '9.99') AS float8, to_char(1.5::real, 'FM9.9') AS float4,
       to_char(1.5e300::float8, '9.9EEEE') AS big, to_char(0.1::float8, 'TM') AS tm,
       to_char('NaN'::float8, '999') AS nan, to_char('Infinity'::float8, 'FM999') AS inf,
       to_char('-Infinity'::float8, 'TM') AS neg_inf_tm, to_char('NaN'::numeric, 'TM') AS nan_tm;

-- NLS parameters: decimal and group characters, currency symbols.
SELECT to_char(-10000, 'L99G999D99MI',
               'NLS_NUMERIC_CHARACTERS = '',.'' NLS_CURRENCY = ''AusDollars'' ') AS reference_example,
       to_char(1234.5, '9G999D99', 'NLS_NUMERIC_CHARACTERS='',.''') AS comma_decimal,
       to_char(1234.5, '9,999.99', 'NLS_NUMERIC_CHARACTERS='',.''') AS fixed_marks,
       to_char(12, 'FML99', 'NLS_CURRENCY = ''€''') AS euro_sign,
       to_char(12, 'C99', 'NLS_ISO_CURRENCY = GERMANY') AS iso,
       to_char(12, 'C99', 'nls_iso_currency = ''UNITED KINGDOM''') AS iso_quoted,
       to_char(0.5, 'TM', 'NLS_NUMERIC_CHARACTERS = '',.''') AS tm_decimal;
SELECT to_char(1, '9D9', 'NLS_NUMERIC_CHARACTERS = ''..''');
SELECT to_char(1, '9D9', 'NLS_NUMERIC_CHARACTERS = ''1,''');
SELECT to_char(1, '9D9', 'NLS_NUMERIC_CHARACTERS = ''.''');
SELECT to_char(1, '9D9', 'NLS_DATE_LANGUAGE = AMERICAN');
SELECT to_char(1, 'C9', 'NLS_ISO_CURRENCY = ATLANTIS');
SELECT to_char(1, 'L9', 'NLS_CURRENCY = ''ABCDEFGHIJK''');

-- Models Oracle refuses, each with the error it raises.
CREATE FUNCTION pg_temp.refusal(v numeric, model text) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    RETURN 'accepted: ' || pg_catalog.quote_nullable(oracle.to_char(v, model));
EXCEPTION WHEN OTHERS THEN
    RETURN SQLSTATE || ' ' || SQLERRM;
END $$;
SELECT model, pg_temp.refusal(1, model) AS outcome
FROM unnest(ARRAY['9Z', '9.9.9', '9S9', 'S9S', '9MI9', 'MI9', '9PR9', ',999', '9.9,9', '99V9.9', '9V9V9',
                  '9,999D99', '9G999.99', 'XX9', '9X', 'X0', 'RN9', '9RN', 'TM9X', '9TM', '$$9', 'C9C', '9C9',
                  'BB9', '9EEEE9', '9,9EEEE', 'FM', 'FMFM9', '9FM', 'S', '']) AS model;

-- to_number: one table of text and models.
SELECT s, model, to_number(s, model) AS result
FROM (VALUES
    ('$1,234.50', '$9,999.99'), ('FF', 'XX'), ('ff', 'xx'), ('<12>', '99PR'), ('12', '99PR'), ('12-', '99MI'),
    ('12 ', '99MI'), ('-12', 'S99'), ('+12', 'S99'), ('12-', '99S'), (' 12.5 ', '99.99'), ('-5', '999'),
    ('1.2E+03', '9.9EEEE'), ('-1.5e-2', '9.9EEEE'), ('MMXXIV', 'RN'), ('mmxxiv', 'rn'), ('1230', '99V99'),
    ('0012', '0999'), ('1,234', '9G999'), ('USD12', 'C99'), ('12$', '99L'), ('.5', '9.9'), ('5.', '9.9'),
    ('1234.5678', 'TM'), ('-1e3', 'TM'), ('', '999'), ('12', '')
) AS t(s, model);
SELECT to_number('-AusDollars100', 'L9G999D99',
                 ' NLS_NUMERIC_CHARACTERS = '',.'' NLS_CURRENCY = ''AusDollars'' ') AS reference_example,
       to_number('1.234,5', '9G999D9', 'NLS_NUMERIC_CHARACTERS='',.''') AS comma_decimal,
       to_number(NULL, '99') IS NULL AS null_text, to_number('1', NULL) IS NULL AS null_model;
-- more digits than the model holds, or text the model does not describe
SELECT to_number('1234', '99');
SELECT to_number('1.234', '9.99');
SELECT to_number('12a', '99');
SELECT to_number('1,234', '9999');
SELECT to_number('100', 'XX');
SELECT to_number('12.5', '99D9', 'NLS_NUMERIC_CHARACTERS='',.''');
SELECT to_number('-', '9');
SELECT to_number('1', '9Z');
SELECT to_number('1', 'RN');

-- NULL arguments give NULL.
SELECT to_char(NULL::numeric, '99') IS NULL AS null_value, to_char(1, NULL::text) IS NULL AS null_model,
       to_char(1, '') IS NULL AS empty_model, to_char(1.5, '9.9', NULL) AS null_nls;
