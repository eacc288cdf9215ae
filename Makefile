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

# The control file lives in sql/, so it is installed as data rather than
# through EXTENSION (which looks for it at the top of the tree).
MODULEDIR = extension
DATA = sql/velmic.control
DATA_built = velmic--$(VELMIC_VERSION).sql

PG_CPPFLAGS = -I$(velmic_srcdir)/src -isystem $(shell $(PG_CONFIG) --includedir-server)
VELMIC_CXXSTD = -std=c++20
VELMIC_WARN = -Wall -Wextra -Wno-missing-field-initializers
ifeq ($(VELMIC_WERROR),1)
VELMIC_WARN += -Werror
endif
SHLIB_LINK += -lstdc++

PGXS := $(shell $(PG_CONFIG) --pgxs)
include $(PGXS)

override CXXFLAGS += $(VELMIC_CXXSTD) $(VELMIC_WARN) -fvisibility=hidden -fno-exceptions
override BITCODE_CXXFLAGS += $(VELMIC_CXXSTD) -fno-exceptions -Wno-register -Wno-deprecated-register
ifneq ($(VELMIC_SANITIZE),)
override CXXFLAGS += -fsanitize=$(VELMIC_SANITIZE) -fno-omit-frame-pointer
SHLIB_LINK += -fsanitize=$(VELMIC_SANITIZE)
endif

# Object directories mirror src/ in the build tree.
$(shell mkdir -p $(sort $(dir $(OBJS))))

$(DATA_built): $(VELMIC_SQL_PIECES) $(velmic_srcdir)/sql/velmic.control
	cat $(VELMIC_SQL_PIECES) > $@

$(OBJS): $(wildcard $(velmic_srcdir)/src/*/*.hpp)

gen/%.sql: $(velmic_srcdir)/tools/gen/%.pl
	@mkdir -p gen
	perl $< > $@.tmp && mv $@.tmp $@
