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

# make installcheck: the regression tests safe on a server in use (those of
# test/installcheck.list) against the running server that PGHOST, PGPORT
# and PGUSER name, in a database of their own that is dropped afterwards;
# run it as a superuser, e.g. "sudo -u postgres make installcheck". Every
# other test runs in tools/dev test, on servers of its own.
REGRESS = $(shell sed -e 's/\#.*//' -e '/^[[:space:]]*$$/d' '$(velmic_srcdir)/test/installcheck.list')
REGRESS_OPTS = --inputdir=$(velmic_srcdir)/test --outputdir=$(CURDIR)/results \
	--load-extension=velmic --encoding=UTF8 --no-locale

PG_CPPFLAGS = -I$(velmic_srcdir)/src -isystem $(shell $(PG_CONFIG) --includedir-server) \
	-DVELMIC_VERSION_STRING='"$(VELMIC_VERSION)"'
VELMIC_CXXSTD = -std=c++20
VELMIC_WARN = -Wall -Wextra -Wno-missing-field-initializers
ifeq ($(VELMIC_WERROR),1)
VELMIC_WARN += -Werror
endif

PGXS := $(shell $(PG_CONFIG) --pgxs)
include $(PGXS)

# installcheck leaves nothing behind on the server it ran against: the
# wrapper runs pg_regress (the part after PGXS's "echo ... &&") and drops
# its database.
CONTRIB_TESTDB = velmic_installcheck
pg_regress_installcheck := $(velmic_srcdir)/tools/installcheck '$(bindir)' $(CONTRIB_TESTDB) $(subst &&,VELMIC_THEN,$(pg_regress_installcheck))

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
