# Front door: `make` builds everything, `make run` plays the game, `make
# test` builds and runs the tests. Each first installs the Debian packages
# that it needs and this machine lacks (scripts/install-deps; with
# DILEMMA_NO_INSTALL=1 it only names them).
BUILD_DIR   ?= build
RELEASE_DIR := $(BUILD_DIR)/release
TEST_DIR    := $(BUILD_DIR)/test
JOBS        ?= $(shell nproc 2>/dev/null || echo 2)
# WERROR=ON turns every compiler warning into an error (CI builds so).
WERROR      ?= OFF

INSTALL_DEPS := scripts/install-deps
# CMake's nested makes do not announce every directory they enter.
MAKEFLAGS   += --no-print-directory

.DEFAULT_GOAL := all
.PHONY: all run build test test-all test-build doc clean

all: build

# The build's progress shows; the programs are then in $(RELEASE_DIR).
build:
	@$(INSTALL_DEPS) build
	@cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)
	@echo "Built: $(RELEASE_DIR)/dilemma, $(RELEASE_DIR)/dilemma-tournament, $(RELEASE_DIR)/dilemma-evolve"

# Only what the game needs, installed and built, so that the first game
# comes soonest: one line of progress while building, nothing when the
# game is up to date.
run:
	@$(INSTALL_DEPS) run
	@scripts/build-quietly $(RELEASE_DIR) $(JOBS) dilemma
	@$(RELEASE_DIR)/dilemma

# Tests that need root or change the system (package), a cluster or a
# browser carry these labels: `make test` leaves them out, `make test-all`
# runs every test.
SYSTEM_LABELS := package|cluster|browser

test: DEPS_GROUP := test
test: test-build
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS) -LE '$(SYSTEM_LABELS)'

test-all: DEPS_GROUP := test-all
test-all: test-build
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

# The tests' build checks the REQUIRES: lines (DILEMMA_CHECKED) that the
# release build of `make` and `make run` leaves out for speed.
test-build:
	@$(INSTALL_DEPS) $(or $(DEPS_GROUP),test)
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDILEMMA_TESTS=ON \
	  -DDILEMMA_CHECKED=ON -DDILEMMA_WERROR=$(WERROR)
	cmake --build $(TEST_DIR) -j $(JOBS)

# `make doc`: the figures drawn by the example scripts in doc/, with the
# Python module of the release build in Debian's interpreter.
PYTHON      ?= /usr/bin/python3

doc:
	@$(INSTALL_DEPS) doc
	@cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS) --target _dilemma dilemma-evolve dilemma-tournament
	doc/research_figures.sh doc --bin $(RELEASE_DIR)
	PYTHONPATH=$(RELEASE_DIR)/python $(PYTHON) doc/noise_sweep.py doc
	PYTHONPATH=$(RELEASE_DIR)/python $(PYTHON) doc/spatial_figures.py doc \
	  --program $(RELEASE_DIR)/dilemma-evolve

clean:
	rm -rf $(BUILD_DIR)

# `make install PREFIX=/opt/dilemma` (DESTDIR is honoured for staged installs);
# `make package` builds the Debian package of debian/ from a copy of the
# tree with dpkg-buildpackage and leaves it in $(PACKAGE_DIR).
PREFIX      ?= /usr/local
PACKAGE_DIR := $(BUILD_DIR)/package

.PHONY: install package

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_DIR) --prefix "$(PREFIX)"

package:
	@$(INSTALL_DEPS) package
	rm -rf $(PACKAGE_DIR)
	mkdir -p $(PACKAGE_DIR)/dilemma
	tar --exclude=./build --exclude=./$(BUILD_DIR) --exclude=./.git -cf - . | tar -xf - -C $(PACKAGE_DIR)/dilemma
	cd $(PACKAGE_DIR)/dilemma && DEB_BUILD_OPTIONS="parallel=$(JOBS)" dpkg-buildpackage -us -uc -b
	@ls -1 $(PACKAGE_DIR)/*.deb

# `make sanitize`: the library, the program and every test built with
# AddressSanitizer and UndefinedBehaviorSanitizer, then every test. Any
# sanitizer report fails the test that caused it; impossible allocations
# return null, so that the program's own out-of-memory report is tested.
SANITIZE_DIR := $(BUILD_DIR)/sanitize
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1:exitcode=86 \
                 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:exitcode=87

# `make fuzz-smoke`: each libFuzzer target for FUZZ_SECONDS from its seed
# corpus; new inputs collect in $(FUZZ_DIR)/corpus, findings in $(FUZZ_DIR)/findings.
FUZZ_DIR      := $(BUILD_DIR)/fuzz
FUZZ_TARGETS  := integer_reader real_reader character_reader session options entries_file \
                 fsm_entry lookup_entry tournament_shard evolve_shard
FUZZ_SECONDS  ?= 60
# Inputs up to a little past the longest entry that an entries file takes,
# and long enough for a lookup table of 4096 moves.
FUZZ_MAX_LEN  := 10000

# The sanitizer and fuzzer builds use clang 14, whose runtime install-deps
# installs, or the unversioned clang++ where there is no clang++-14.
CLANGXX := $(shell command -v clang++-14 >/dev/null 2>&1 && echo clang++-14 || echo clang++)

.PHONY: sanitize fuzz-build fuzz-smoke

sanitize:
	@$(INSTALL_DEPS) sanitize
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_CXX_COMPILER=$(CLANGXX) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DDILEMMA_TESTS=ON -DDILEMMA_SANITIZE=ON -DDILEMMA_WERROR=$(WERROR)
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

fuzz-build:
	@$(INSTALL_DEPS) sanitize
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=$(CLANGXX) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DDILEMMA_FUZZ=ON -DDILEMMA_WERROR=$(WERROR)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(FUZZ_TARGETS:%=%_fuzz)

# One target ($$0) for FUZZ_SECONDS; its exit status lands beside its log.
FUZZ_ONE = mkdir -p $(FUZZ_DIR)/corpus/$$0 $(FUZZ_DIR)/findings/$$0; \
  $(FUZZ_DIR)/tests/fuzz/$${0}_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=$(FUZZ_MAX_LEN) \
    -timeout=10 -rss_limit_mb=4096 -artifact_prefix=$(FUZZ_DIR)/findings/$$0/ \
    $(FUZZ_DIR)/corpus/$$0 tests/fuzz/corpus/$$0 2>$(FUZZ_DIR)/$$0.log; \
  echo $$? >$(FUZZ_DIR)/$$0.status

# JOBS targets at a time, each on one core; then the results in order.
fuzz-smoke: fuzz-build
	@rm -f $(FUZZ_DIR)/*.status
	@printf '%s\n' $(FUZZ_TARGETS) | xargs -P $(JOBS) -n 1 sh -c '$(FUZZ_ONE)'
	@passed=0; failed=0; \
	for target in $(FUZZ_TARGETS); do \
	  if [ "$$(cat $(FUZZ_DIR)/$$target.status 2>/dev/null)" = 0 ]; then \
	    passed=$$((passed + 1)); echo "$$target: $$(grep '^Done' $(FUZZ_DIR)/$$target.log)"; \
	  else \
	    failed=$$((failed + 1)); echo "$$target: FINDING"; tail -n 40 $(FUZZ_DIR)/$$target.log; \
	  fi; \
	done; \
	echo "fuzz-smoke: $$passed passed, $$failed failed"; \
	test $$failed -eq 0

# `make bench`: release build of the benchmarks, then one table of results.
# The Python module is built and timed in Debian's interpreter, which has
# numpy and pandas.
BENCH_DIR := $(BUILD_DIR)/bench

.PHONY: bench

bench:
	@$(INSTALL_DEPS) bench
	@cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DDILEMMA_BENCH=ON >/dev/null
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target dilemma dilemma-tournament reader_bench \
	  listing_bench tournament_bench evolve_bench strict_floor scenario_bench shard_bench \
	  dilemma-evolve moran_memory_bench rule_speed_bench lattice_pictures_bench spatial_bench \
	  memory_refusal_bench _dilemma >/dev/null
	@mkdir -p $(BENCH_DIR)/shards $(BENCH_DIR)/moran $(BENCH_DIR)/refusal
	@status=0; \
	$(BENCH_DIR)/bench/scenario_bench --dilemma $(BENCH_DIR)/dilemma --floor $(BENCH_DIR)/bench/strict_floor \
	  --micro $(BENCH_DIR)/bench/reader_bench \
	  --listing-micro $(BENCH_DIR)/bench/listing_bench --work $(BENCH_DIR)/scenarios \
	  --tournament $(BENCH_DIR)/dilemma-tournament --tournament-micro $(BENCH_DIR)/bench/tournament_bench \
	  --evolve-micro $(BENCH_DIR)/bench/evolve_bench \
	  --spatial-micro $(BENCH_DIR)/bench/spatial_bench || status=$$?; \
	$(BENCH_DIR)/bench/shard_bench --tournament $(BENCH_DIR)/dilemma-tournament \
	  --work $(BENCH_DIR)/shards || status=$$?; \
	$(BENCH_DIR)/bench/moran_memory_bench --evolve $(BENCH_DIR)/dilemma-evolve \
	  --work $(BENCH_DIR)/moran || status=$$?; \
	$(BENCH_DIR)/bench/memory_refusal_bench --evolve $(BENCH_DIR)/dilemma-evolve \
	  --work $(BENCH_DIR)/refusal || status=$$?; \
	$(BENCH_DIR)/bench/rule_speed_bench || status=$$?; \
	$(BENCH_DIR)/bench/lattice_pictures_bench || status=$$?; \
	$(PYTHON) bench/python_overhead.py --tournament $(BENCH_DIR)/dilemma-tournament \
	  --module $(BENCH_DIR)/python --work $(BENCH_DIR)/python-overhead || status=$$?; \
	$(PYTHON) bench/python_scale.py --tournament $(BENCH_DIR)/dilemma-tournament \
	  --module $(BENCH_DIR)/python || status=$$?; \
	$(PYTHON) bench/interrupt_latency.py --module $(BENCH_DIR)/python \
	  --work $(BENCH_DIR)/interrupts || status=$$?; \
	exit $$status
