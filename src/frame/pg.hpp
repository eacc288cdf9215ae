// Server headers for C++ translation units, with the version differences
// between PostgreSQL 15 and 16 settled in one place.
#pragma once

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
