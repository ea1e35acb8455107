# The front door: `make run` opens the register, `make test` runs every test.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

.PHONY: all setup configure build test run bench clean fuzz

all: build

setup:
	@bash scripts/setup

configure: setup
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@bash scripts/test $(BUILD_DIR)

run: build
	@bash scripts/run $(BUILD_DIR)

bench: build
	@bash scripts/bench $(BUILD_DIR)

# The fuzz targets (fuzz/), built with clang into build-fuzz/; each runs FUZZ_SECONDS.
FUZZ_SECONDS ?= 60
fuzz:
	@bash scripts/setup fuzz
	@bash scripts/fuzz $(FUZZ_SECONDS) build-fuzz $(JOBS)

clean:
	rm -rf $(BUILD_DIR)

# The input-method plug-in built for Windows, its tests run under Wine.
WINDOWS_BUILD_DIR ?= build-windows
.PHONY: windows-check
windows-check:
	@bash scripts/setup windows
	@JOBS=$(JOBS) bash scripts/windows-check $(WINDOWS_BUILD_DIR)
