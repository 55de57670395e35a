# Front door: `make run` plays the game, `make test` builds and runs every test.
BUILD_DIR   ?= build
RELEASE_DIR := $(BUILD_DIR)/release
TEST_DIR    := $(BUILD_DIR)/test
JOBS        ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run build test clean

run: build
	@$(RELEASE_DIR)/dilemma

build:
	@cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS) --target dilemma >/dev/null

test:
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDILEMMA_TESTS=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR)

# `make install PREFIX=/opt/dilemma` (DESTDIR is honoured for staged installs);
# `make package` leaves a Debian package in $(PACKAGE_DIR).
PREFIX      ?= /usr/local
PACKAGE_DIR := $(BUILD_DIR)/package

.PHONY: install package

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_DIR) --prefix "$(PREFIX)"

package: build
	cd $(RELEASE_DIR) && cpack -G DEB -B "$(abspath $(PACKAGE_DIR))"
	@ls -1 $(PACKAGE_DIR)/*.deb
