# velmic: PGXS build of the extension library and its install script.
#
# In-tree:      make && make install
# Out-of-tree:  mkdir b && make -C b -f "$PWD/Makefile" VPATH="$PWD"
#
# Sources, SQL pieces and tests are found by wildcard: a new component adds
# its files and edits nothing here.

PG_CONFIG ?= pg_config

velmic_srcdir := $(patsubst %/,%,$(dir $(abspath $(firstword $(MAKEFILE_LIST)))))

MODULE_big = velmic
VELMIC_SOURCES := $(sort $(shell cd '$(velmic_srcdir)' && find src -name '*.cpp'))
OBJS = $(VELMIC_SOURCES:.cpp=.o)

VELMIC_VERSION := $(shell sed -n "s/^default_version *= *'\(.*\)'/\1/p" '$(velmic_srcdir)/sql/velmic.control')
VELMIC_SQL_PIECES := $(sort $(wildcard $(velmic_srcdir)/sql/[0-9]*.sql))

# Repetitive overloads are generated at build time: tools/gen/NN_name.pl
# prints the piece NN_name.sql into gen/. Written and generated pieces are
# joined in the order of their names.
VELMIC_GEN_PIECES := $(patsubst $(velmic_srcdir)/tools/gen/%.pl,gen/%.sql,$(sort $(wildcard $(velmic_srcdir)/tools/gen/[0-9]*.pl)))
VELMIC_SQL_PIECES := $(foreach n,$(sort $(notdir $(VELMIC_SQL_PIECES) $(VELMIC_GEN_PIECES))),$(filter %/$(n),$(VELMIC_SQL_PIECES) $(VELMIC_GEN_PIECES)))
EXTRA_CLEAN += gen
# Releases: the install script and the update script of every earlier
# release are kept in sql/released/ exactly as they shipped and are never
# rebuilt; only the current version's install script and the update to it
# from the release before are built, the update from sql/upgrade/V/*.sql.
# Every script is installed, so a database at any release can be updated.
VELMIC_OLD_SCRIPTS := $(wildcard $(velmic_srcdir)/sql/released/velmic--*.sql)
velmic_old_installs := $(foreach f,$(VELMIC_OLD_SCRIPTS),$(if $(findstring --,$(patsubst velmic--%.sql,%,$(notdir $(f)))),,$(f)))
VELMIC_RELEASES := $(shell printf '%s\n' $(patsubst velmic--%.sql,%,$(notdir $(velmic_old_installs))) | sort -V) $(VELMIC_VERSION)
velmic_n := $(words $(VELMIC_RELEASES))
VELMIC_PREVIOUS := $(word $(shell expr $(velmic_n) - 1),$(VELMIC_RELEASES))
VELMIC_UPDATES := velmic--$(VELMIC_PREVIOUS)--$(VELMIC_VERSION).sql

# The control file lives in sql/, so it is installed as data rather than
# through EXTENSION (which looks for it at the top of the tree).
MODULEDIR = extension
DATA = sql/velmic.control $(patsubst $(velmic_srcdir)/%,%,$(VELMIC_OLD_SCRIPTS))
DATA_built = velmic--$(VELMIC_VERSION).sql $(VELMIC_UPDATES)

# The tests, through PGXS's variables and with a server's pg_config alone
# (the extension installed into that server, "make install"; PostgreSQL
# refuses to run as root, so run them as its OS user):
#   make check        the regression suite of test/schedule, the isolation
#                     specs and the TAP scripts, each on servers of its own
#   make prove_check  the TAP scripts alone (servers built with
#                     --enable-tap-tests; Debian's postgresql-server-dev has it)
#   make installcheck the regression tests safe on a server in use (those of
#                     test/installcheck.list) against the running server
#                     that PGHOST, PGPORT and PGUSER name, in a database of
#                     their own that is dropped afterwards; run it as a
#                     superuser, e.g. "sudo -u postgres make installcheck".
# TEMP_CONFIG=FILE adds FILE to the configuration of the servers of make
# check. tools/dev test runs the same suites against its staged build, and
# the other suites of test/suites and test/tooling.
VELMIC_TEST := $(velmic_srcdir)/test
REGRESS = $(shell sed -e 's/\#.*//' -e '/^[[:space:]]*$$/d' '$(VELMIC_TEST)/installcheck.list')
REGRESS_OPTS = --inputdir=$(VELMIC_TEST) --outputdir=$(CURDIR)/results \
	--load-extension=velmic --encoding=UTF8 --no-locale
VELMIC_SCHEDULE = --schedule=$(VELMIC_TEST)/schedule
ISOLATION = $(basename $(notdir $(wildcard $(VELMIC_TEST)/isolation/specs/*.spec)))
ISOLATION_OPTS = --inputdir=$(VELMIC_TEST)/isolation --outputdir=$(CURDIR)/output_iso \
	--load-extension=velmic --encoding=UTF8 --no-locale
TAP_TESTS = 1
PROVE_TESTS = $(VELMIC_TEST)/tap/t/*.pl
VELMIC_PROVE_FLAGS = -I $(VELMIC_TEST)/tap
# installcheck is velmic's own (below): it leaves nothing on the server.
NO_INSTALLCHECK = 1

PG_CPPFLAGS = -I$(velmic_srcdir)/src -isystem $(shell $(PG_CONFIG) --includedir-server) \
	-DVELMIC_VERSION_STRING='"$(VELMIC_VERSION)"'
VELMIC_CXXSTD = -std=c++20
VELMIC_WARN = -Wall -Wextra -Wno-missing-field-initializers
ifeq ($(VELMIC_WERROR),1)
VELMIC_WARN += -Werror
endif

PGXS := $(shell $(PG_CONFIG) --pgxs)
include $(PGXS)

override CXXFLAGS += $(VELMIC_CXXSTD) $(VELMIC_WARN) -fvisibility=hidden -fno-exceptions
override BITCODE_CXXFLAGS += $(VELMIC_CXXSTD) -fno-exceptions -Wno-register -Wno-deprecated-register
# VELMIC_ASSERTS=1 compiles velmic's Assert()s of its invariants in, as an
# assert-enabled server (--enable-cassert) has its own.
ifeq ($(VELMIC_ASSERTS),1)
override CPPFLAGS += -DUSE_ASSERT_CHECKING
endif
ifneq ($(VELMIC_SANITIZE),)
override CXXFLAGS += -fsanitize=$(VELMIC_SANITIZE) -fno-omit-frame-pointer
SHLIB_LINK += -fsanitize=$(VELMIC_SANITIZE)
endif

# Object directories mirror src/ in the build tree.
$(shell mkdir -p $(sort $(dir $(OBJS))))

velmic--$(VELMIC_VERSION).sql: $(VELMIC_SQL_PIECES) $(velmic_srcdir)/sql/velmic.control
	cat $(VELMIC_SQL_PIECES) > $@

# The update script: a guard against running it with psql, then its pieces:
# the written ones of sql/upgrade/V/, the install pieces new in V and the
# generated ones, which each
# generator prints for a version when called with --update V (empty when
# its objects did not change in V), joined in the order of their names.
# A piece that is new in V is listed in sql/upgrade/V/new-pieces and taken
# whole from sql/: the update creates its objects as a fresh install does.
velmic_new_list := $(wildcard $(velmic_srcdir)/sql/upgrade/$(VELMIC_VERSION)/new-pieces)
velmic_new_pieces := $(if $(velmic_new_list),$(addprefix $(velmic_srcdir)/sql/,$(shell sed -e 's/\#.*//' '$(velmic_new_list)')))
velmic_written_updates := $(wildcard $(velmic_srcdir)/sql/upgrade/$(VELMIC_VERSION)/*.sql) $(velmic_new_pieces)
velmic_gen_updates := $(patsubst $(velmic_srcdir)/tools/gen/%.pl,gen/upgrade/%.sql,$(sort $(wildcard $(velmic_srcdir)/tools/gen/[0-9]*.pl)))
velmic_update_pieces := $(foreach n,$(sort $(notdir $(velmic_written_updates) $(velmic_gen_updates))),$(filter %/$(n),$(velmic_written_updates) $(velmic_gen_updates)))
$(VELMIC_UPDATES): $(velmic_update_pieces) $(velmic_new_list) $(velmic_srcdir)/sql/velmic.control
	{ printf '%s\n' '-- velmic update from $(VELMIC_PREVIOUS) to $(VELMIC_VERSION), assembled from sql/upgrade/$(VELMIC_VERSION)/ by the build.' \
	    '\echo Use "ALTER EXTENSION velmic UPDATE TO '"'"'$(VELMIC_VERSION)'"'"'" to load this file. \quit'; \
	  for f in $(velmic_update_pieces); do echo; cat "$$f"; done; } > $@

$(OBJS): $(wildcard $(velmic_srcdir)/src/*/*.hpp)
# the library says which version it is
src/general/velmic_version.o: $(velmic_srcdir)/sql/velmic.control

gen/%.sql: $(velmic_srcdir)/tools/gen/%.pl
	@mkdir -p gen
	perl $< > $@.tmp && mv $@.tmp $@

gen/upgrade/%.sql: $(velmic_srcdir)/tools/gen/%.pl $(velmic_srcdir)/sql/velmic.control
	@mkdir -p gen/upgrade
	perl $< --update $(VELMIC_VERSION) > $@.tmp && mv $@.tmp $@

# make dist: the PGXN distribution, velmic-X.Y.Z.zip, from what git holds at
# HEAD (META.json at its top, every path under velmic-X.Y.Z/).
VELMIC_DIST_VERSION := $(VELMIC_VERSION)$(if $(findstring .,$(subst $(firstword $(subst ., ,$(VELMIC_VERSION))).,,$(VELMIC_VERSION))),,.0)
.PHONY: dist
dist:
	'$(velmic_srcdir)/tools/check-versions' '$(velmic_srcdir)'
	git -C '$(velmic_srcdir)' archive --format=zip --prefix=velmic-$(VELMIC_DIST_VERSION)/ \
	    -o '$(CURDIR)/velmic-$(VELMIC_DIST_VERSION).zip' HEAD
	@echo 'wrote $(CURDIR)/velmic-$(VELMIC_DIST_VERSION).zip'

# The test targets call pg_regress, pg_isolation_regress and prove with the
# server's programs named outright ($(bindir)), where PGXS's make check would
# look for a temporary installation that an extension's build has not.
# PGXS's make check only says it is not supported: velmic's replaces it.
CONTRIB_TESTDB = velmic_installcheck
velmic_pg_regress = $(top_builddir)/src/test/regress/pg_regress
velmic_isolation_regress = $(top_builddir)/src/test/isolation/pg_isolation_regress
velmic_prove = cd '$(CURDIR)' && rm -rf tmp_check && $(MKDIR_P) tmp_check && \
	TESTDIR='$(CURDIR)' PATH="$(bindir):$$PATH" PGPORT='6$(DEF_PGPORT)' \
	PG_REGRESS='$(velmic_pg_regress)' \
	$(PROVE) $(PG_PROVE_FLAGS) $(VELMIC_PROVE_FLAGS) $(PROVE_FLAGS) $(PROVE_TESTS)

ifeq ($(enable_tap_tests),yes)
velmic_prove_check = $(velmic_prove)
else
velmic_prove_check = @echo "the TAP tests need a server built with --enable-tap-tests"; exit 1
endif

.PHONY: check prove_check installcheck
# (defined only when asked for, so that make warns of the overridden recipe
# on make check alone)
ifneq ($(filter check,$(MAKECMDGOALS)),)
check:
	$(velmic_pg_regress) --temp-instance=./tmp_check --bindir='$(bindir)' $(TEMP_CONF) \
	    $(REGRESS_OPTS) --dbname=velmic_regress $(VELMIC_SCHEDULE)
	$(velmic_isolation_regress) --temp-instance=./tmp_check_iso --bindir='$(bindir)' $(TEMP_CONF) \
	    $(ISOLATION_OPTS) --dbname=velmic_isolation $(ISOLATION)
	$(velmic_prove_check)
endif

prove_check:
	$(velmic_prove_check)

installcheck:
	'$(velmic_srcdir)/tools/installcheck' '$(bindir)' '$(CONTRIB_TESTDB)' \
	    '$(velmic_pg_regress)' --bindir='$(bindir)' $(REGRESS_OPTS) --dbname='$(CONTRIB_TESTDB)' $(REGRESS)
