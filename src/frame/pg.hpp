// Server headers for C++ translation units, with the version differences
// between PostgreSQL 15 and 16 settled in one place.
#pragma once

// Some releases' utils/pg_locale.h (16.2's) include ICU's headers without
// turning ICU's C++ API off, which cannot be declared inside extern "C";
// velmic uses none of it.
#ifndef U_SHOW_CPLUSPLUS_API
#define U_SHOW_CPLUSPLUS_API 0
#endif
#ifndef U_SHOW_CPLUSPLUS_HEADER_API
#define U_SHOW_CPLUSPLUS_HEADER_API 0
#endif

extern "C" {
#include "postgres.h"
}

// PostgreSQL 15 leaves PGDLLEXPORT empty on ELF platforms; the library is
// built with hidden visibility, so the exported symbols must say so.
#if defined(__GNUC__)
#undef PGDLLEXPORT
#define PGDLLEXPORT __attribute__((visibility("default")))
#endif
#define VELMIC_EXPORT __attribute__((visibility("default")))

extern "C" {
#include "fmgr.h"
#include "funcapi.h"
#include "miscadmin.h"
#include "utils/builtins.h"
#include "utils/memutils.h"
#if PG_VERSION_NUM >= 160000
#include "varatt.h"
#endif
}
