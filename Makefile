# The front door: `make run` opens the register, `make test` runs every test.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
# UNITY=ON compiles each target's sources in batches (CI's build).
UNITY ?= OFF
JOBS ?= $(shell nproc)

.PHONY: all setup configure build test run bench day check check-thread clean fuzz install

all: build

setup:
	@bash scripts/setup

configure: setup
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DPOS_UNITY_BUILD=$(UNITY) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@bash scripts/test $(BUILD_DIR)

run: build
	@bash scripts/run $(BUILD_DIR)

# `make install PREFIX=...`: the register under PREFIX (default /usr/local):
# PREFIX/lib/pos_register holds the program, the input-method plug-in and the
# charts' module, found relative to the program; PREFIX/bin/pos_app links to it.
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

bench: build
	@bash scripts/bench $(BUILD_DIR)

# `make day`: the store's day end to end in its longest form (scripts/day).
day: build
	@bash scripts/day $(BUILD_DIR)

# `make check`: the unit and database tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer in their own folder; `make check-thread` the
# same with ThreadSanitizer.
SANITIZED_TESTS = -DCMAKE_BUILD_TYPE=Debug -DPOS_BUILD_BENCH=OFF -DPOS_TEST_PROGRAMS="unit;db"

check: setup
	@cmake -S . -B build-asan -G Ninja $(SANITIZED_TESTS) -DPOS_SANITIZE_ADDRESS=ON -DPOS_UNITY_BUILD=$(UNITY) >/dev/null
	@cmake --build build-asan -j $(JOBS) --target unit_tests db_tests
	@bash scripts/check build-asan

check-thread: setup
	@cmake -S . -B build-tsan -G Ninja $(SANITIZED_TESTS) -DPOS_SANITIZE_THREAD=ON >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target unit_tests db_tests
	@bash scripts/check build-tsan


# The fuzz targets (fuzz/), built with clang into build-fuzz/; each runs FUZZ_SECONDS.
FUZZ_SECONDS ?= 60
fuzz:
	@bash scripts/setup fuzz
	@bash scripts/fuzz $(FUZZ_SECONDS) build-fuzz $(JOBS)

clean:
	rm -rf $(BUILD_DIR) build-asan build-tsan

# The input-method plug-in built for Windows, its tests run under Wine.
WINDOWS_BUILD_DIR ?= build-windows
.PHONY: windows-check
windows-check:
	@bash scripts/setup windows
	@JOBS=$(JOBS) bash scripts/windows-check $(WINDOWS_BUILD_DIR)
