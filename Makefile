# The front door: `make run` opens the register, `make test` runs every test.
#
# Every build uses one compiler: clang, which scripts/setup installs with its
# linker lld (CXX=g++ builds with GCC instead, also linked by lld). `make test` and `make run` share build/, compiled
# as Quick (no optimisation, no debug information: the shortest compile);
# `make install`, `make bench` and `make day` share an optimised build in
# build-release/. Each target's sources are compiled in batches (UNITY=ON).
ifeq ($(origin CXX),default)
CXX = clang++
endif
BUILD_DIR ?= build
BUILD_TYPE ?= Quick
RELEASE_DIR ?= build-release
RELEASE_TYPE ?= Release
UNITY ?= ON
# A warning fails the build in CI (its runner sets CI=true) or with WERROR=ON.
WERROR ?= $(if $(filter true,$(CI)),ON,OFF)
JOBS ?= $(shell nproc)

CONFIGURE = cmake -G Ninja -DCMAKE_CXX_COMPILER=$(CXX) -DPOS_UNITY_BUILD=$(UNITY) -DPOS_WARNINGS_AS_ERRORS=$(WERROR)

.PHONY: all setup configure build release test run bench day check check-thread other-compiler clean fuzz install

all: build

setup:
	@bash scripts/setup

configure: setup
	@$(CONFIGURE) -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

release: setup
	@$(CONFIGURE) -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=$(RELEASE_TYPE) >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

test: build
	@bash scripts/test $(BUILD_DIR)

run: build
	@bash scripts/run $(BUILD_DIR)

# `make install PREFIX=...`: the optimised register under PREFIX (default
# /usr/local): PREFIX/lib/pos_register holds the program, the input-method
# plug-in and the charts' module, found relative to the program;
# PREFIX/bin/pos_app links to it.
PREFIX ?= /usr/local
install: release
	@cmake --install $(RELEASE_DIR) --prefix $(PREFIX)

bench: release
	@bash scripts/bench $(RELEASE_DIR)

# `make day`: the store's day end to end in its longest form (scripts/day).
day: release
	@bash scripts/day $(RELEASE_DIR)

# `make check`: the unit and database tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer in their own folder; `make check-thread` the
# same with ThreadSanitizer.
SANITIZED_TESTS = -DCMAKE_BUILD_TYPE=Debug -DPOS_BUILD_BENCH=OFF -DPOS_TEST_PROGRAMS="unit;db"

check: setup
	@$(CONFIGURE) -S . -B build-asan $(SANITIZED_TESTS) -DPOS_SANITIZE_ADDRESS=ON >/dev/null
	@cmake --build build-asan -j $(JOBS) --target unit_tests db_tests
	@bash scripts/check build-asan

check-thread: setup
	@$(CONFIGURE) -S . -B build-tsan $(SANITIZED_TESTS) -DPOS_SANITIZE_THREAD=ON >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target unit_tests db_tests
	@bash scripts/check build-tsan

# `make other-compiler`: every source of the program, the tests and the
# benches read by the compiler the build does not use (GCC for clang, clang
# for GCC) with the build's warnings, warnings as errors, into build-other/.
other-compiler: setup
	@bash scripts/other-compiler $(CXX) build-other $(JOBS)

# The fuzz targets (fuzz/), built with clang into build-fuzz/; each runs FUZZ_SECONDS.
FUZZ_SECONDS ?= 60
fuzz:
	@bash scripts/setup fuzz
	@bash scripts/fuzz $(FUZZ_SECONDS) build-fuzz $(JOBS)

clean:
	rm -rf $(BUILD_DIR) $(RELEASE_DIR) build-asan build-tsan build-other

# The input-method plug-in built for Windows, its tests run under Wine.
WINDOWS_BUILD_DIR ?= build-windows
.PHONY: windows-check
windows-check:
	@bash scripts/setup windows
	@JOBS=$(JOBS) bash scripts/windows-check $(WINDOWS_BUILD_DIR)
